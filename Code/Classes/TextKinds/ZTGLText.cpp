/*
 * Holds a scrolling rich text, the tile images it is drawn from and the scroll settings. Loading
 * reads the text first, then takes its tiles from the document, from an older single picture, or
 * by rendering the text, in that order. All three ways end in takeTiles, which replaces layout and
 * images together and marks the textures as pending. A new text, or a direction that needs another
 * cut, goes through CreateTextureFromText again. Speed and offset only move the origin that
 * textOriginAt works out, so changing them leaves the tiles alone.
 */
#include "TextKinds/ZTGLText.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/FloatValue.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/OwnedTextObserver.h"
#include "Objects/UnshownObjects.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"
#include "Platform/Text/RichTextFile.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

const QString kTextClassName = QStringLiteral("ZTGLText");
// readSavedTiles wants all of these present and GetCastDict writes them as one group; a key added
// to one place has to be added to the others.
const QStringList kSavedTileKeys{"gImagesArray",  "mBufferTotTex", "mLarghezzaTesto",
                                 "mAltezzaTesto", "mBaseMultiMap", "mAltezzaMultiMap"};

// One query shared by all texts, created at first use and empty until setSaveTilesAsImages fills
// it, so callers test it before calling it.
std::function<bool()>& saveTilesQuery()
{
    static std::function<bool()> query;
    return query;
}

QImage decodeBounded(const QByteArray& data, int maxSide)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // The size is asked for before any pixel is decoded, so an oversized picture is turned away
    // without its memory being claimed. A picture whose size cannot be told is turned away too.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
        return {};
    return reader.read();
}

QByteArray tiffOf(const QImage& tile)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setCompression(1); // LZW
    // Stored with straight alpha; readSavedTiles converts back to premultiplied when loading.
    writer.write(tile.convertToFormat(QImage::Format_RGBA8888));
    return data;
}

} // namespace

ZTGLText::ZTGLText() = default;

ZTGLText::~ZTGLText()
{
    mCanDraw = false;
}

void ZTGLText::setSaveTilesAsImages(std::function<bool()> query)
{
    saveTilesQuery() = std::move(query);
}

// Succeeds with tiles, or without them when the text could only be kept in its older form. A text
// that was read but gives no tiles makes it fail.
bool ZTGLText::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict dict = castDict;
    // A flat text has no faces to map, so the base class is told of none, whatever the document
    // says.
    dict.set("mTotSurfaces", 0);
    dict.set("faceNames", ValueArray{});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    if (!readText(castDict) && !keepOlderText(castDict))
        return false;
    mShowInternalFaces = castDict.getBool("mShowInternalFaces", true);
    mReceiveLights = castDict.getBool("mReceiveLights", false);
    // A number of the document that is not finite reads as missing: it would stop the scroll for good.
    mScrollingSpeed = FloatValue::finite(castDict, "mScrollingSpeed", kDefaultSpeed);
    mScrollingDirection = castDict.getInt("mScrollingDirection", 0);
    mScrollingOffset = FloatValue::finite(castDict, "mScrollingOffset", 0.0f);
    // Only the size of the stored rectangle counts. A missing or empty one is replaced: upward
    // text gets 800 by the viewport's height, other directions the viewport's width by 200.
    QSizeF frame = castDict.contains("mScrollingFrameString")
                       ? GeometryStrings::rectFromString(castDict.getString("mScrollingFrameString")).size()
                       : QSizeF();
    if (frame.isEmpty())
        frame = mScrollingDirection == TextTileLayout::kUpwards ? QSizeF(800, gViewportHeight)
                                                                : QSizeF(gViewportWidth, 200);
    // These are written straight into the parameters, so the half sizes have to be brought up to
    // date before any tile is cut to the frame.
    mTimeParameters[kSizeX] = static_cast<float>(frame.width());
    mTimeParameters[kSizeY] = static_cast<float>(frame.height());
    updateHalfSizes();
    // No document means keepOlderText took the data: there is nothing to render, but the object
    // must exist so that saving can write the data back.
    if (!mTextMutableString)
        return true;
    // Rendering is the last resort, used only when neither stored form gives usable tiles.
    if (!readSavedTiles(castDict) && !readOlderPicture(castDict))
        CreateTextureFromText();
    return !mTiles.empty();
}

// Falls back to the file only when no text data is stored. Data that is there but cannot be parsed
// fails here, and the caller then tries keepOlderText.
bool ZTGLText::readText(const Dict& castDict)
{
    const Value* data = castDict.find("textData");
    if (!data || !data->isData())
        return readTextFile(castDict);
    // Parsed into a local document, so a failed read leaves mTextMutableString as it was.
    auto text = std::make_unique<QTextDocument>();
    RtfReader reader;
    if (!reader.read(data->toData(), *text)) {
        Log::write(QStringLiteral("The text of sprite %1 cannot be read: %2")
                       .arg(mSprite ? mSprite->spriteName() : QString(), reader.errorString()));
        return false;
    }
    mTextMutableString = std::move(text);
    return true;
}

// Older documents name a rich-text file instead of holding the text.
bool ZTGLText::readTextFile(const Dict& castDict)
{
    const Value* path = castDict.find("imagePath");
    if (!path || !path->isString() || path->toString().isEmpty())
        return false;
    QString error;
    std::unique_ptr<QTextDocument> text =
        RichTextFile::read(ObjectServices::current().GetAbsolutePathName(path->toString()), &error);
    if (!text) {
        Log::write(QStringLiteral("The text of sprite %1 cannot be read: %2")
                       .arg(mSprite ? mSprite->spriteName() : QString(), error));
        return false;
    }
    mTextMutableString = std::move(text);
    return true;
}

// A text held only as a picture this system cannot draw, or in a file that cannot be read, is kept as the
// document stores it and shows nothing: saving writes it back unchanged.
bool ZTGLText::keepOlderText(const Dict& castDict)
{
    // Both keys are kept if both are present; the note below then names the picture as the reason.
    for (const char* key : {"gTextPDFData", "imagePath"})
        if (const Value* value = castDict.find(key))
            mKeptOlderText.set(key, *value);
    if (mKeptOlderText.empty())
        return false;
    const bool picture = mKeptOlderText.contains("gTextPDFData");
    UnshownObjects::note(mSprite ? mSprite->spriteName() : QString(),
                         picture ? QStringLiteral("its text is stored as a PDF picture, which cannot be shown")
                                 : QStringLiteral("its text file \u201c%1\u201d cannot be read")
                                       .arg(mKeptOlderText.getString("imagePath")));
    return true;
}

// All or nothing: a missing key, too many tiles, one undecodable tile or an unusable size returns
// false before the object has changed, and the caller goes on to the next source.
bool ZTGLText::readSavedTiles(const Dict& castDict)
{
    if (!std::all_of(kSavedTileKeys.begin(), kSavedTileKeys.end(),
                     [&castDict](const QString& key) { return castDict.contains(key); }))
        return false;
    const Value* array = castDict.find("gImagesArray");
    if (!array || !array->isArray() || array->array().empty() ||
        static_cast<int>(array->array().size()) > kMaxSavedTiles)
        return false;
    TextTileRenderer::Tiles tiles;
    for (const Value& data : array->array()) {
        QImage tile = decodeBounded(data.toData(), kMaxSavedTileSide);
        if (tile.isNull())
            return false;
        tiles.images.push_back(tile.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
    }
    TextTileLayout& layout = tiles.layout;
    // The cut is not stored but follows from the direction, which must therefore have been read
    // already.
    layout.columns = TextTileLayout::cutsIntoColumns(mScrollingDirection);
    layout.tileCount = static_cast<int>(tiles.images.size());
    // Kept between 1 and the number of tiles: with 5 tiles, a stored 9 becomes 5 and a stored 0
    // becomes 1. The array was checked not to be empty, so the range is valid.
    layout.bufferCount = std::clamp(castDict.getInt("mBufferTotTex", 1), 1, layout.tileCount);
    layout.textWidth = castDict.getFloat("mLarghezzaTesto");
    layout.textHeight = castDict.getFloat("mAltezzaTesto");
    layout.tileWidth = castDict.getFloat("mBaseMultiMap");
    layout.tileHeight = castDict.getFloat("mAltezzaMultiMap");
    // Sizes that place no tile anywhere: the text is laid out again instead.
    for (const float size : {layout.textWidth, layout.textHeight, layout.tileWidth, layout.tileHeight})
        if (!(size > 0) || !std::isfinite(size))
            return false;
    takeTiles(std::move(tiles));
    return true;
}

// An older document may hold the whole text as one picture, which is cut here into tiles for the
// current direction and frame.
bool ZTGLText::readOlderPicture(const Dict& castDict)
{
    const QImage picture = decodeBounded(castDict.getData("mTextImage"), TextTileRenderer::kMaxLength);
    if (picture.isNull())
        return false;
    takeTiles(TextTileRenderer::DivideImage(picture, mScrollingDirection, frameWidth(), frameHeight()));
    return !mTiles.empty();
}

Dict ZTGLText::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", kTextClassName);
    dict.set("mScrollingDirection", mScrollingDirection);
    dict.set("mScrollingSpeed", mScrollingSpeed);
    dict.set("mScrollingOffset", mScrollingOffset);
    dict.set("mScrollingFrameString",
             GeometryStrings::stringFromRect(QRectF(0, 0, mTimeParameters[kSizeX], mTimeParameters[kSizeY])));
    if (mTextMutableString)
        dict.set("textData", RtfWriter().write(*mTextMutableString));
    // Puts back what keepOlderText stored, under the same keys, so a text that could not be shown
    // survives a save.
    for (const auto& [key, value] : mKeptOlderText)
        dict.set(key, value);
    // Saved tiles are read back at full resolution: those of a text drawn lower are made again instead.
    if (saveTilesQuery() && saveTilesQuery()() && !mTiles.empty() && mTilesResolution == 1.0f) {
        ValueArray images;
        for (const QImage& tile : mTiles)
            images.emplace_back(tiffOf(tile));
        dict.set("gImagesArray", std::move(images));
        dict.set("mBufferTotTex", mLayout.bufferCount);
        dict.set("mLarghezzaTesto", mLayout.textWidth);
        dict.set("mAltezzaTesto", mLayout.textHeight);
        dict.set("mBaseMultiMap", mLayout.tileWidth);
        dict.set("mAltezzaMultiMap", mLayout.tileHeight);
    }
    return dict;
}

Dict ZTGLText::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", kTextClassName);
    if (keys.contains("mScrollingDirection"))
        dict.set("mScrollingDirection", mScrollingDirection);
    if (keys.contains("mScrollingSpeed"))
        dict.set("mScrollingSpeed", mScrollingSpeed);
    if (keys.contains("mScrollingOffset"))
        dict.set("mScrollingOffset", mScrollingOffset);
    if (keys.contains("textData") && mTextMutableString)
        dict.set("textData", RtfWriter().write(*mTextMutableString));
    return dict;
}

// Only keys that are present are applied. The direction comes before the text, so that SetString
// lays the text out for the restored direction.
void ZTGLText::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    if (undoDict.getString("className") != kTextClassName)
        return;
    if (undoDict.contains("mScrollingDirection"))
        SetScrollingTextDirection(undoDict.getInt("mScrollingDirection"));
    // A number that is not finite falls back to the current value, not to the default used when
    // loading.
    if (undoDict.contains("mScrollingSpeed"))
        mScrollingSpeed = FloatValue::finite(undoDict, "mScrollingSpeed", mScrollingSpeed);
    if (undoDict.contains("mScrollingOffset"))
        mScrollingOffset = FloatValue::finite(undoDict, "mScrollingOffset", mScrollingOffset);
    if (const Value* data = undoDict.find("textData"); data && data->isData()) {
        QTextDocument text;
        if (RtfReader().read(data->toData(), text))
            SetString(text);
    }
}

void ZTGLText::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    // Size Z is the one index of this range left off, as the text has no depth.
    for (int index = 0; index <= 16; ++index)
        flags[static_cast<size_t>(index)] = index == kSizeZ ? 0 : 1;
    flags[kLinkOffset] = 1;
}

bool ZTGLText::AcceptsValuesOnPos(int indexOrTag) const
{
    return (indexOrTag <= 15 && indexOrTag != kSizeZ) || indexOrTag == kTagScrollSpeed ||
           indexOrTag == kTagScrollOffset || indexOrTag == InspectorTag::kReceiveLights;
}

const QList<int>& ZTGLText::Get3DParametersArray() const
{
    // Static because a reference to it is returned; the list stays empty, as a flat text offers no
    // 3D parameters.
    static const QList<int> kNone;
    return kNone;
}

void ZTGLText::ApplyTransformation()
{
    // Set before the base class runs, so the half depth is 1 there whatever size Z holds.
    mSizeD2 = 1.0f;
    ZTGLObject::ApplyTransformation();
}

// Indices below kParameterCount belong to the base class; beyond them only speed and offset can be
// set. Direction and extent can be read through GetTimeParameter, but setting them here does
// nothing.
void ZTGLText::SetTimeParameterTo(int index, float value)
{
    if (index >= 0 && index < kParameterCount)
        ZTGLObject::SetTimeParameterTo(index, value);
    else if (!std::isfinite(value))
        return;
    else if (index == kTagScrollSpeed)
        mScrollingSpeed = value;
    else if (index == kTagScrollOffset)
        mScrollingOffset = value;
}

float ZTGLText::GetTimeParameter(int index) const
{
    if (index >= 0 && index < kParameterCount)
        return ZTGLObject::GetTimeParameter(index);
    switch (index) {
    case kTagScrollDirection:
        return static_cast<float>(mScrollingDirection);
    case kTagScrollSpeed:
        return mScrollingSpeed;
    case kTagScrollOffset:
        return mScrollingOffset;
    case kTagScrollExtent:
        // Worked out at each call from the current layout and frame, so it follows a new text or
        // size without being stored.
        return mLayout.scrollExtent(mScrollingDirection, mTimeParameters[kSizeX], mTimeParameters[kSizeY]);
    default:
        return 0.0f;
    }
}

std::unique_ptr<QTextDocument> ZTGLText::GetString() const
{
    if (!mTextMutableString)
        return std::make_unique<QTextDocument>();
    return std::unique_ptr<QTextDocument>(mTextMutableString->clone());
}

// The copy is taken and rendered first; the chart is told last, when plainTextContent already
// gives the new text.
void ZTGLText::SetString(const QTextDocument& text)
{
    mTextMutableString.reset(text.clone());
    CreateTextureFromText();
    tellOwnerChart();
}

// A chart's label keeps its cell of the chart's table in step with what it shows.
void ZTGLText::tellOwnerChart() const
{
    if (!mSprite)
        return;
    // Stops at the first owner whose object observes texts, so one chart at most is told. Empty
    // owner entries are passed over.
    for (ObjectSprite* owner : mSprite->mOwners())
        if (auto* observer = owner ? dynamic_cast<OwnedTextObserver*>(owner->castObject()) : nullptr) {
            observer->UpdateDataChartSprite(mSprite, plainTextContent());
            return;
        }
}

QString ZTGLText::plainTextContent() const
{
    return mTextMutableString ? mTextMutableString->toPlainText() : QString();
}

void ZTGLText::CreateTextureFromText()
{
    if (!mTextMutableString)
        return;
    // Drawing stays off until takeTiles has the new images, and remains off if the rendering gives
    // none.
    mCanDraw = false;
    takeTiles(TextTileRenderer::CreateMapsFromTextView(*mTextMutableString, mScrollingDirection,
                                                       mTimeParameters[kSizeX], mTimeParameters[kSizeY]));
}

// Layout, images and resolution describe one another and are replaced together; changing one alone
// would put tiles in the wrong places.
void ZTGLText::takeTiles(TextTileRenderer::Tiles tiles)
{
    mLayout = tiles.layout;
    mTiles = std::move(tiles.images);
    mTilesResolution = tiles.scale;
    if (tiles.scale < 1.0f)
        Log::write(QStringLiteral("The text of sprite %1 takes more than %2 pixels at full resolution: it is "
                                  "drawn at %3 of it")
                       .arg(mSprite ? mSprite->spriteName() : QString())
                       .arg(TextTileRenderer::kMaxPixels)
                       .arg(double(tiles.scale)));
    // Each texture buffer starts with -1, meaning it holds no tile yet: three buffers give -1, -1,
    // -1. This drops the links to the old tiles. The lower bound of 0 keeps a negative count from
    // turning into a huge size.
    mTexIndexes.assign(static_cast<size_t>(std::max(mLayout.bufferCount, 0)), -1);
    mTexturePending = !mTiles.empty();
    mCanDraw = !mTiles.empty();
}

void ZTGLText::SetScrollingTextDirection(int direction)
{
    if (direction == mScrollingDirection)
        return;
    const bool columnsBefore = TextTileLayout::cutsIntoColumns(mScrollingDirection);
    const bool stillBefore = mScrollingDirection == TextTileLayout::kNoScrolling;
    // Stored before the tiles are made, because CreateTextureFromText reads it. Going from up to
    // down keeps the tiles and only changes the movement; going from up to left cuts the text
    // anew.
    mScrollingDirection = direction;
    // Up and down share the rows, left and right the columns; the still text has rows laid out for it.
    if (stillBefore || columnsBefore != TextTileLayout::cutsIntoColumns(direction))
        CreateTextureFromText();
}

float ZTGLText::incrementScrollingInitialPositionY(float delta)
{
    // The sum is tested, not just the step, since two finite numbers can overflow together. A
    // refused step leaves the offset unchanged, and the current offset is returned either way.
    if (std::isfinite(mScrollingOffset + delta))
        mScrollingOffset += delta;
    return mScrollingOffset;
}

// Writes the origin to x and y and passes on the layout's answer. The speed is divided by the
// export factor: at factor 2 a speed of 6 goes in as 3, so twice as many frames cover the same
// distance.
bool ZTGLText::textOriginAt(float frame, float& x, float& y) const
{
    return mLayout.originAt(mScrollingDirection, frame,
                            mScrollingSpeed / static_cast<float>(gExportResampleFactor), mScrollingOffset,
                            frameWidth(), frameHeight(), x, y);
}
