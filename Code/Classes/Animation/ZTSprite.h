#pragma once

#include "Animation/AxisEntry.h"
#include "Animation/SpriteTextStyling.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLObject.h"
#include "Platform/PropertyList/Value.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ZTTreeNode;

// One scene object placed in time: a start frame and a duration (frames, 60 per second; the sprite covers
// start to start + duration inclusive), one entry per animatable parameter (an axis: a constant or a
// key-frame curve) and the per-frame tables sampled from them, so that drawing a frame only reads tables.
// Only an axis whose curve has two keys or more has an entry per frame; every other table holds its one
// value, which readers take for every frame (a frame past a table's end reads its last entry).
// A sprite read from a document samples its axes when its tables are first read, not as it is read: a
// document of thousands of sprites opens without sampling those the first frames never show.
// It owns its scene object; its tree node owns it. The timeline's bar shows it and forwards edits to it.
class ZTSprite : public ObjectSprite
{
public:
    static constexpr int kAxisCount = AnimatableParameterTable::kParameterCount;
    // Timing tags of the inspector.
    enum TimingTag
    {
        kTagStart = InspectorTag::kStart,
        kTagEnd = InspectorTag::kEnd,
        kTagDuration = InspectorTag::kDuration
    };
    // Outside data may name any frame; tables of animated axes hold duration + 1 floats, so durations are
    // bounded (one hour of frames) before anything is allocated.
    static constexpr int kMaxDuration = 216000;
    static constexpr int kMaxStart = 216000;
    static constexpr float kStartWithoutTiming = 100.0f;
    static constexpr float kDurationWithoutTiming = 300.0f;

    // A key of a curve collected at one frame: the axis and the element of the key in the axis curve.
    struct KeyFrameElement
    {
        int axis;
        int element;
    };

    // The sprite of a tree node built from its SpriteDict, or nullptr when it cannot be built.
    static std::unique_ptr<ZTSprite> initWithItemSpriteDict(ZTTreeNode* item, const Dict& spriteDict);
    // The duration (frames) a sprite built from the SpriteDict takes.
    static float durationOfSpriteDict(const Dict& spriteDict);
    ~ZTSprite() override;
    ZTSprite(const ZTSprite&) = delete;
    ZTSprite& operator=(const ZTSprite&) = delete;

    // ---- Dictionaries ----

    bool SetDict(const Dict& spriteDict);
    Dict GetDict() const;
    // GetDict() written straight into the list being written, at most kWrittenLevels containers deep:
    // a document's curves are most of its objects. Answers its object.
    BinaryPropertyListWriter::Ref WriteDict(BinaryPropertyListWriter& writer) const;
    static constexpr int kWrittenLevels =
        1 + std::max(1 + AxisEntry::kWrittenLevels, ZTGLObject::kCastDictWrittenLevels);
    bool CreateCastFromDict(const Dict& castDict);
    bool InitParametersFlags(const Dict& spriteDict);
    // `shared`: other sprites hold the same time dictionary, so its curves are read once for all of them.
    void InitParametersArray(const Dict* timeDict, bool shared);
    // In the log, and for the user when a read of the document notes what it leaves out (SpriteReadNotes).
    void noteUnreadAxis(int axis, const QString& error) const;
    void InitParametersCode();
    Dict GetUndoSpriteDict() const;
    // The key-frame curve or value of every axis not held at zero, by its key.
    Dict timeDict() const;
    // timeDict() written straight into the list being written.
    BinaryPropertyListWriter::Ref writeTimeDict(BinaryPropertyListWriter& writer) const;
    void SetUndoSpriteDict(const Dict& undoDict);
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const;
    void SetUndoCastDict(const Dict& undoDict);

    // ---- Timing ----

    float start() const override { return mStart; }
    float duration() const override { return mDuration; }
    int startFrame() const { return static_cast<int>(mStart); }
    int durationFrames() const { return static_cast<int>(mDuration); }
    // Changes start (1101), end (1102) or duration (1103) of the sprite and every sprite nested under it.
    void SetTimingTo(int tag, float value);
    bool ShouldPlayFrame(int frame) const;

    // ---- Per-frame values ----

    // Samples one axis into its table; the table, or nullptr when the axis is not used by the kind.
    const float* MakeParametersCodeForAxis(int axis);
    // The same after an edit of the axis's curve, which held `before`: when the edit left the first and the
    // last key and the keys around the changed elements, and the curve keeps within its keys before and
    // after, only the frames between those keys are sampled again (a key drag on a long curve stays cheap);
    // otherwise the whole axis. The table is the one a whole sampling gives, bit for bit.
    const float* ResampleAxisAfterEdit(int axis, const BezierPath& before);
    void MakeParametersCode();
    // Tables are rebuilt for the current duration, then every axis is sampled again.
    void MakeParametersCodeDurationChanged();
    // The value of a parameter, timing tag or object tag at the current frame.
    float GetTimeParameter(int tag) const;
    void SetTimeParameterTo(int tag, float value) override;
    void IncreaseTimeParameterDelta(int tag, float delta);
    const SpriteValueTables& mParametersCode() const override;
    int mAnimationCodeFrames() const { return mTableFrames; }

    // ---- Curves ----

    const AxisEntry& axisEntry(int axis) const { return mAnimationCodeArray[axis]; }
    // The curve of an axis for editing in place; nullptr for a constant or an axis out of range.
    BezierPath* axisCurve(int axis);
    void setAxisEntry(int axis, AxisEntry entry);
    void AddKeyFrameToAxisNoRefresh(int axis, int frame, float value);
    bool SeeIfPlayBackTimeIsKeyFrameForPos(int axis) const;
    void SeeIfPlayBackTimeIsKeyFrame();
    void CollectKeyFrameElementsAtGlobalTime(int frame);
    const std::vector<KeyFrameElement>& gKeyFrameElements() const { return mKeyFrameElements; }
    void IncrementKeyFrameValueIncrement(int axis, double d);
    const std::vector<int>& CollectKeyFrameMarkerLocations();
    const std::vector<int>& gKeyFramesLocations() const { return mKeyFramesLocations; }
    int gDraggedKeyFrame() const { return mDraggedKeyFrame; }

    // What the export's time stretch changes, kept so that it can be put back exactly.
    struct TimingSnapshot
    {
        float start = 0.0f;
        float duration = 0.0f;
        std::array<AxisEntry, kAxisCount> axes;
    };
    TimingSnapshot GetTimingSnapshot() const;
    void RestoreTimingSnapshot(const TimingSnapshot& snapshot);
    // Start, duration and curves scaled in time by the factor, unrounded (the export renders the stretched
    // timeline one frame at a time). Nothing is bounded here: the caller bounds the factor.
    void StretchTimingForExport(float factor);

    // Whole-curve changes of bar drags: they start again from the copies kept by PrepareBezierResample.
    void PrepareBezierResample();
    void ResampleBeziers(float factor);
    void TranslateBeziersXY(float x, float y);
    void TranslateBezierAxisDeltaXDeltaY(int axis, float dx, float dy);
    void ShiftAllKeyFramesFromLocalTimeInsertedFrames(int frame, int count);
    // The end of a bar drag: the copies go.
    void ConcludeBezierResample();
    // A bar drag places and sizes the bar unrounded (bounded as read values are); the caller rebuilds the
    // tables.
    void SetBarStart(float start);
    void SetBarDuration(float duration);

    // ---- Playback ----

    // Places the object at a frame, keeping its media in step with playback; false when the sprite is
    // off or outside its span, and its subtree is then skipped.
    bool PlaceObjectAtTime(int frame);
    void TurnSpriteOutPlayBack();
    void StopMedia();
    void SetIsPlaying(bool playing) { mIsPlaying = playing; }
    bool isPlaying() const { return mIsPlaying; }
    bool GetLastCameraDrawMeOrtho() const { return mLastCameraDrawMeOrtho; }

    // ---- Accessors and pass-through operations ----

    ZTTreeNode* mItem() const { return mNode; }
    // Names this sprite among all the sprites this process makes: no other is ever given it, also once this
    // one is gone, but for the sprite that undo rebuilds in its place.
    quint64 serial() const { return mSerial; }
    // Undo rebuilds a deleted sprite as a new object: it takes back the deleted one's serial, so that what
    // named that sprite in this run (an archive's link origins, a dragged link) names it again.
    void restoreSerial(quint64 serial) { mSerial = serial; }
    int mSpriteKind() const { return mKind; }
    ZTGLObject* gCastOfSprite() const { return mCast.get(); }
    const CastParameterFlags& GetParametersFlags() const { return mParametersFlags; }
    const std::vector<int>& GetParametersActive() const { return *mParametersActive; }
    int gTotParametersActive() const { return static_cast<int>(mParametersActive->size()); }
    bool isAxisUsed(int axis) const { return axis >= 0 && axis < kAxisCount && mParametersFlags[axis] == 1; }
    QString name() const;
    void SetSpriteName(const QString& name);
    void SetSpriteNameField(const QString& name) { mNameField = name; }
    const QString& spriteNameField() const { return mNameField; }
    bool isSelected() const { return mSelected; }
    void SetSelected(bool selected);
    void SetSelectedMultiSprite(bool selected);
    void SetLocked(bool locked);
    bool IsVisible() const { return mIsVisible; }
    void SetIsVisible(bool visible) { mIsVisible = visible; }
    void SetCanDraw(bool canDraw);
    void SetLigthOnOff(bool on);
    void UpdatePathTimeCodeLength(int granularity);
    void CreateTextureFromText();
    // False without a scene object.
    bool SetColorToAllFaces(const RGBAColor& colour);
    void SetSpriteReceiveLights(bool receive);
    // Restores a face colour from {"color": colour string, "face": index} and refreshes the sprite's windows.
    void SetColorForUndo(const Dict& undoDict);
    // The text panel's restyling; false when the object shows no text or the text did not change.
    bool SetTextFont(const SpriteTextStyling::FontConversion& convertFont);
    bool SetTextForeColor(const RGBAColor& colour);
    // Only 2D texts and counters take an alignment.
    bool SetTextAlignment(int alignmentTag);
    const std::array<float, 4>& GetLatestSize() const { return mLatestSize; }
    void SetLatestSize();
    float GetRealPos(int tag) const;
    void ResetSpriteTime() override;
    const std::vector<ObjectSprite*>& mOwners() const override { return mOwnerSprites; }
    ObjectSprite* HasOwnerChart() const;

    // ObjectSprite
    QString spriteName() const override { return name(); }
    int spriteKind() const override { return mKind; }
    bool GetLocked() const override;
    ZTGLObject* castObject() const override { return mCast.get(); }
    void AddOwner(ObjectSprite* owner) override;
    void RemoveOwner(ObjectSprite* owner) override;
    std::vector<ObjectSprite*> childSprites() const override;
    std::vector<ObjectSprite*> descendantSprites() const override;
    std::vector<ObjectSprite*> ancestorSprites() const override;

private:
    static inline const std::vector<int> kNoActiveAxes;

    explicit ZTSprite(ZTTreeNode* item);
    void InitVariables();
    void setTiming(float start, float duration);
    void readTiming(const Dict& dict);
    void UpdateKeyFramesToNewVersion(const Dict& spriteDict);
    AxisEntry shiftedKeys(BezierPath curve, int frame, int count) const;
    void afterValuesRestored();
    // GetDict() with `cast` as its cast dictionary and `times` as its time dictionary (null values where
    // they are written straight).
    Dict dictHoldingCastAndTimes(Value cast, Value times) const;
    // The axes timeDict() holds, each with its key, in the order of the axes.
    std::vector<std::pair<const QString*, int>> savedAxes() const;
    // The curve of the axis as the bar drag under way found it; nullptr for none or an empty one.
    const BezierPath* curveBeforeDrag(int axis) const;
    void sampleAxis(int axis);
    // Fills the table of an axis from its entry; `cast` gives the value of an empty curve (0 without one).
    void fillTable(int axis, const ZTGLObject* cast) const;
    void leaveUsedAxesUnsampled();
    void sampleAxisLeftUnsampled(int axis) const;
    void sampleAxesLeftUnsampled() const;
    bool resampleChangedElements(int axis, const BezierPath& before);
    void axisResampled(int axis, bool curveOfSeveralKeys);
    bool isCurrentFrameInSpan() const;
    bool isSelectedSprite() const;
    std::vector<ZTSprite*> family() const;
    void placeMedia(int frame, int localFrame);
    void nameForPicking();

    ZTTreeNode* mNode = nullptr;
    std::unique_ptr<ZTGLObject> mCast;
    float mStart = 0.0f;
    float mDuration = 0.0f;
    bool mSelected = false;
    bool mIsVisible = false;
    bool mLastCameraDrawMeOrtho = false;
    int mDraggedKeyFrame = -1;
    QString mNameField;
    std::array<float, 4> mLatestSize{};
    std::array<AxisEntry, kAxisCount> mAnimationCodeArray;
    CastParameterFlags mParametersFlags{};
    // Shared by the sprites of a kind (see spriteActiveAxesOfFlags).
    const std::vector<int>* mParametersActive = &kNoActiveAxes;
    // The curves as a bar drag found them, one per axis, held only while the drag lasts.
    std::vector<std::optional<BezierPath>> mBezierResampled;
    std::vector<KeyFrameElement> mKeyFrameElements;
    std::vector<int> mKeyFramesLocations;
    bool mIsPlaying = false;
    // Sampled when first read (see the class comment), hence mutable.
    mutable SpriteValueTables mTables;
    // For the axes whose table has an entry per frame, what it was sampled from: the points the curve was
    // flattened into and the curve's fingerprint. Only a table sampled from the curve an edit started
    // from, with a flattening within BezierPath's budget, can be sampled again in part. Few of a sprite's
    // axes follow a curve, so only theirs are listed rather than a record for every axis.
    struct SampledCurve
    {
        std::uint16_t axis = 0;
        std::uint32_t points = 0;
        std::uint32_t fingerprint = 0;
    };
    mutable std::vector<SampledCurve> mSampledCurves;
    // The axis's listed sampling; nullptr when its table was not flattened from a curve.
    const SampledCurve* sampledCurveOf(int axis) const;
    // Lists the axis's sampling, or takes it off the list for 0 points.
    void noteSampledCurve(int axis, size_t points, std::uint32_t fingerprint) const;
    // The axes of a sprite read from a document whose tables still hold 0, sampled as they were read: with
    // no scene object yet, an empty curve samples to 0. Any sampling or reset of an axis clears its bit.
    mutable std::bitset<kAxisCount> mUnsampledAxes;
    int mKind = 0;
    std::vector<ObjectSprite*> mOwnerSprites;
    int mTableFrames = 0;
    quint64 mSerial = 0;
};
