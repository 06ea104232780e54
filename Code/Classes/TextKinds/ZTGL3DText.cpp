/*
 * Turns a line of rich text into a solid mesh and keeps text, outlines and mesh in step. The text
 * gives glyph contours, which become flattened faces and wall profiles; takeArrays stores both and
 * CreateLists builds the mesh from them. Loading enters this path at takeArrays when the document
 * holds the outlines, and at the text otherwise. SetString runs the whole path again and then
 * rescales the sprite's size curves. The stored outlines stay in points, because they are what
 * gets saved.
 */
#include "TextKinds/ZTGL3DText.h"

#include "Animation/InspectorHooks.h"
#include "Animation/ZTSprite.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ObjectVersionScope.h"
#include "PathsAndText/CapComplexity.h"
#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/ExtrusionProfileBuilder.h"
#include "Platform/System/Log.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/GlyphContours.h"
#include "TextKinds/RichTextFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

namespace {

const QString k3DTextClassName = QStringLiteral("ZTGL3DText");

QString faceName(const char* name)
{
    return QCoreApplication::translate("FaceNames", name);
}

// The front and back faces' outlines: each contour flattened, as the tessellator fills them.
std::vector<ExtrusionProfiles::Polygon> faceOutlines(const std::vector<BezierPath>& contours)
{
    std::vector<ExtrusionProfiles::Polygon> faces;
    std::vector<QPointF> points;
    for (const BezierPath& contour : contours) {
        contour.flattenedEndPoints(ZTGL3DText::kFlatness, points);
        // Contours that flatten to nothing are dropped, so an index here need not match the index
        // of the contour.
        if (!points.empty())
            faces.emplace_back(points.begin(), points.end());
    }
    return faces;
}

} // namespace

ZTGL3DText::ZTGL3DText() = default;

ZTGL3DText::~ZTGL3DText()
{
    mCanDraw = false;
}

void ZTGL3DText::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    for (int index = 0; index <= 16; ++index)
        flags[static_cast<size_t>(index)] = 1;
    flags[kLinkOffset] = 1;
}

bool ZTGL3DText::AcceptsValuesOnPos(int indexOrTag) const
{
    return (indexOrTag >= 0 && indexOrTag <= 16) || indexOrTag == InspectorTag::kReceiveLights;
}

std::unique_ptr<QTextDocument> ZTGL3DText::Default3DTextString(const QColor& colour)
{
    auto text = std::make_unique<QTextDocument>();
    QTextCharFormat format;
    const QString family = RichTextFonts::isInstalled(QStringLiteral("Impact"))
                               ? QStringLiteral("Impact")
                               : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    format.setFontFamilies({family});
    format.setFontPointSize(GlyphContours::kDefaultPointSize);
    format.setForeground(colour);
    QTextCursor(text.get()).insertText(QStringLiteral("Orvanti"), format);
    return text;
}

// Fails when the base class refuses the dictionary or when the stored text cannot be read. The
// mesh is built last, once faces, sizes and text are set.
bool ZTGL3DText::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    // While this is false CreateLists returns at once, so a call to it during the set-up below
    // builds nothing from half-read data.
    gEndMakeObject = false;
    Dict dict = castDict;
    dict.set("mTotSurfaces", 3);
    dict.set("faceNames", ValueArray{faceName("Front"), faceName("Back"), faceName("Extrusion")});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    mFaces[kFront].drawPrimitive = GL_TRIANGLES;
    mFaces[kBack].drawPrimitive = GL_TRIANGLES;
    mFaces[kExtrusion].drawPrimitive = GL_QUADS;
    const bool newObject = castDict.getBool("newObject");
    if (newObject && sprite)
        for (int axis : {kSizeX, kSizeY, kSizeZ}) {
            // A new object starts from the first value of each size table; an empty table leaves
            // the size as it is.
            const SpriteValueTable& table = sprite->mParametersCode()[static_cast<size_t>(axis)];
            if (!table.empty())
                SetTimeParameterTo(axis, table.front());
        }
    if (const Value* data = castDict.find("g3DStringData"); data && data->isData()) {
        auto text = std::make_unique<QTextDocument>();
        if (RtfReader().read(data->toData(), *text))
            g3DString = std::move(text);
    }
    // The default text stands in only when the key is absent. Data that is present but unreadable
    // leaves g3DString null and ends in the failure below, so a damaged text is not replaced
    // silently.
    if (!g3DString && !castDict.contains("g3DStringData"))
        g3DString = Default3DTextString(Qt::gray);
    if (!g3DString) {
        Log::write(QStringLiteral("The text of sprite %1 cannot be read")
                       .arg(sprite ? sprite->spriteName() : QString()));
        return false;
    }
    // Documents of those versions showed the inside of a text whose three faces are opaque; it is never
    // seen through them and only costs drawing.
    if (gCurrentObjectVersion <= kLastVersionShowingOpaqueInsides &&
        std::all_of(mFaces.begin(), mFaces.end(), [](const FaceRecord& face) { return face.colour.a == 1.0f; }))
        mShowInternalFaces = false;
    gEndMakeObject = true;
    // Both arrays are needed, as caps and walls come from the same outlines; with one missing,
    // both are made again from the text.
    if (castDict.contains("mVertexArray") && castDict.contains("mExtrudeArray")) {
        takeArrays(ExtrudeArchive::readFaceArray(castDict.getArray("mVertexArray")),
                   ExtrudeArchive::readExtrudeArray(castDict.getArray("mExtrudeArray")));
        CreateLists();
    } else {
        CreateListsWithString(*g3DString);
    }
    // Only now are the half sizes known from the outlines. Half sizes of 150 and 40 give the
    // sprite a width of 300 and a height of 80; the depth keeps its table value.
    if (newObject && sprite) {
        sprite->SetTimeParameterTo(kSizeX, 2.0f * mSizeW2);
        sprite->SetTimeParameterTo(kSizeY, 2.0f * mSizeH2);
    }
    return true;
}

// Faces and walls are made from one set of contours, which keeps the edges of the caps on the
// walls. Contours with an empty profile add no wall.
void ZTGL3DText::CreateListsWithString(const QTextDocument& text)
{
    const std::vector<BezierPath> contours = GlyphContours::contoursOfLine(text);
    std::vector<ExtrusionProfiles::Profile> walls;
    for (const BezierPath& contour : contours) {
        ExtrusionProfiles::Profile profile = ExtrusionProfileBuilder(kFlatness).build(contour);
        if (!profile.empty())
            walls.push_back(std::move(profile));
    }
    takeArrays(faceOutlines(contours), std::move(walls));
    CreateLists();
}

// Runs the same outlines as CreateListsWithString through the bounds check, without touching any
// object, so a text can be tested before SetString.
bool ZTGL3DText::FacesCanBeFilled(const QTextDocument& text)
{
    return CapComplexity::fitsTessellator(faceOutlines(GlyphContours::contoursOfLine(text)));
}

// Only stores the arrays: the mesh stays the old one until CreateLists runs.
void ZTGL3DText::takeArrays(std::vector<ExtrusionProfiles::Polygon> faces,
                            std::vector<ExtrusionProfiles::Profile> walls)
{
    mVertexArray = std::move(faces);
    mExtrudeArray = std::move(walls);
}

// Text without any outline (only spaces) leaves nothing on the stage rather than the shapes of before.
void ZTGL3DText::CreateLists()
{
    if (!gEndMakeObject)
        return;
    mProfiles.setArrays(mVertexArray, mExtrudeArray);
    mProfiles.measureExtents();
    // The original half sizes are left alone here, so SetString finds a factor of 1 for a blank
    // text, and the next text with outlines is measured against the last one that had them.
    if (mVertexArray.empty()) {
        mMesh = ExtrusionMesh();
        mBuffers.meshChanged();
        mSpriteTime = -1;
        mCanDraw = true;
        return;
    }
    // Needs the extents measured above. It works on the arrays inside mProfiles, not on
    // mVertexArray and mExtrudeArray.
    mProfiles.rescaleAndCenter();
    mOriginalSizeW2 = mSizeW2 = mProfiles.halfWidth();
    mOriginalSizeH2 = mSizeH2 = mProfiles.halfHeight();
    // A failed tessellation is only logged; the walls are still built and the text stays drawable.
    if (!mMesh.buildCaps(mProfiles.faceArray()))
        Log::write(QStringLiteral("ZTGL3DText Error Tessellation, %1").arg(mMesh.error()));
    mMesh.buildWalls(mProfiles.extrudeArray(), mInvertNormals);
    mBuffers.meshChanged();
    mSpriteTime = -1;
    mCanDraw = true;
}

Dict ZTGL3DText::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", k3DTextClassName);
    if (g3DString)
        dict.set("g3DStringData", RtfWriter().write(*g3DString));
    dict.set("mVertexArray", ExtrudeArchive::writeFaceArray(mVertexArray));
    dict.set("mExtrudeArray", ExtrudeArchive::writeExtrudeArray(mExtrudeArray));
    return dict;
}

// Leaves the outlines out: SetUndoCastDictWithDict passes the text to SetString, which makes them
// again.
Dict ZTGL3DText::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", k3DTextClassName);
    if (keys.contains("g3DStringData") && g3DString)
        dict.set("g3DStringData", RtfWriter().write(*g3DString));
    return dict;
}

void ZTGL3DText::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLObject::SetUndoCastDictWithDict(undoDict);
    // A dictionary made by another kind of object gives its common values to the base class and
    // nothing more.
    if (undoDict.getString("className") != k3DTextClassName)
        return;
    if (const Value* data = undoDict.find("g3DStringData"); data && data->isData()) {
        QTextDocument text;
        if (RtfReader().read(data->toData(), text))
            SetString(text);
    }
}

// The caller gets its own copy, an empty document when there is no text, so editing it does not
// change the mesh.
std::unique_ptr<QTextDocument> ZTGL3DText::GetString() const
{
    if (!g3DString)
        return std::make_unique<QTextDocument>();
    return std::unique_ptr<QTextDocument>(g3DString->clone());
}

QString ZTGL3DText::plainTextContent() const
{
    return g3DString ? g3DString->toPlainText() : QString();
}

// ResampleBezier:yFactor: of the sprite: every value of the axis, keys and handles, times the factor.
void ZTGL3DText::resampleSizeAxis(int axis, float factor)
{
    auto* sprite = dynamic_cast<ZTSprite*>(mSprite);
    if (!sprite || !std::isfinite(factor))
        return;
    AxisEntry entry = sprite->axisEntry(axis);
    // Only the vertical coordinate is scaled, so keys stay at their times: with a factor of 1.5 a
    // key of 200 becomes 300. An axis without a curve has its constant scaled instead.
    if (BezierPath* curve = entry.curve())
        curve->transform(QTransform::fromScale(1.0, factor));
    else
        entry = AxisEntry(entry.constant() * factor);
    sprite->setAxisEntry(axis, std::move(entry));
}

void ZTGL3DText::SetString(const QTextDocument& text)
{
    const bool hadText = g3DString != nullptr;
    // Taken before the rebuild, which overwrites both. If the half width goes from 100 to 150, the
    // factor is 1.5 and a stage width of 200 becomes 300, so each glyph stays as wide as it was.
    const float oldW2 = mOriginalSizeW2;
    const float oldH2 = mOriginalSizeH2;
    g3DString.reset(text.clone());
    CreateListsWithString(*g3DString);
    // Without an earlier text or with a zero extent there is no ratio to apply, and the size
    // curves stay as they are.
    if (hadText && mSprite && oldW2 > 0 && oldH2 > 0 && mOriginalSizeW2 > 0 && mOriginalSizeH2 > 0) {
        resampleSizeAxis(kSizeX, mOriginalSizeW2 / oldW2);
        resampleSizeAxis(kSizeY, mOriginalSizeH2 / oldH2);
        // The inspector is told after both curves have changed, so that its size fields show the
        // new values.
        InspectorHooks::current().SetCurrentValueToParameterOutletWithTag(kSizeX);
        InspectorHooks::current().SetCurrentValueToParameterOutletWithTag(kSizeY);
    }
    mSpriteTime = -1;
}
