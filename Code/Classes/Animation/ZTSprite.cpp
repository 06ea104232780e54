/*
 * Holds a sprite's span and animation and feeds them to its scene object, mCast. Each axis has an
 * entry in mAnimationCodeArray, a constant or a curve with keys in local frames; mTables holds the
 * values sampled from it, so a changed entry or duration must be sampled again before it is read.
 * Loading reads flags, timing and curves, then makes the object, and leaves tables to be filled on
 * first use. Drags copy the curves with PrepareBezierResample and work each step out from that
 * copy. ResetSpriteTime passes changes on to the sprites that follow this one.
 */
#include "Animation/ZTSprite.h"

#include "Animation/InspectorHooks.h"
#include "Animation/KeyFrameCurve.h"
#include "Animation/SharedCurveReads.h"
#include "Animation/SpriteMigration.h"
#include "Animation/SpriteReadNotes.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CameraRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/StyledTextObject.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_set>

namespace {

// Sampling either of these two axes of a path makes axisResampled have the path object make its
// own tables again.
constexpr int kPathTravelAxis = 69;
constexpr int kPathStripWidthAxis = 72;

// The finite test comes first because std::clamp would let a value that is not a number through.
// Infinity gives 0 as well, not the maximum.
float clampedFrames(double value, int maximum)
{
    if (!std::isfinite(value))
        return 0.0f;
    return static_cast<float>(std::clamp(value, 0.0, static_cast<double>(maximum)));
}

// A null object, or one whose kind has no hooks, gives null, so callers may pass mCast.get()
// unchecked but must test the result.
SpriteObjectHooks* kindHooks(ZTGLObject* object)
{
    return dynamic_cast<SpriteObjectHooks*>(object);
}

// The axes flagged 1, ascending: one list for every sprite with these flags, kept while the program runs.
// Flags come from the closed table of kinds, so there are a few lists; a document of thousands of sprites
// held one list each.
const std::vector<int>& spriteActiveAxesOfFlags(const CastParameterFlags& flags)
{
    static std::mutex mutex;
    static std::map<CastParameterFlags, std::unique_ptr<const std::vector<int>>> lists;
    const std::lock_guard lock(mutex);
    // A map does not move its nodes when others are added, and a filled list is not replaced, so
    // the pointer a sprite keeps in mParametersActive stays good after the lock is released.
    std::unique_ptr<const std::vector<int>>& list = lists[flags];
    if (!list) {
        std::vector<int> axes;
        for (int axis = 0; axis < ZTSprite::kAxisCount; ++axis) {
            if (flags[static_cast<size_t>(axis)] == 1)
                axes.push_back(axis);
        }
        axes.shrink_to_fit();
        list = std::make_unique<const std::vector<int>>(std::move(axes));
    }
    return *list;
}

// A sprite's time dictionary names a few of the axes: each of its keys is looked up among the axes' keys,
// rather than every axis's key being looked up in it or compared with each of its keys.
std::array<const Value*, ZTSprite::kAxisCount> spriteStoredAxisValues(const Dict* timeDict)
{
    // The pointers lead into the caller's dictionary, so they hold only while it lives unchanged.
    std::array<const Value*, ZTSprite::kAxisCount> stored{};
    if (!timeDict)
        return stored;
    for (const Dict::Entry& entry : *timeDict) {
        const QList<int>* axes = AnimatableParameterTable::TimeIndexesOfKey(entry.first);
        if (!axes)
            continue;
        // One key may stand for several axes, which then all start from the same stored value. The
        // bound keeps table indexes past the last axis out of the array.
        for (const int axis : *axes) {
            if (axis < ZTSprite::kAxisCount)
                stored[static_cast<size_t>(axis)] = &entry.second;
        }
    }
    return stored;
}

} // namespace

// ---- Creation and dictionaries ----

ZTSprite::ZTSprite(ZTTreeNode* item) : mNode(item)
{
    // Sprites are made on the main thread only.
    static quint64 made = 0;
    // Counts up from 1 and does not go back, so two sprites of one run do not share a serial.
    mSerial = ++made;
    InitVariables();
}

// Gives null when SetDict refuses the dictionary, and the half-read sprite goes with it. The added
// path keys come after SetDict because they need the timing and curves it reads, and drawing is
// allowed last, once there is an object to tell.
std::unique_ptr<ZTSprite> ZTSprite::initWithItemSpriteDict(ZTTreeNode* item, const Dict& spriteDict)
{
    std::unique_ptr<ZTSprite> sprite(new ZTSprite(item));
    if (!sprite->SetDict(spriteDict))
        return nullptr;
    sprite->UpdateKeyFramesToNewVersion(spriteDict);
    sprite->SetCanDraw(true);
    return sprite;
}

// Gives a new sprite the default span until SetDict reads the stored one. Without a node the kind
// is 0.
void ZTSprite::InitVariables()
{
    mStart = 0.0f;
    mDuration = static_cast<float>(TimelineHooks::current().defaultSpriteDuration());
    mKind = mNode ? mNode->kind() : 0;
    TimelineHooks::current().ClearBarDragState();
}

ZTSprite::~ZTSprite()
{
    TimelineHooks& timeline = TimelineHooks::current();
    timeline.ClearBarDragState();
    timeline.HideSpriteToolTip();
    timeline.HideInsertFramesSpriteToolTip();
    timeline.HideKeyFramesMarkers();
    // Clearing the global keeps isSelectedSprite and other readers of the selection from holding a
    // pointer to a sprite that is gone.
    if (gSpritesSelectedSprite == this)
        gSpritesSelectedSprite = nullptr;
}

// Reads in a fixed order: flags give the kind and its active axes, timing gives the table length,
// then come the curves, and the object is made last. A false result after the first test leaves
// the sprite with new timing and curves but without the new object, so the caller should drop it.
bool ZTSprite::SetDict(const Dict& spriteDict)
{
    if (!spriteDict.contains(QStringLiteral("castDict")) || !InitParametersFlags(spriteDict))
        return false;
    // Only older data is copied to be changed: a copy detached its scene object's dictionary too.
    std::optional<Dict> updated;
    if (SpriteMigration::changesVersion(gCurrentObjectVersion)) {
        updated = spriteDict;
        SpriteMigration::UpdateSpriteDict(*updated, gCurrentObjectVersion);
    }
    // From here on everything reads this reference, which is the updated copy when there is one
    // and the caller's own dictionary otherwise.
    const Dict& migrated = updated ? *updated : spriteDict;
    SetSpriteNameField(name());
    readTiming(migrated);
    // Has to follow readTiming, since the table length comes from mDuration, and precede the
    // sampling below, since it empties the tables.
    InitParametersCode();
    // The time dictionary wins over the older curve array when both are stored. With neither, each
    // axis is set back to its default entry, so no curve of an earlier read remains.
    if (const Value* timeDict = migrated.find(QStringLiteral("gTimeDict")); timeDict && timeDict->isDict()) {
        InitParametersArray(&timeDict->dict(), timeDict->sharesContainer());
    } else if (migrated.contains(QStringLiteral("gBezierArray"))) {
        mAnimationCodeArray =
            SpriteMigration::UpdateBezierPaths(migrated.getArray(QStringLiteral("gBezierArray")),
                                               migrated.getDict(QStringLiteral("castDict")), mKind);
    } else {
        InitParametersArray(nullptr, false);
    }
    // The object tested is one left from an earlier read, as the new one is made further down. On
    // a first read there is none, and the tables wait until a value is asked for.
    if (mCast)
        MakeParametersCode();
    else
        leaveUsedAxesUnsampled();
    // The new object is handed this sprite, whose timing and curves are already in place by now.
    if (!CreateCastFromDict(migrated.getDict(QStringLiteral("castDict"))))
        return false;
    if (mKind == kCastKindCamera) {
        if (SpriteObjectHooks* hooks = kindHooks(mCast.get()))
            hooks->CameraUpdateValues();
    }
    return true;
}

// A missing start makes a stored duration count for nothing: both take their defaults. A start
// without a duration gives a duration of 0.
void ZTSprite::readTiming(const Dict& dict)
{
    if (dict.contains(QStringLiteral("start")))
        setTiming(static_cast<float>(dict.getReal(QStringLiteral("start"))),
                  static_cast<float>(dict.getReal(QStringLiteral("duration"), 0.0)));
    else
        setTiming(kStartWithoutTiming, kDurationWithoutTiming);
}

// Gives the duration readTiming would set, without making a sprite: 12.9 becomes 12. The two have
// to be changed together, or a dictionary would be measured differently from the sprite read from
// it.
float ZTSprite::durationOfSpriteDict(const Dict& spriteDict)
{
    if (!spriteDict.contains(QStringLiteral("start")))
        return kDurationWithoutTiming;
    return clampedFrames(std::trunc(static_cast<float>(spriteDict.getReal(QStringLiteral("duration"), 0.0))),
                         kMaxDuration);
}

// Truncates before clamping, so 12.9 gives 12 and -0.5 gives 0. SetBarStart and SetBarDuration
// keep the fraction instead.
void ZTSprite::setTiming(float start, float duration)
{
    mStart = clampedFrames(std::trunc(start), kMaxStart);
    mDuration = clampedFrames(std::trunc(duration), kMaxDuration);
}

// Adds travel keys of 0 at the start and 100 at the end to a path that needs them. A start of 10
// and a duration of 50 give keys at document frames 10 and 60, which are local frames 0 and 50.
void ZTSprite::UpdateKeyFramesToNewVersion(const Dict& spriteDict)
{
    if (!SpriteMigration::NeedsPathTravelKeyFrames(spriteDict, gCurrentObjectVersion))
        return;
    AddKeyFrameToAxisNoRefresh(kPathTravelAxis, startFrame(), 0.0f);
    AddKeyFrameToAxisNoRefresh(kPathTravelAxis, static_cast<int>(mStart + mDuration), 100.0f);
    // The two insertions leave the table as it was, so the axis is sampled once after both.
    MakeParametersCodeForAxis(kPathTravelAxis);
}

Dict ZTSprite::GetDict() const
{
    return dictHoldingCastAndTimes(mCast ? Value(mCast->GetCastDict()) : Value(Dict()), timeDict());
}

// Made in one piece, in the keys' sorted order: a document makes one per sprite when saved. Documents keep
// whole frames, and no curve selection.
Dict ZTSprite::dictHoldingCastAndTimes(Value cast, Value times) const
{
    Dict::Entries entries;
    entries.reserve(4);
    entries.emplace_back(QStringLiteral("castDict"), std::move(cast));
    entries.emplace_back(QStringLiteral("duration"), durationFrames());
    entries.emplace_back(QStringLiteral("gTimeDict"), std::move(times));
    entries.emplace_back(QStringLiteral("start"), startFrame());
    return Dict(std::move(entries));
}

// Saves the same keys as GetDict without building the object's and the curves' dictionaries first.
// The empty values only hold the two places, which the callback fills by writing straight from the
// source; for other keys it returns nothing and the value held in the dictionary stands. Without
// an object that value is an empty dictionary.
BinaryPropertyListWriter::Ref ZTSprite::WriteDict(BinaryPropertyListWriter& writer) const
{
    return writer.writeDict(
        dictHoldingCastAndTimes(mCast ? Value() : Value(Dict()), Value()),
        [this, &writer](const QString& key) -> std::optional<BinaryPropertyListWriter::Ref> {
            if (key == QLatin1String("gTimeDict"))
                return writeTimeDict(writer);
            if (mCast && key == QLatin1String("castDict"))
                return mCast->WriteCastDict(writer);
            return std::nullopt;
        });
}

// The entries of timeDict() in the order its dictionary holds them: sorted by key, and of axes sharing a key
// the last.
BinaryPropertyListWriter::Ref ZTSprite::writeTimeDict(BinaryPropertyListWriter& writer) const
{
    std::vector<std::pair<const QString*, int>> axes = savedAxes();
    // The sort must be stable: axes arrive in ascending order, so among equal keys the highest
    // axis stays last and is the one kept.
    std::stable_sort(axes.begin(), axes.end(),
                     [](const auto& a, const auto& b) { return *a.first < *b.first; });
    const auto lastOfKey = [&axes](size_t i) {
        return i + 1 == axes.size() || *axes[i + 1].first != *axes[i].first;
    };
    size_t kept = 0;
    for (size_t i = 0; i < axes.size(); ++i) {
        // Closes up the list in place. The write position does not pass i, so the entries
        // lastOfKey compares next are still untouched: keys a, a, b of axes 3, 5, 4 leave axes 5
        // and 4.
        if (lastOfKey(i))
            axes[kept++] = axes[i];
    }
    axes.resize(kept);
    BinaryPropertyListWriter::Container dict = writer.beginDict(axes.size());
    // A property list dictionary holds its key references first and its values after them, so both
    // loops must run over the axes in the same order.
    for (const auto& [key, axis] : axes)
        writer.add(dict, writer.writeString(*key));
    for (const auto& [key, axis] : axes)
        writer.add(dict, mAnimationCodeArray[axis].write(writer));
    return writer.end(dict);
}

// If the registry makes no object, the present object and kind stay. A class name without a known
// kind keeps the kind already set, and the node is told whichever results.
bool ZTSprite::CreateCastFromDict(const Dict& castDict)
{
    std::unique_ptr<ZTGLObject> cast = SceneObjectRegistry::CreateCastFromDict(this, castDict);
    if (!cast)
        return false;
    mCast = std::move(cast);
    mKind = SceneObjectRegistry::GetCastKind(castDict.getString(QStringLiteral("className"))).value_or(mKind);
    if (mNode)
        mNode->SetKind(mKind);
    return true;
}

bool ZTSprite::InitParametersFlags(const Dict& spriteDict)
{
    const QString className =
        spriteDict.getDict(QStringLiteral("castDict")).getString(QStringLiteral("className"));
    std::optional<int> kind = SceneObjectRegistry::GetCastKind(className);
    CastParameterFlags flags{};
    // Nothing is assigned until both lookups have succeeded, so an unknown class leaves kind,
    // flags and active axes as they were.
    if (!kind || !SceneObjectRegistry::GetCastParameterFlags(className, flags))
        return false;
    mKind = *kind;
    mParametersFlags = flags;
    mParametersActive = &spriteActiveAxesOfFlags(flags);
    return true;
}

void ZTSprite::InitParametersArray(const Dict* timeDict, bool shared)
{
    const std::array<const Value*, kAxisCount> stored = spriteStoredAxisValues(timeDict);
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // Each axis is emptied first, so one the dictionary does not name loses its old curve. A
        // null dictionary clears them all.
        mAnimationCodeArray[axis] = AxisEntry();
        const Value* value = stored[static_cast<size_t>(axis)];
        if (!value)
            continue;
        QString error;
        // A value that cannot be read costs just its own axis: the axis keeps the default entry,
        // the failure is noted and the loop goes on.
        if (std::optional<AxisEntry> entry = SharedCurveReads::read(*value, shared, &error))
            mAnimationCodeArray[axis] = std::move(*entry);
        else
            noteUnreadAxis(axis, error);
    }
}

void ZTSprite::noteUnreadAxis(int axis, const QString& error) const
{
    const QString& key = AnimatableParameterTable::TimeKeyFromIndex(axis);
    Log::write(QString("ZTSprite %1 - %2 cannot be read: %3").arg(name(), key, error));
    SpriteReadNotes::noteUnreadValue(name(), key, error);
}

void ZTSprite::InitParametersCode()
{
    // The end frame belongs to the span, so a duration of 10 needs 11 values, for local frames 0
    // to 10.
    mTableFrames = static_cast<int>(mDuration + 1.0f);
    for (SpriteValueTable& table : mTables)
        table.hold(0.0f);
    mSampledCurves.clear();
    // Forgets which axes were still waiting, so a caller that keeps its curves must sample them or
    // mark them again, or the tables go on reading 0.
    mUnsampledAxes.reset();
}

std::vector<std::pair<const QString*, int>> ZTSprite::savedAxes() const
{
    std::vector<std::pair<const QString*, int>> axes;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const AxisEntry& entry = mAnimationCodeArray[axis];
        // A constant 0 is left out to keep documents small, and an axis without a key in the table
        // has no name to be stored under. The list points at the table's own strings instead of
        // copying them.
        if (entry.isConstant() && entry.constant() == 0.0f)
            continue;
        const QString& key = AnimatableParameterTable::TimeKeyFromIndex(axis);
        if (!key.isNull())
            axes.emplace_back(&key, axis);
    }
    return axes;
}

Dict ZTSprite::timeDict() const
{
    Dict::Entries entries;
    for (const auto& [key, axis] : savedAxes())
        entries.emplace_back(*key, mAnimationCodeArray[axis].toValue());
    return Dict(std::move(entries));
}

Dict ZTSprite::GetUndoSpriteDict() const
{
    // Undo puts back the unrounded timing a bar drag left.
    Dict dict{{"start", double(mStart)}, {"duration", double(mDuration)}};
    dict.set("gTimeDict", timeDict());
    // The timeline's selected spots belong to the curves of the selected sprite, so another sprite
    // must not store them as its own.
    if (isSelectedSprite()) {
        ValueArray spots;
        for (const CurveSpot& spot : TimelineHooks::current().beziersSelectedSpots())
            spots.emplace_back(Dict{{"mPathIndex", spot.mPathIndex}, {"mElemIndex", spot.mElemIndex}});
        if (!spots.empty())
            dict.set("beziersSelectedSpots", std::move(spots));
    }
    return dict;
}

void ZTSprite::SetUndoSpriteDict(const Dict& undoDict)
{
    if (undoDict.contains("start")) {
        // The bar setters clamp but do not truncate, so a start of 10.4 comes back as 10.4;
        // readTiming would make it 10.
        SetBarStart(static_cast<float>(undoDict.getReal("start")));
        SetBarDuration(static_cast<float>(undoDict.getReal("duration", 0.0)));
    } else {
        readTiming(undoDict);
    }
    // The tables are sized from the duration just restored, so this has to come after the timing
    // and before the curves are sampled.
    InitParametersCode();
    if (const Value* timeDict = undoDict.find("gTimeDict"); timeDict && timeDict->isDict()) {
        InitParametersArray(&timeDict->dict(), timeDict->sharesContainer());
        MakeParametersCode();
    }
    afterValuesRestored();
    ResetSpriteTime();
}

// A camera and a 2D text hold something made from the sprite's values, which would otherwise still
// show the state before the undo. Other kinds need nothing here.
void ZTSprite::afterValuesRestored()
{
    SpriteObjectHooks* hooks = kindHooks(mCast.get());
    if (!hooks)
        return;
    if (mKind == kCastKindCamera)
        hooks->CameraUpdateValues();
    else if (mKind == kCastKind2DText)
        hooks->CreateTextureFromText();
}

Dict ZTSprite::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = mCast ? mCast->GetUndoCastDictWithKeys(keys) : Dict();
    // The object knows nothing of the curve selection, so it is taken from the sprite's own undo
    // dictionary and added. It is there just for a selected sprite with selected spots.
    const Dict spriteUndo = GetUndoSpriteDict();
    if (spriteUndo.contains("beziersSelectedSpots"))
        dict.set("beziersSelectedSpots", spriteUndo.value("beziersSelectedSpots"));
    return dict;
}

void ZTSprite::SetUndoCastDict(const Dict& undoDict)
{
    if (mCast)
        mCast->SetUndoCastDictWithDict(undoDict);
}

// ---- Sampling ----

const float* ZTSprite::MakeParametersCodeForAxis(int axis)
{
    // An axis this kind does not use has no samples to give, and its table stays as it is.
    if (!isAxisUsed(axis))
        return nullptr;
    sampleAxis(axis);
    return mTables[axis].data();
}

void ZTSprite::sampleAxis(int axis)
{
    // The waiting mark goes first: left set, the next read would fill the table once more, and
    // without the object.
    mUnsampledAxes.reset(static_cast<size_t>(axis));
    fillTable(axis, mCast.get());
    const AxisEntry& entry = mAnimationCodeArray[axis];
    axisResampled(axis, entry.isCurve() && entry.curve()->elementCount() > 1);
}

// Fills a table in one of four ways: a constant is held, an empty curve holds the object's own
// value, a varying curve gets one value per frame, and a curve that does not vary is sampled into
// a held table.
void ZTSprite::fillTable(int axis, const ZTGLObject* cast) const
{
    const AxisEntry& entry = mAnimationCodeArray[axis];
    SpriteValueTable& table = mTables[axis];
    // Drops the record of the previous sampling, so that only a varying curve leaves one behind
    // for resampleChangedElements to build on.
    noteSampledCurve(axis, 0, 0);
    if (entry.isConstant()) {
        table.hold(entry.constant());
    } else if (entry.curve()->isEmpty()) {
        table.hold(cast ? cast->GetTimeParameter(axis) : 0.0f);
    } else if (entry.isVarying()) {
        table.resize(static_cast<size_t>(mTableFrames));
        const size_t points = KeyFrameCurve::sample(*entry.curve(), table);
        noteSampledCurve(axis, points, KeyFrameCurve::fingerprint(*entry.curve()));
    } else {
        table.hold(0.0f);
        KeyFrameCurve::sample(*entry.curve(), table);
    }
}

void ZTSprite::leaveUsedAxesUnsampled()
{
    // Marks just the axes in use, through the list InitParametersFlags set, so that one must have
    // run. The marker locations come from the keys and not from the tables, so they can be
    // collected at once.
    for (int axis : *mParametersActive)
        mUnsampledAxes.set(static_cast<size_t>(axis));
    CollectKeyFrameMarkerLocations();
}

// The sprite had no scene object when it was read, so nothing placed from its tables or told of their
// sampling yet: filling the table is the whole of sampling it then.
void ZTSprite::sampleAxisLeftUnsampled(int axis) const
{
    if (!mUnsampledAxes.test(static_cast<size_t>(axis)))
        return;
    mUnsampledAxes.reset(static_cast<size_t>(axis));
    fillTable(axis, nullptr);
}

void ZTSprite::sampleAxesLeftUnsampled() const
{
    // The loop ends as soon as no axis is waiting, which makes repeated calls cheap once the
    // tables are filled.
    for (int axis = 0; mUnsampledAxes.any() && axis < kAxisCount; ++axis)
        sampleAxisLeftUnsampled(axis);
}

// Readers that want whole tables must come through here: mTables by itself may still hold 0 for
// axes that wait to be sampled.
const SpriteValueTables& ZTSprite::mParametersCode() const
{
    sampleAxesLeftUnsampled();
    return mTables;
}

// `before` is the curve as it was ahead of the edit. Where just the part around the changed keys
// can be sampled, the rest of the table is kept; otherwise the whole axis is done again. Either
// way the object and the followers hear of it.
const float* ZTSprite::ResampleAxisAfterEdit(int axis, const BezierPath& before)
{
    if (!isAxisUsed(axis))
        return nullptr;
    if (!resampleChangedElements(axis, before))
        return MakeParametersCodeForAxis(axis);
    axisResampled(axis, true);
    return mTables[axis].data();
}

// Samples again only between the unchanged keys on either side of an edit. It returns false, with
// the table untouched, whenever it cannot show that the result would equal sampling the whole
// curve.
bool ZTSprite::resampleChangedElements(int axis, const BezierPath& before)
{
    const AxisEntry& entry = mAnimationCodeArray[axis];
    SpriteValueTable& table = mTables[axis];
    const SampledCurve* found = sampledCurveOf(axis);
    // The table must have the present length and come from exactly the curve `before`, which the
    // fingerprint shows. Otherwise the part left alone would belong to some other curve.
    if (!entry.isVarying() || !found || table.size() != static_cast<size_t>(mTableFrames) ||
        found->fingerprint != KeyFrameCurve::fingerprint(before))
        return false;
    // Copied because noteSampledCurve below writes to the list that `found` points into.
    const SampledCurve sampled = *found;
    const BezierPath& curve = *entry.curve();
    const int count = curve.elementCount();
    if (before.elementCount() != count)
        return false;
    int first = 0;
    while (first < count && curve.elementAt(first) == before.elementAt(first))
        ++first;
    // With no element changed the table is already right. Past this test at least one element
    // differs, so the backward search below stops at `first` at the latest and needs no bound.
    if (first == count)
        return true;
    int last = count - 1;
    while (curve.elementAt(last) == before.elementAt(last))
        --last;
    // The first and the last key are held beyond them; the element after a changed key starts at it.
    const int fromKey = first - 1;
    // With six keys and only key 3 changed, the part runs from key 2 to key 4. A changed first or
    // last key has no neighbour on one side and sends the caller to the full sampling.
    const int toKey = last + 1;
    if (fromKey < 0 || toKey >= count || !KeyFrameCurve::keepsWithinKeys(curve) ||
        !KeyFrameCurve::keepsWithinKeys(before))
        return false;
    // The whole flattening must stay within the budget past which BezierPath stops subdividing, so that
    // the part is flattened as the whole would be.
    const size_t budget = BezierPath::kMaxFlattenedElementCount;
    const size_t outside = sampled.points - KeyFrameCurve::pointsBetweenKeys(before, fromKey, toKey);
    // Swaps the old count of the part for the new one: 500 points in all, with 60 in the part
    // before and 80 after, make 520.
    const size_t points = outside + KeyFrameCurve::pointsBetweenKeys(curve, fromKey, toKey);
    if (sampled.points >= budget || points >= budget)
        return false;
    KeyFrameCurve::sampleBetweenKeys(curve, fromKey, toKey, table);
    // Records the edited curve, so the next small edit can start from this table in turn.
    noteSampledCurve(axis, points, KeyFrameCurve::fingerprint(curve));
    return true;
}

const ZTSprite::SampledCurve* ZTSprite::sampledCurveOf(int axis) const
{
    // The pointer found leads into mSampledCurves and holds until that list next changes.
    for (const SampledCurve& sampled : mSampledCurves)
        if (sampled.axis == axis)
            return &sampled;
    return nullptr;
}

// Zero points means there is no record to keep and removes the axis's entry. Otherwise an axis
// keeps a single entry, overwritten in place.
void ZTSprite::noteSampledCurve(int axis, size_t points, std::uint32_t fingerprint) const
{
    auto held = std::find_if(mSampledCurves.begin(), mSampledCurves.end(),
                             [axis](const SampledCurve& sampled) { return sampled.axis == axis; });
    if (points == 0) {
        if (held != mSampledCurves.end())
            mSampledCurves.erase(held);
        return;
    }
    const SampledCurve sampled{static_cast<std::uint16_t>(axis),
                               static_cast<std::uint32_t>(std::min<size_t>(points, UINT32_MAX)), fingerprint};
    if (held != mSampledCurves.end())
        *held = sampled;
    else
        mSampledCurves.push_back(sampled);
}

void ZTSprite::axisResampled(int axis, bool curveOfSeveralKeys)
{
    // Strip width counts however it is stored, travel only as a curve of several keys. The rebuild
    // comes before the reset below, which reaches the followers too.
    if (mKind == kCastKindPath &&
        (axis == kPathStripWidthAxis || (axis == kPathTravelAxis && curveOfSeveralKeys))) {
        if (SpriteObjectHooks* hooks = kindHooks(mCast.get()))
            hooks->MakeParametersCode();
    }
    ResetSpriteTime();
}

void ZTSprite::MakeParametersCode()
{
    for (int axis = 0; axis < kAxisCount; ++axis)
        MakeParametersCodeForAxis(axis);
    CollectKeyFrameMarkerLocations();
    // The calls made axis by axis found later axes still holding older values, so the path makes
    // its tables once more when every axis is done.
    if (mKind == kCastKindPath) {
        if (SpriteObjectHooks* hooks = kindHooks(mCast.get()))
            hooks->MakeParametersCode();
    }
}

// For a changed duration or a whole set of changed curves: the tables take their new length first
// and are then sampled at it. Marker locations are not collected here, unlike in
// MakeParametersCode.
void ZTSprite::MakeParametersCodeDurationChanged()
{
    InitParametersCode();
    for (int axis = 0; axis < kAxisCount; ++axis)
        MakeParametersCodeForAxis(axis);
    if (mKind == kCastKindPath) {
        if (SpriteObjectHooks* hooks = kindHooks(mCast.get()))
            hooks->MakeParametersCode();
    }
    ResetSpriteTime();
}

bool ZTSprite::isCurrentFrameInSpan() const
{
    // Both ends count: a start of 10 and a duration of 50 cover frames 10 to 60.
    return gPlayBackTime >= startFrame() && gPlayBackTime <= static_cast<int>(mStart + mDuration);
}

float ZTSprite::GetTimeParameter(int tag) const
{
    if (tag >= 0 && tag < kAxisCount) {
        // Axis values exist only inside the span, so a reading outside it is 0 whatever the curve
        // says. The span test also keeps the table index from going negative.
        if (!isCurrentFrameInSpan())
            return 0.0f;
        // Fills this one axis if it is still waiting and leaves the others waiting, so a single
        // reading does not sample them all.
        sampleAxisLeftUnsampled(tag);
        return mTables[tag].valueAtFrame(gPlayBackTime - startFrame());
    }
    switch (tag) {
    case kTagStart:
        return mStart;
    case kTagEnd:
        return mStart + mDuration;
    case kTagDuration:
        return mDuration;
    default:
        return mCast ? mCast->GetTimeParameter(tag) : 0.0f;
    }
}

// Sets a value at the current frame by the gentlest change that gives it: a key at this frame is
// raised, an animated curve without one is shifted as a whole, and anything else becomes a
// constant. Timing tags go to SetTimingTo and tags beyond the axes to the object.
void ZTSprite::SetTimeParameterTo(int tag, float value)
{
    // "nan" and "inf" read as numbers where a value is typed; a key raised by them could never be set again,
    // since every later difference from it is not a number either.
    if (GetLocked() || !std::isfinite(value))
        return;
    if (tag >= kTagStart && tag <= kTagDuration) {
        SetTimingTo(tag, std::trunc(value));
        return;
    }
    if (tag < 0 || tag >= kAxisCount) {
        if (mCast)
            mCast->SetTimeParameterTo(tag, value);
        return;
    }
    // In double: the difference of two floats of opposite signs near the largest one overflows a float.
    const double d = double(value) - double(GetTimeParameter(tag));
    AxisEntry& entry = mAnimationCodeArray[tag];
    if (SeeIfPlayBackTimeIsKeyFrameForPos(tag)) {
        // IncrementKeyFrameValueIncrement looks the key up in mKeyFrameElements, which may still
        // describe another frame, so the list is collected again first.
        CollectKeyFrameElementsAtGlobalTime(gPlayBackTime);
        IncrementKeyFrameValueIncrement(tag, d);
    } else if (entry.isAnimated()) {
        // The curve keeps its shape: if it reads 30 here and 50 is asked for, every key rises by
        // 20.
        KeyFrameCurve::translate(*entry.curve(), 0.0, d);
        if (isSelectedSprite())
            TimelineHooks::current().UpdateSpotPositionsOfCurve(tag);
    } else {
        entry = AxisEntry(value);
    }
    MakeParametersCodeForAxis(tag);
}

void ZTSprite::IncreaseTimeParameterDelta(int tag, float delta)
{
    SetTimeParameterTo(tag, GetTimeParameter(tag) + delta);
}

// ---- Curves ----

BezierPath* ZTSprite::axisCurve(int axis)
{
    // Null for an index out of range and for a constant. Whoever changes the curve through this
    // pointer has to sample the axis afterwards.
    return (axis >= 0 && axis < kAxisCount) ? mAnimationCodeArray[axis].curve() : nullptr;
}

void ZTSprite::setAxisEntry(int axis, AxisEntry entry)
{
    if (axis < 0 || axis >= kAxisCount)
        return;
    mAnimationCodeArray[axis] = std::move(entry);
    MakeParametersCodeForAxis(axis);
}

void ZTSprite::AddKeyFrameToAxisNoRefresh(int axis, int frame, float value)
{
    if (axis < 0 || axis >= kAxisCount)
        return;
    AxisEntry& entry = mAnimationCodeArray[axis];
    // The default curve takes the place of the constant, whose value is not carried over. The
    // frame given is a document frame and becomes local below; sampling is left to the caller.
    if (entry.isConstant())
        entry = AxisEntry(KeyFrameCurve::DefaultBezierPath());
    KeyFrameCurve::InsertPoint(QPointF(frame - startFrame(), value), *entry.curve());
}

bool ZTSprite::SeeIfPlayBackTimeIsKeyFrameForPos(int axis) const
{
    if (axis < 0 || axis >= kAxisCount || !mAnimationCodeArray[axis].isCurve())
        return false;
    const BezierPath& curve = *mAnimationCodeArray[axis].curve();
    return KeyFrameCurve::keyElementAtFrame(curve, gPlayBackTime - startFrame()) >= 0;
}

void ZTSprite::SeeIfPlayBackTimeIsKeyFrame()
{
    const auto found =
        std::find_if(mKeyFramesLocations.begin(), mKeyFramesLocations.end(),
                     [this](int location) { return startFrame() + location == gPlayBackTime; });
    // An index into mKeyFramesLocations, or -1 away from any key. It means something only while
    // that list is not collected anew.
    mDraggedKeyFrame =
        found == mKeyFramesLocations.end() ? -1 : static_cast<int>(found - mKeyFramesLocations.begin());
    CollectKeyFrameElementsAtGlobalTime(gPlayBackTime);
}

// Lists at most one key per axis, by its element index. Adding or removing keys makes the indexes
// stale, so this has to run again before they are used.
void ZTSprite::CollectKeyFrameElementsAtGlobalTime(int frame)
{
    mKeyFrameElements.clear();
    const int localFrame = frame - startFrame();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* curve = mAnimationCodeArray[axis].curve();
        if (!curve)
            continue;
        const int element = KeyFrameCurve::keyElementAtFrame(*curve, localFrame);
        if (element >= 0)
            mKeyFrameElements.push_back({axis, element});
    }
}

void ZTSprite::IncrementKeyFrameValueIncrement(int axis, double d)
{
    BezierPath* curve = axisCurve(axis);
    if (!curve)
        return;
    const auto found = std::find_if(mKeyFrameElements.begin(), mKeyFrameElements.end(),
                                    [axis](const KeyFrameElement& key) { return key.axis == axis; });
    // The bound catches an index collected before the curve lost elements; such a call changes
    // nothing.
    if (found == mKeyFrameElements.end() || found->element >= curve->elementCount())
        return;
    KeyFrameCurve::raiseKey(*curve, found->element, d);
    if (isSelectedSprite())
        TimelineHooks::current().UpdateSpotPositionsOfCurve(axis);
}

const std::vector<int>& ZTSprite::CollectKeyFrameMarkerLocations()
{
    // Sorted and made distinct in one reused buffer, then held at their exact count: every sprite a document
    // opens collects them, and a tree of nodes cost a small allocation per key.
    thread_local std::vector<int> locations;
    locations.clear();
    for (const AxisEntry& entry : mAnimationCodeArray) {
        const BezierPath* curve = entry.curve();
        // A key at 12.7 is marked at 12, so keys within one frame give one marker. The clamp keeps
        // the value inside the range of an int, outside which the conversion is undefined.
        for (int element = 0; curve && element < curve->elementCount(); ++element)
            locations.push_back(
                static_cast<int>(std::clamp(KeyFrameCurve::keyPoint(*curve, element).x(), -1e9, 1e9)));
    }
    std::sort(locations.begin(), locations.end());
    locations.erase(std::unique(locations.begin(), locations.end()), locations.end());
    mKeyFramesLocations.assign(locations.begin(), locations.end());
    return mKeyFramesLocations;
}

ZTSprite::TimingSnapshot ZTSprite::GetTimingSnapshot() const
{
    return {mStart, mDuration, mAnimationCodeArray};
}

void ZTSprite::RestoreTimingSnapshot(const TimingSnapshot& snapshot)
{
    // The fields are set directly, without truncating, so a fractional timing returns exactly. The
    // tables are not in the snapshot and are made again from the restored curves.
    mStart = snapshot.start;
    mDuration = snapshot.duration;
    mAnimationCodeArray = snapshot.axes;
    MakeParametersCodeDurationChanged();
}

// Scales the span and the keys by one factor: with 2, a start of 10 becomes 20 and a key at local
// 30 moves to 60. The copy must be taken first, and the duration set before ResampleBeziers, which
// sizes the tables from it.
void ZTSprite::StretchTimingForExport(float factor)
{
    PrepareBezierResample();
    mStart *= factor;
    mDuration *= factor;
    ResampleBeziers(factor);
}

void ZTSprite::PrepareBezierResample()
{
    // Every later step of the drag starts from these copies, so rounding does not pile up from one
    // step to the next. An axis without a curve keeps an empty place.
    mBezierResampled.assign(kAxisCount, std::nullopt);
    for (int axis = 0; axis < kAxisCount; ++axis) {
        if (const BezierPath* curve = mAnimationCodeArray[axis].curve())
            mBezierResampled[axis] = *curve;
    }
}

// Null when no copies were taken, when the axis had no curve and when its curve was empty. Without
// PrepareBezierResample the drag methods therefore leave the curves alone.
const BezierPath* ZTSprite::curveBeforeDrag(int axis) const
{
    if (axis >= static_cast<int>(mBezierResampled.size()) || !mBezierResampled[axis] ||
        mBezierResampled[axis]->isEmpty())
        return nullptr;
    return &*mBezierResampled[axis];
}

// The factor counts from the curves as they were before the drag, not from the last step: 2
// followed by 1.5 ends at 1.5 times the original. The caller sets mDuration beforehand, since the
// tables and the canvas width follow it.
void ZTSprite::ResampleBeziers(float factor)
{
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* before = curveBeforeDrag(axis);
        if (!before)
            continue;
        BezierPath scaled = *before;
        KeyFrameCurve::scaleX(scaled, factor);
        mAnimationCodeArray[axis] = AxisEntry(std::move(scaled));
    }
    const bool selected = isSelectedSprite();
    if (selected)
        TimelineHooks::current().UpdateAllSpotPositions();
    MakeParametersCodeDurationChanged();
    if (selected) {
        TimelineHooks::current().SetCurveCanvasWidth(mDuration);
        TimelineHooks::current().SetCurveRulerOriginOffset(-mStart);
    }
}

// As with the factor above, x and y are the whole distance since the drag began. Passing the
// difference from the last step would move the curves back.
void ZTSprite::TranslateBeziersXY(float x, float y)
{
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* before = curveBeforeDrag(axis);
        if (!before)
            continue;
        BezierPath moved = *before;
        KeyFrameCurve::translate(moved, x, y);
        mAnimationCodeArray[axis] = AxisEntry(std::move(moved));
    }
    MakeParametersCodeDurationChanged();
    if (isSelectedSprite()) {
        TimelineHooks::current().SetCurveCanvasWidth(mDuration);
        TimelineHooks::current().SetCurveRulerOriginOffset(-mStart);
    }
}

void ZTSprite::ConcludeBezierResample()
{
    mBezierResampled.clear();
    mBezierResampled.shrink_to_fit();
}

// Keeps fractions so that a bar can follow a drag smoothly. Nothing is sampled here or in
// SetBarDuration, so a changed duration needs MakeParametersCodeDurationChanged afterwards.
void ZTSprite::SetBarStart(float start)
{
    mStart = clampedFrames(start, kMaxStart);
}

void ZTSprite::SetBarDuration(float duration)
{
    mDuration = clampedFrames(duration, kMaxDuration);
}

void ZTSprite::TranslateBezierAxisDeltaXDeltaY(int axis, float dx, float dy)
{
    // Works on the live curve, not on a copy, so repeated calls add up and each passes just its
    // own step.
    if (axis < 0 || axis >= kAxisCount || !mAnimationCodeArray[axis].isAnimated())
        return;
    KeyFrameCurve::translate(*mAnimationCodeArray[axis].curve(), dx, dy);
    MakeParametersCodeForAxis(axis);
}

// Here `frame` is a document frame, whatever the name suggests: shiftedKeys adds the start to each
// key before comparing. A negative count deletes frames. The curves come from the copies of
// PrepareBezierResample, so each call replaces the result of the one before.
void ZTSprite::ShiftAllKeyFramesFromLocalTimeInsertedFrames(int frame, int count)
{
    const bool selected = isSelectedSprite();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* before = curveBeforeDrag(axis);
        if (!before)
            continue;
        mAnimationCodeArray[axis] = shiftedKeys(*before, frame, count);
        if (selected)
            TimelineHooks::current().UpdateSpotPositionsOfCurve(axis);
    }
    MakeParametersCodeDurationChanged();
    if (selected) {
        TimelineHooks::current().SetCurveCanvasWidth(mDuration);
        TimelineHooks::current().SetCurveRulerOriginOffset(-mStart);
    }
}

AxisEntry ZTSprite::shiftedKeys(BezierPath curve, int frame, int count) const
{
    // A deletion takes the frames `frame` to `frame` - count - 1, as an insertion of as many frames at
    // `frame` adds them: the key after them lands on `frame`.
    const long long deletedEnd = static_cast<long long>(frame) - count;
    // Goes from the last key to the first, so that removing one does not renumber those still to
    // come.
    for (int element = curve.elementCount() - 1; element >= 0; --element) {
        const QPointF key = KeyFrameCurve::keyPoint(curve, element);
        const long long globalFrame = startFrame() + static_cast<long long>(std::clamp(key.x(), -1e9, 1e9));
        if (globalFrame < frame)
            continue;
        // With the start at 0 and `frame` at 20, a count of 5 moves a key at 25 to 30. A count of
        // -5 removes the keys at 20 to 24 and moves the one at 25 to 20.
        if (count >= 0 || globalFrame >= deletedEnd) {
            KeyFrameCurve::shiftKey(curve, element, count);
        } else if (curve.elementCount() == 1) {
            // Removing a curve's only key leaves its value as the axis constant.
            return AxisEntry(static_cast<float>(key.y()));
        } else {
            KeyFrameCurve::RemovePoint(key, curve);
        }
    }
    return AxisEntry(std::move(curve));
}

// ---- Timing ----

std::vector<ZTSprite*> ZTSprite::family() const
{
    // A sprite without a node stands alone. SetTimingTo changes its own sprite only through this
    // list, so the node's list has to include the sprite itself.
    if (!mNode)
        return {const_cast<ZTSprite*>(this)};
    return mNode->SpritesDescendentOfItem();
}

void ZTSprite::SetTimingTo(int tag, float value)
{
    // A negative value, or an end not after the start, is ignored and not clamped, so the timing
    // stays as it was.
    if (value < 0.0f || (tag == kTagEnd && value <= mStart) || tag < kTagStart || tag > kTagDuration)
        return;
    TimelineHooks& timeline = TimelineHooks::current();
    timeline.spriteBarChanged(*this);
    const float s = mStart;
    const float w = mDuration;
    const std::vector<ZTSprite*> sprites = family();
    // The family moves or widens together only as far as each of its sprites can go: one held back at a
    // limit would leave the others' places in time to each other changed for good.
    float lowestStart = s;
    float highestStart = s;
    float longest = w;
    for (const ZTSprite* sprite : sprites) {
        lowestStart = std::min(lowestStart, sprite->mStart);
        highestStart = std::max(highestStart, sprite->mStart);
        longest = std::max(longest, sprite->mDuration);
    }
    if (tag == kTagStart) {
        // With this sprite at 100 and a nested one at 30, asking for 50 means a shift of -50,
        // which is held at -30: they land at 70 and 0 and stay 70 apart.
        const float shift = std::clamp(std::trunc(value - s), -lowestStart, float(kMaxStart) - highestStart);
        // Keys and tables count from the sprite's start, so a move needs no sampling.
        for (ZTSprite* sprite : sprites)
            sprite->mStart = clampedFrames(sprite->mStart + shift, kMaxStart);
    } else {
        // An asked end is turned into a duration first: start 10, duration 50 and end 80 widen by
        // 20. A reduction has no lower bound here because each sprite stops at 0 by itself.
        const float widening =
            std::min(tag == kTagEnd ? (value - s) - w : value - w, float(kMaxDuration) - longest);
        PrepareBezierResample();
        for (ZTSprite* sprite : sprites) {
            // A nested sprite shorter than the reduction stops at a duration of 0.
            sprite->mDuration = clampedFrames(sprite->mDuration + widening, kMaxDuration);
            sprite->MakeParametersCodeDurationChanged();
        }
    }
    // The fields show the selected sprite's timing as it now is, not the value asked for, which a limit may
    // have held back; another selected sprite's timing is not the one they stand for.
    if (isSelectedSprite()) {
        InspectorHooks& inspector = InspectorHooks::current();
        inspector.SetTimingFieldTo(kTagStart, mStart);
        inspector.SetTimingFieldTo(kTagEnd, mStart + mDuration);
        inspector.SetTimingFieldTo(kTagDuration, mDuration);
    }
    if (tag == kTagStart && isSelectedSprite() && mStart != s) {
        timeline.RefreshKeyFramesMarkersInRulerView();
        // The time marker goes to the new start only if the move left it outside the span; the
        // marker in the view and gPlayBackTime have to change together.
        if (gPlayBackTime < mStart || gPlayBackTime > mStart + mDuration) {
            timeline.SetTimeMarkerTo(mStart);
            gPlayBackTime = startFrame();
        }
        timeline.SetContentsWithSelectedSprite();
    }
    for (ZTSprite* sprite : sprites)
        timeline.spriteBarChanged(*sprite);
}

bool ZTSprite::ShouldPlayFrame(int frame) const
{
    return frame >= startFrame() && frame <= static_cast<int>(mStart + mDuration);
}

// ---- Playback ----

bool ZTSprite::PlaceObjectAtTime(int frame)
{
    // Returns whether the sprite shows at this frame. Its media is stopped once, on the change
    // from playing to not, and not again at each later frame.
    if ((mNode && !mNode->onOff()) || !ShouldPlayFrame(frame)) {
        if (mIsPlaying)
            TurnSpriteOutPlayBack();
        return false;
    }
    mIsPlaying = true;
    const int localFrame = frame - startFrame();
    placeMedia(frame, localFrame);
    // A pick is running while gPickName is not negative. A locked sprite then takes no name and is
    // not drawn, so it cannot be hit, except during interactive playback; it still counts as
    // showing.
    if (gPickName >= 0) {
        if (GetLocked() && !(gAllowInteractivity && gIsPlaying))
            return true;
        nameForPicking();
    }
    // In a face pick only the faces of the object asked about may carry face names.
    if (gSubObjectPickName >= 0)
        glLoadName(static_cast<GLuint>(gSubObjectPickName));
    // Going through mParametersCode() fills the axes still waiting, so the object gets complete
    // tables together with a frame counted from the sprite's start.
    if (mCast)
        mCast->PlaceObjectWithSpriteCodeAndTime(&mParametersCode(), localFrame);
    return true;
}

void ZTSprite::placeMedia(int /*frame*/, int localFrame)
{
    if (!mCast)
        return;
    const bool animating = mCast->castMediaIsAnimating();
    const int d = durationFrames();
    if (gIsExporting) {
        // A script is given the time of the whole export, and just once as it starts; it runs on
        // by itself from there.
        if (mKind == kCastKindScript) {
            if (!animating) {
                mCast->SetMediaTime(static_cast<float>(gExportFrameCounter / gTicksPerSecond));
                mCast->StartMedia(d);
            }
            return;
        }
        if (!animating)
            mCast->StartMedia(d);
        // Other media is set at every exported frame, from the export counter and not from the
        // clock, so each picture shows the moment it stands for however long it takes to make.
        mCast->SetMediaTime(static_cast<float>((gExportFrameCounter - startFrame()) / gTicksPerSecond));
    } else if (gIsPlaying) {
        // In playback the media is set and started once and then left to run; setting it each
        // frame would interfere with its own clock.
        if (!animating) {
            mCast->SetMediaTime(static_cast<float>(localFrame / gTicksPerSecond));
            mCast->StartMedia(d);
        }
    } else if (mKind == kCastKindLight) {
        // A light keeps running while the document stands still, so it is started here where other
        // media is stopped.
        if (!animating)
            mCast->StartMedia(0);
    } else {
        if (animating)
            mCast->StopMedia();
        mCast->SetMediaTime(static_cast<float>(localFrame / gTicksPerSecond));
    }
}

void ZTSprite::nameForPicking()
{
    // glLoadName replaces the top of the name stack, so the caller must have pushed a name
    // beforehand. The name and the place in gPickSprites go up together, one for each sprite, so
    // they match if both are started afresh for a pick.
    glLoadName(static_cast<GLuint>(gPickName));
    ++gPickName;
    gPickSprites.push_back(this);
    // The index and the array are tested before the camera is read; without a known camera the
    // sprite counts as drawn in perspective.
    const bool cameraKnown = gCurrentCameras && gDrawCameraIndex >= 0 && gDrawCameraIndex < 9;
    mLastCameraDrawMeOrtho = cameraKnown && gCurrentCameras[gDrawCameraIndex].ho != 0;
}

void ZTSprite::TurnSpriteOutPlayBack()
{
    StopMedia();
    mIsPlaying = false;
}

void ZTSprite::StopMedia()
{
    if (mCast)
        mCast->StopMedia();
    if (!mNode)
        return;
    // Each child does the same for its own children, so the whole branch stops. The playing flag
    // is cleared for the children here, while the sprite's own is left to TurnSpriteOutPlayBack.
    for (int i = 0; i < mNode->numberOfChildren(); ++i) {
        if (ZTSprite* child = mNode->childAtIndex(i)->sprite()) {
            child->StopMedia();
            child->SetIsPlaying(false);
        }
    }
}

// ---- Accessors and pass-through operations ----

QString ZTSprite::name() const
{
    return mNode ? mNode->name() : QString();
}

void ZTSprite::SetSpriteName(const QString& name)
{
    if (mNode)
        mNode->SetName(name);
}

bool ZTSprite::isSelectedSprite() const
{
    return gSpritesSelectedSprite == this;
}

void ZTSprite::SetSelected(bool selected)
{
    // The object's multi-selection can change by itself through SetSelectedMultiSprite, so the
    // call is skipped only if both already agree; otherwise the object would keep an outdated
    // mark.
    if (mSelected == selected && (!mCast || mCast->selectedMulti() == selected))
        return;
    mSelected = selected;
    if (mCast)
        mCast->SetSelected(selected);
    TimelineHooks::current().spriteBarChanged(*this);
}

void ZTSprite::SetSelectedMultiSprite(bool selected)
{
    if (mCast)
        mCast->SetSelectedMulti(selected);
}

void ZTSprite::SetLocked(bool locked)
{
    if (mNode)
        mNode->SetLocked(locked);
    TimelineHooks::current().spriteLockChanged(*this);
}

bool ZTSprite::GetLocked() const
{
    return mNode && mNode->locked();
}

void ZTSprite::SetCanDraw(bool canDraw)
{
    if (mCast)
        mCast->SetCanDraw(canDraw);
}

void ZTSprite::SetLigthOnOff(bool on)
{
    if (mKind != kCastKindLight)
        return;
    if (SpriteObjectHooks* hooks = kindHooks(mCast.get()))
        hooks->SetLigthOnOff(on);
}

void ZTSprite::UpdatePathTimeCodeLength(int granularity)
{
    SpriteObjectHooks* hooks = kindHooks(mCast.get());
    if (!hooks)
        return;
    hooks->SetGranularity(granularity);
    // The length is worked out again at granularity 1 only; at other values just the granularity
    // changes.
    if (granularity == 1)
        hooks->UpdateTimeCodeLength();
}

void ZTSprite::CreateTextureFromText()
{
    if (SpriteObjectHooks* hooks = kindHooks(mCast.get()))
        hooks->CreateTextureFromText();
}

bool ZTSprite::SetColorToAllFaces(const RGBAColor& colour)
{
    if (!mCast)
        return false;
    mCast->SetColorToAllFaces(colour);
    return true;
}

void ZTSprite::SetSpriteReceiveLights(bool receive)
{
    if (mCast)
        mCast->SetReceiveLights(receive);
}

void ZTSprite::SetColorForUndo(const Dict& undoDict)
{
    if (mCast)
        mCast->SetColorToFace(GeometryStrings::colorFromString(undoDict.getString("color")),
                              undoDict.getInt("face"));
    SpriteTreeViews::current().UpdateAllWindowsWithSelectedSprite();
}

bool ZTSprite::SetTextFont(const SpriteTextStyling::FontConversion& convertFont)
{
    // An object without styled text gives null here, and the result is then false, as it is
    // without an object.
    StyledTextObject* text = dynamic_cast<StyledTextObject*>(mCast.get());
    return text && SpriteTextStyling::SetTextFont(*text, convertFont);
}

bool ZTSprite::SetTextForeColor(const RGBAColor& colour)
{
    StyledTextObject* text = dynamic_cast<StyledTextObject*>(mCast.get());
    return text && SpriteTextStyling::SetTextForeColor(*text, colour);
}

bool ZTSprite::SetTextAlignment(int alignmentTag)
{
    if (mKind != kCastKind2DText && mKind != kCastKindCounter)
        return false;
    StyledTextObject* text = dynamic_cast<StyledTextObject*>(mCast.get());
    return text && SpriteTextStyling::SetTextAlignment(*text, alignmentTag);
}

// Remembers the sizes at the current frame. Outside the span GetTimeParameter gives 0, which is
// stored as 0.000001. A camera fills the first two places and leaves the others as they were.
void ZTSprite::SetLatestSize()
{
    // Sizes divide later ratios, so none may be 0.
    auto nonZero = [](float size) { return size == 0.0f ? 0.000001f : size; };
    if (mKind == kCastKindCamera) {
        mLatestSize[0] = nonZero(GetTimeParameter(InspectorTag::kCameraWidth));
        mLatestSize[1] = nonZero(GetTimeParameter(InspectorTag::kCameraHeight));
        return;
    }
    mLatestSize = {nonZero(GetTimeParameter(6)), nonZero(GetTimeParameter(7)), nonZero(GetTimeParameter(8)),
                   GetTimeParameter(75)};
}

// Climbs to the outermost folder below the root and reads its value, so a nested sprite reports
// that folder's position and not its own. A value of 1000 there gives 72.
float ZTSprite::GetRealPos(int tag) const
{
    const ZTTreeNode* parent = mNode ? mNode->parent() : nullptr;
    if (!parent || parent->IsRoot() || !parent->sprite())
        return GetTimeParameter(tag) - 928.0f;
    return parent->sprite()->GetRealPos(tag);
}

void ZTSprite::ResetSpriteTime()
{
    // Followers may follow one another round a loop (a document's links, kept but not followed), and a
    // chain may be long: each sprite is reset once, without recursion.
    std::vector<ZTSprite*> pending{this};
    std::unordered_set<const ZTSprite*> reached{this};
    while (!pending.empty()) {
        ZTSprite* sprite = pending.back();
        pending.pop_back();
        if (sprite->mCast)
            sprite->mCast->SetSpriteTime(-1);
        for (ObjectSprite* owner : sprite->mOwnerSprites) {
            // An owner that is not a ZTSprite is passed over. Insertion succeeds once per sprite,
            // so two sprites following each other are both reset and the loop then ends.
            if (auto* follower = dynamic_cast<ZTSprite*>(owner); follower && reached.insert(follower).second)
                pending.push_back(follower);
        }
    }
}

void ZTSprite::AddOwner(ObjectSprite* owner)
{
    // A second link from the same owner adds a second entry, which RemoveOwner relies on when it
    // takes away one at a time.
    mOwnerSprites.push_back(owner);
    ResetSpriteTime();
}

void ZTSprite::RemoveOwner(ObjectSprite* owner)
{
    // One entry per link: an object that follows this sprite by two links (a camera's eye and target) is
    // still an owner while one of them holds, and must still hear of this sprite going away.
    const bool hadOwners = !mOwnerSprites.empty();
    if (const auto found = std::find(mOwnerSprites.begin(), mOwnerSprites.end(), owner);
        found != mOwnerSprites.end())
        mOwnerSprites.erase(found);
    if (hadOwners)
        ResetSpriteTime();
}

ObjectSprite* ZTSprite::HasOwnerChart() const
{
    const auto found =
        std::find_if(mOwnerSprites.begin(), mOwnerSprites.end(),
                     [](const ObjectSprite* owner) { return owner->spriteKind() == kCastKindChart; });
    return found == mOwnerSprites.end() ? nullptr : *found;
}

std::vector<ObjectSprite*> ZTSprite::childSprites() const
{
    std::vector<ObjectSprite*> sprites;
    // Direct children only; a node without a sprite is skipped and does not leave a null in the
    // list.
    for (int i = 0; mNode && i < mNode->numberOfChildren(); ++i) {
        if (ZTSprite* child = mNode->childAtIndex(i)->sprite())
            sprites.push_back(child);
    }
    return sprites;
}

std::vector<ObjectSprite*> ZTSprite::ancestorSprites() const
{
    std::vector<ObjectSprite*> sprites;
    // Runs from the nearest folder outwards and stops below the root, which is therefore not in
    // the list.
    for (ZTTreeNode* node = mNode ? mNode->parent() : nullptr; node && node != gRootNode && node->parent();
         node = node->parent()) {
        if (ZTSprite* folder = node->sprite())
            sprites.push_back(folder);
    }
    return sprites;
}

std::vector<ObjectSprite*> ZTSprite::descendantSprites() const
{
    const std::vector<ZTSprite*> sprites = family();
    // The element type differs, so the list is built anew, with each pointer converted to its base
    // class.
    return std::vector<ObjectSprite*>(sprites.begin(), sprites.end());
}
