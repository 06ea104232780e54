/*
 * Keeps a counter's text, the number field found in it, the images drawn from both, and the
 * source, scale and offset of the number shown. Loading, undo and the default text all go through
 * SetString(), which renews field, alignment and images together. CalculateParameterValue() then
 * turns the source's value into the string for the current frame. The link to another sprite is
 * held twice: as a pointer for reading values, and as a hierarchical index that can be saved and
 * is resolved to the pointer by LinkMeToSpritesWithDict().
 */
#include "TextKinds/ZTGL2DCounter.h"

#include "Animation/InspectorHooks.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FloatValue.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/CounterValueSource.h"
#include "TextKinds/RichTextFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// Written into the saved and undo dictionaries and compared when an undo is applied.
const QString kCounterClassName = QStringLiteral("ZTGL2DCounter");
constexpr float kDefaultFrameWidth = 800.0f;

// The alignment is a set of flags, so each is tested by its bit. Justified text counts as centred,
// and whatever names neither right nor centre runs left to right.
int layoutOfAlignment(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return ZTGL2DCounter::kRightToLeft;
    if (alignment & (Qt::AlignHCenter | Qt::AlignJustify))
        return ZTGL2DCounter::kFromCenter;
    return ZTGL2DCounter::kLeftToRight;
}

} // namespace

ZTGL2DCounter::ZTGL2DCounter() = default;

// Balances the AddOwner() of LinkParameterToSprite(). The registered owner is the counter's
// sprite, not the counter.
ZTGL2DCounter::~ZTGL2DCounter()
{
    mCanDraw = false;
    if (gParameterSprite && mSprite)
        gParameterSprite->RemoveOwner(mSprite);
}

bool ZTGL2DCounter::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    // The base class reads a copy without surfaces or face names, whatever the document holds. The
    // counter's own values below come from the untouched castDict.
    Dict dict = castDict;
    dict.set("mTotSurfaces", 0);
    dict.set("faceNames", ValueArray{});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    Init3DParametersArray();
    // Comes before the frame is chosen, because textExtent() measures the pieces rendered here.
    readText(castDict);
    mShowInternalFaces = castDict.getBool("mShowInternalFaces", true);
    mReceiveLights = castDict.getBool("mReceiveLights", false);
    gParameter = castDict.getInt("gParameter", kDefaultSource);
    // A scale or an offset that is not a finite number would print nothing for good: it reads as missing.
    gParameterScale = FloatValue::finite(castDict, "gParameterScale", 1.0f);
    gParameterOffset = FloatValue::finite(castDict, "gParameterOffset", 0.0f);
    if (const Value* index = castDict.find("parameterSpriteHierarchicalIndex"))
        parameterSpriteHierarchicalIndex = HierarchicalIndex::fromValue(*index);
    QSizeF frame = castDict.contains("mScrollingFrameString")
                       ? GeometryStrings::rectFromString(castDict.getString("mScrollingFrameString")).size()
                       : QSizeF();
    // A missing rectangle, or one with a side of 0, falls back to 800 by the viewport height.
    if (frame.isEmpty())
        frame = QSizeF(kDefaultFrameWidth, gViewportHeight);
    // A new counter's box is its text's: the default text is wider than any fixed box.
    if (castDict.getBool("newObject") && !textExtent().isEmpty())
        frame = textExtent();
    mTimeParameters[kSizeX] = static_cast<float>(frame.width());
    mTimeParameters[kSizeY] = static_cast<float>(frame.height());
    updateHalfSizes();
    mSizeD2 = 1.0f;
    // Only a new counter writes its size to the sprite; for a stored one the sprite's sizes are
    // left as they are.
    if (castDict.getBool("newObject") && sprite) {
        sprite->SetTimeParameterTo(kSizeX, mTimeParameters[kSizeX]);
        sprite->SetTimeParameterTo(kSizeY, mTimeParameters[kSizeY]);
    }
    mCanDraw = true;
    return true;
}

void ZTGL2DCounter::readText(const Dict& castDict)
{
    QTextDocument text;
    const Value* data = castDict.find("textData");
    // An empty text must be caught here: SetString() ignores it, which would leave the counter
    // without any text.
    if (data && data->isData() && RtfReader().read(data->toData(), text) && !text.isEmpty()) {
        SetString(text);
        return;
    }
    // A dictionary with no text entry gets the default text silently; only an entry that fails is
    // logged.
    if (data)
        Log::write(QStringLiteral("The text of counter %1 cannot be read")
                       .arg(mSprite ? mSprite->spriteName() : QString()));
    takeDefaultText();
}

QTextCharFormat ZTGL2DCounter::defaultDigitsAttributes()
{
    QTextCharFormat format;
    if (RichTextFonts::isInstalled(QStringLiteral("Times"))) {
        format.setFontFamilies({QStringLiteral("Times")});
        format.setFontPointSize(150);
    } else {
        format.setFontFamilies({QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
        format.setFontPointSize(100);
    }
    format.setForeground(Qt::white);
    return format;
}

// A counter without a readable text shows the default one at once, so it never stands invisible.
void ZTGL2DCounter::takeDefaultText()
{
    QTextDocument text;
    QTextCursor(&text).insertText(QCoreApplication::translate("ZTGL2DCounter", "The [0000] is dynamic"),
                                  defaultDigitsAttributes());
    SetString(text);
}

Dict ZTGL2DCounter::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", kCounterClassName);
    dict.set("gParameter", gParameter);
    dict.set("gParameterScale", gParameterScale);
    dict.set("gParameterOffset", gParameterOffset);
    // The rectangle's origin is always 0, as loading uses nothing but its size.
    dict.set("mScrollingFrameString",
             GeometryStrings::stringFromRect(QRectF(0, 0, mTimeParameters[kSizeX], mTimeParameters[kSizeY])));
    if (mTextMutableString)
        dict.set("textData", RtfWriter().write(*mTextMutableString));
    if (gParameterSprite || parameterSpriteHierarchicalIndex)
        dict.set("parameterSpriteHierarchicalIndex", linkIndexValue());
    return dict;
}

// The linked sprite is asked first, since its place in the hierarchy may have changed since the
// index was stored. The stored index serves when there is no pointer or the sprite has no index,
// and an empty Value means no link.
Value ZTGL2DCounter::linkIndexValue() const
{
    if (gParameterSprite)
        if (auto index = ObjectServices::current().HierarchicalIndexOfSprite(gParameterSprite))
            return index->toValue();
    return parameterSpriteHierarchicalIndex ? parameterSpriteHierarchicalIndex->toValue() : Value();
}

Dict ZTGL2DCounter::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    // Added whatever the keys are, because SetUndoCastDictWithDict() skips the counter's values
    // without it.
    dict.set("className", kCounterClassName);
    if (keys.contains("gParameter"))
        dict.set("gParameter", gParameter);
    if (keys.contains("gParameterScale"))
        dict.set("gParameterScale", gParameterScale);
    if (keys.contains("gParameterOffset"))
        dict.set("gParameterOffset", gParameterOffset);
    if (keys.contains("textData") && mTextMutableString)
        dict.set("textData", RtfWriter().write(*mTextMutableString));
    if (keys.contains("parameterSpriteHierarchicalIndex"))
        dict.set("parameterSpriteHierarchicalIndex", linkIndexValue());
    return dict;
}

void ZTGL2DCounter::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    // With another class name only the base class's part of the step is applied.
    if (undoDict.getString("className") != kCounterClassName)
        return;
    if (undoDict.contains("gParameter"))
        gParameter = undoDict.getInt("gParameter");
    // The current value is the fallback, so a number that is not finite changes nothing.
    if (undoDict.contains("gParameterScale"))
        gParameterScale = FloatValue::finite(undoDict, "gParameterScale", gParameterScale);
    if (undoDict.contains("gParameterOffset"))
        gParameterOffset = FloatValue::finite(undoDict, "gParameterOffset", gParameterOffset);
    if (const Value* data = undoDict.find("textData"); data && data->isData()) {
        QTextDocument text;
        // A text that cannot be read leaves the present one in place. One that can also refits the
        // box, as any edit does.
        if (RtfReader().read(data->toData(), text))
            SetString(text);
    }
    if (const Value* index = undoDict.find("parameterSpriteHierarchicalIndex")) {
        parameterSpriteHierarchicalIndex = HierarchicalIndex::fromValue(*index);
        // Turns the index just stored into a sprite pointer and moves the ownership along with it.
        LinkMeToSpritesWithDict(nullptr);
    }
}

// Parameters 0 to 15 can be set except the depth, as the counter is flat. AcceptsValuesOnPos()
// repeats this range and the own value, so a change to them belongs in both.
void ZTGL2DCounter::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    for (int index = 0; index <= 15; ++index)
        flags[static_cast<size_t>(index)] = index == kSizeZ ? 0 : 1;
    flags[kOwnValueParameter] = 1;
    flags[kLinkOffset] = 1;
}

bool ZTGL2DCounter::AcceptsValuesOnPos(int indexOrTag) const
{
    return (indexOrTag >= 0 && indexOrTag <= 15 && indexOrTag != kSizeZ) ||
           indexOrTag == kOwnValueParameter || indexOrTag == InspectorTag::kReceiveLights;
}

void ZTGL2DCounter::Init3DParametersArray()
{
    m3DParametersArray = {kOwnValueParameter};
}

// Indices below kParameterCount belong to the base class, the rest are matched against the tags,
// and an unknown one is ignored. The finite check and the clamp keep the cast of the source to int
// defined: 3e9 becomes 1000000, and 2.7 becomes 2.
void ZTGL2DCounter::SetTimeParameterTo(int index, float value)
{
    if (index >= 0 && index < kParameterCount)
        ZTGLObject::SetTimeParameterTo(index, value);
    else if (!std::isfinite(value))
        return;
    else if (index == kTagSource)
        gParameter = static_cast<int>(std::clamp(value, -1.0e6f, 1.0e6f));
    else if (index == kTagScale)
        gParameterScale = value;
    else if (index == kTagOffset)
        gParameterOffset = value;
}

float ZTGL2DCounter::GetTimeParameter(int index) const
{
    if (index >= 0 && index < kParameterCount)
        return ZTGLObject::GetTimeParameter(index);
    switch (index) {
    case kTagSource:
        return static_cast<float>(gParameter);
    case kTagScale:
        return gParameterScale;
    case kTagOffset:
        return gParameterOffset;
    default:
        return 0.0f;
    }
}

// The caller owns the copy, so editing it shows nothing until it is given back to SetString().
// Without a text the result is an empty document, not null.
std::unique_ptr<QTextDocument> ZTGL2DCounter::GetString() const
{
    if (!mTextMutableString)
        return std::make_unique<QTextDocument>();
    return std::unique_ptr<QTextDocument>(mTextMutableString->clone());
}

// Replaces everything derived from the text in one go. The images are rendered at once, while the
// textures only get marked as pending, since they need a GL context.
void ZTGL2DCounter::SetString(const QTextDocument& text)
{
    if (text.isEmpty())
        return;
    // Both values must be taken before the members change: textExtent() reads mField and mPieces,
    // and a later test of the pointer would see every text as an edit.
    const bool edit = mTextMutableString != nullptr;
    const QSizeF formerExtent = textExtent();
    mTextMutableString.reset(text.clone());
    mField = CounterFieldFormat::fromText(text.toPlainText());
    gAlign = layoutOfAlignment(text.begin().blockFormat().alignment());
    mPieces = CounterPieceRenderer::render(text, mField);
    mTexturePending = true;
    // The first text has no former extent to compare with; initWithSpriteCastDict() picks the box
    // then.
    if (edit)
        fitFrameToText(formerExtent);
    mSpriteTime = -1;
}

QSizeF ZTGL2DCounter::textExtent() const
{
    const auto sizeOf = [](const QImage& piece) { return piece.isNull() ? QSizeF() : QSizeF(piece.size()); };
    const QSizeF left = sizeOf(mPieces.left);
    const QSizeF right = sizeOf(mPieces.right);
    double digits = 0.0;
    double height = std::max(left.height(), right.height());
    // Characters without a glyph add no width, and just the glyphs that 0 prints with count for
    // the height.
    for (char character : mField.print(0.0)) {
        const int glyph = CounterFieldFormat::glyphIndexOf(character);
        if (glyph < 0)
            continue;
        const QSizeF size = sizeOf(mPieces.glyphs[static_cast<size_t>(glyph)]);
        digits += size.width();
        height = std::max(height, size.height());
    }
    // Takes the wider of two spacings, so a change of alignment alone does not resize the box.
    // With left 200, digits 100 and right 50 the sums are 310 and 320, giving 370.
    const double width = std::max(left.width() + kGlyphAdvance * digits, kGlyphAdvance * left.width() + digits) +
                         right.width();
    return QSizeF(width, height);
}

// Does nothing without a ZTSprite, whose axis entries hold the sizes, or when the new text has no
// extent.
void ZTGL2DCounter::fitFrameToText(const QSizeF& formerExtent)
{
    auto* sprite = dynamic_cast<ZTSprite*>(mSprite);
    const QSizeF extent = textExtent();
    if (!sprite || extent.isEmpty())
        return;
    const std::pair<int, std::pair<double, double>> axes[] = {
        {kSizeX, {extent.width(), formerExtent.width()}}, {kSizeY, {extent.height(), formerExtent.height()}}};
    for (const auto& [axis, lengths] : axes) {
        const auto [now, before] = lengths;
        AxisEntry entry = sprite->axisEntry(axis);
        // A keyed size keeps its shape and is scaled in value only: going from an extent of 200 to
        // 300, keys of 100 and 150 become 150 and 225. A former extent of 0 gives no ratio, so the
        // curve stays as it is.
        if (BezierPath* curve = entry.curve()) {
            if (before > 0.0)
                curve->transform(QTransform::fromScale(1.0, now / before));
        } else {
            entry = AxisEntry(static_cast<float>(now));
        }
        sprite->setAxisEntry(axis, std::move(entry));
        InspectorHooks::current().SetCurrentValueToParameterOutletWithTag(axis);
    }
}

// Drops the old ownership before taking the new one, so the two calls balance even when the same
// sprite is linked again.
void ZTGL2DCounter::LinkParameterToSprite(ObjectSprite* sprite)
{
    if (gParameterSprite && mSprite)
        gParameterSprite->RemoveOwner(mSprite);
    // The counter's own values need no link.
    if (sprite && sprite == mSprite)
        sprite = nullptr;
    gParameterSprite = sprite;
    if (sprite) {
        if (mSprite)
            sprite->AddOwner(mSprite);
        // If no index can be found for the sprite, the one already stored is kept.
        if (auto index = ObjectServices::current().HierarchicalIndexOfSprite(sprite))
            parameterSpriteHierarchicalIndex = index;
    } else {
        parameterSpriteHierarchicalIndex.reset();
    }
    InspectorHooks::current().SpriteLinksChanged();
}

// An index that finds no sprite is forgotten as well, because linking to null resets it. The
// sprites must therefore be in the hierarchy before this is called.
void ZTGL2DCounter::LinkMeToSpritesWithDict(const HierarchicalIndex* index)
{
    ZTGLObject::LinkMeToSpritesWithDict(index);
    ObjectSprite* sprite =
        parameterSpriteHierarchicalIndex
            ? ObjectServices::current().SpriteOfHierarchicalIndex(*parameterSpriteHierarchicalIndex)
            : nullptr;
    LinkParameterToSprite(sprite);
}

void ZTGL2DCounter::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    ZTGLObject::RemoveAllLinksToMe(sprite);
    // The link ends when either side of it is named, the linked sprite or the counter's own; other
    // sprites leave it alone.
    if (!gParameterSprite || !sprite || (sprite != gParameterSprite && sprite != mSprite))
        return;
    LinkParameterToSprite(nullptr);
}

QString ZTGL2DCounter::GetParameterLinkedSpriteName() const
{
    return gParameterSprite ? gParameterSprite->spriteName()
                            : QCoreApplication::translate("ZTGL2DCounter", "me");
}

void ZTGL2DCounter::CalculateParameterValue()
{
    CounterValueSource::Frame frame;
    frame.globalFrame = gPlayBackTime;
    // SetString() sets mSpriteTime to -1, which counts as local frame 0 here.
    frame.localFrame = std::max(mSpriteTime, 0);
    frame.resampleFactor = gExportResampleFactor;
    frame.ticksPerSecond = ObjectServices::current().ticksPerSecond();
    const double value = CounterValueSource::valueOf(gParameter, *this, gParameterSprite, frame);
    // The scale applies before the offset: a value of 50 with scale 0.5 and offset 10 prints as
    // 35.
    mValueStr = mField.print(value * gParameterScale + gParameterOffset);
}

void ZTGL2DCounter::ApplyTransformation()
{
    // Set ahead of the base call, which must find the flat depth already in place.
    mSizeD2 = 1.0f;
    ZTGLObject::ApplyTransformation();
}
