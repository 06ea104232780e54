/*
 * Keeps a flat profile, has it swept into a mesh and draws that mesh as quad strips in immediate
 * mode. Initialisation reads the profile from the cast dictionary, hands it to the mesh and takes
 * the object's half sizes from it. CreateLists passes the current angles, rise, radius and slices
 * to the mesh. Both draws that start from a face list or the whole object first compare the placed
 * sweep with the one held and sweep again on a difference. The dictionary methods write the
 * profile back under the keys that initialisation reads.
 */
#include "PathsAndText/ZTGLPathRevolve.h"

#include "Objects/FloatValue.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectSprite.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/Log.h"

#include <GL/gl.h>

#include <QCoreApplication>

namespace {

// Stops at kMaxProfilePoints, so a longer array is cut short and not refused.
std::vector<QPointF> readPoints(const ValueArray& array)
{
    std::vector<QPointF> points;
    for (const Value& entry : array) {
        if (int(points.size()) >= ZTGLPathRevolve::kMaxProfilePoints)
            break;
        const Dict& point = entry.dict();
        points.emplace_back(FloatValue::finite(point, "x", 0.0f), FloatValue::finite(point, "y", 0.0f));
    }
    return points;
}

} // namespace

void ZTGLPathRevolve::GetCastParameterFlags(CastParameterFlags& flags)
{
    // Clearing first leaves every parameter off that is not switched on below. AcceptsValuesOnPos
    // tests the same two ranges, so a new parameter has to go into both.
    flags.fill(0);
    for (int i = 0; i <= 16; ++i)
        flags[i] = 1;
    for (int i = kStartAngle; i <= kVerticalStep; ++i)
        flags[i] = 1;
    flags[kLinkOffset] = 1;
}

bool ZTGLPathRevolve::AcceptsValuesOnPos(int indexOrTag) const
{
    return (indexOrTag >= 0 && indexOrTag <= 16) ||
           (indexOrTag >= kStartAngle && indexOrTag <= kVerticalStep) ||
           indexOrTag == InspectorTag::kReceiveLights;
}

void ZTGLPathRevolve::Init3DParametersArray()
{
    m3DParametersArray = {kStartAngle, kRevolveAngle, kVerticalStep};
}

bool ZTGLPathRevolve::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict dict = castDict;
    // While this is false CreateLists returns at once, so a setter reached during initialisation
    // cannot sweep a mesh that has no profile yet.
    gEndMakeObject = false;
    mTotSurfaces = 1;
    dict.set("mTotSurfaces", 1);
    dict.set("faceNames", ValueArray{QCoreApplication::translate("FaceNames", "External")});
    if (!ZTGLObject::initWithSpriteCastDict(sprite, dict))
        return false;
    Init3DParametersArray();
    const Value* path = castDict.find("gPath");
    if (!path || !path->isDict()) {
        Log::write(QStringLiteral("ZTGLPathRevolve gPath is nil"));
        return false;
    }
    mPoints = readPoints(path->dict().getArray("vertexOfPath"));
    mMesh.setProfile(mPoints);
    if (path->dict().contains("strokeColorString"))
        SetColorToFace(GeometryStrings::colorFromString(path->dict().getString("strokeColorString")), 0);
    // A swept profile is as deep as it is wide, so one half width serves both axes.
    mSizeW2 = mSizeD2 = mMesh.halfWidth();
    mSizeH2 = mMesh.halfHeight();
    // The sprite holds full sizes, the object half sizes: a half width of 40 gives 80 for X and Z.
    // Without the newObject flag the sprite's sizes are left alone here.
    if (castDict.getBool("newObject") && sprite) {
        sprite->SetTimeParameterTo(kSizeX, mSizeW2 * 2.0f);
        sprite->SetTimeParameterTo(kSizeX + 1, mSizeH2 * 2.0f);
        sprite->SetTimeParameterTo(kSizeX + 2, mSizeD2 * 2.0f);
    }
    gEndMakeObject = true;
    mCanDraw = true;
    return true;
}

// The colour is read from face 0 as it is now, so a recoloured object is stored with its new
// colour and not the one it was made with.
Dict ZTGLPathRevolve::pathDict() const
{
    ValueArray points;
    for (const QPointF& point : mPoints)
        points.emplace_back(Dict{{"x", float(point.x())}, {"y", float(point.y())}});
    return Dict{{"vertexOfPath", std::move(points)},
                {"strokeColorString", GeometryStrings::colorString(GetColorFromFace(0))}};
}

Dict ZTGLPathRevolve::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", QStringLiteral("ZTGLPathRevolve"));
    dict.set("gPath", pathDict());
    return dict;
}

Dict ZTGLPathRevolve::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLObject::GetUndoCastDictWithKeys(keys);
    dict.set("className", QStringLiteral("ZTGLPathRevolve"));
    // The profile can be long, so it joins the undo dictionary only when the change asks for it.
    if (keys.contains("gPath"))
        dict.set("gPath", pathDict());
    return dict;
}

void ZTGLPathRevolve::SetSlices(int slices)
{
    // The base goes first because the sweep below reads mSlices.
    ZTGLObject::SetSlices(slices);
    CreateLists();
}

void ZTGLPathRevolve::SetRadius(float radius)
{
    ZTGLObject::SetRadius(radius);
    CreateLists();
}

// The three sweep values live in this class's own fields and do not reach the base. Storing one
// does not sweep the mesh.
void ZTGLPathRevolve::SetTimeParameterTo(int index, float value)
{
    if (index == kStartAngle)
        mRevolveStartAngle = value;
    else if (index == kRevolveAngle)
        mRevolveAngle = value;
    else if (index == kVerticalStep)
        mRevolveVerticalStep = value;
    else
        ZTGLObject::SetTimeParameterTo(index, value);
}

float ZTGLPathRevolve::GetTimeParameter(int index) const
{
    if (index == kStartAngle)
        return mRevolveStartAngle;
    if (index == kRevolveAngle)
        return mRevolveAngle;
    if (index == kVerticalStep)
        return mRevolveVerticalStep;
    return ZTGLObject::GetTimeParameter(index);
}

void ZTGLPathRevolve::CreateLists()
{
    if (!gEndMakeObject)
        return;
    RevolveMesh::Sweep sweep;
    sweep.startAngle = mRevolveStartAngle;
    sweep.angle = mRevolveAngle;
    sweep.verticalStep = mRevolveVerticalStep;
    sweep.slices = mSlices;
    // The mesh takes the radius in units of the half width: radius 50 on a half width of 100 gives
    // 0.5. A profile without width gets 0, which avoids the division by zero.
    sweep.axisOffset = mSizeW2 != 0.0f ? mRadius / mSizeW2 : 0.0f;
    // Clockwise front faces need their normals turned round to match.
    sweep.normalSign = mFrontFace == GL_CW ? -1.0f : 1.0f;
    if (const FaceRecord* record = face(0))
        sweep.projection = record->projection;
    mMesh.sweep(sweep);
    mCanDraw = true;
}

bool ZTGLPathRevolve::takePlacedSweep()
{
    const float placed[3] = {mTimeParameters[kStartAngle], mTimeParameters[kRevolveAngle],
                             mTimeParameters[kVerticalStep]};
    float* fields[3] = {&mRevolveStartAngle, &mRevolveAngle, &mRevolveVerticalStep};
    bool changed = false;
    for (int i = 0; i < 3; ++i) {
        // The loop runs on after the first difference, because all three fields must hold the
        // placed values before CreateLists reads them.
        changed = changed || !(*fields[i] == placed[i]);
        *fields[i] = placed[i];
    }
    return changed;
}

void ZTGLPathRevolve::DrawFaces()
{
    if (!GetMapOnFromFace(0))
        return;
    if (takePlacedSweep())
        CreateLists();
    MakeTextureForFace(0);
    DrawFace(0);
}

void ZTGLPathRevolve::DrawSelectedFaces(const QList<int>& faces)
{
    // Face 0 is the only face, so a list with anything in it draws the whole mesh, whatever
    // numbers it holds.
    if (faces.isEmpty() || !GetMapOnFromFace(0))
        return;
    if (takePlacedSweep())
        CreateLists();
    DrawFace(0);
}

void ZTGLPathRevolve::DrawFace(int face)
{
    if (face != 0 || !mCanDraw || mMesh.stripCount() == 0)
        return;
    // Collected once, before the strips: only units whose slot has a texture and is switched on
    // receive coordinates, and they all receive the same ones.
    std::vector<int> units;
    if (const FaceRecord* record = this->face(0))
        for (int unit : record->mappedUnits)
            if (const TextureSlot* slot = this->slot(0, unit); slot && slot->texture && slot->on)
                units.push_back(unit);
    glShadeModel(GL_SMOOTH);
    glFrontFace(mFrontFace);
    const std::vector<float>& vertices = mMesh.vertices();
    const std::vector<float>& normals = mMesh.normals();
    const std::vector<float>& texCoords = mMesh.texCoords();
    const int count = mMesh.verticesPerStrip();
    for (int strip = 0; strip < mMesh.stripCount(); ++strip) {
        glBegin(GL_QUAD_STRIP);
        // Strips lie one after another in the arrays. With 10 vertices per strip, strip 2 covers
        // vertices 20 to 29; vertex 20 has its position and normal at float 60 and its texture
        // coordinates at float 40.
        for (int i = strip * count; i < (strip + 1) * count; ++i) {
            for (int unit : units)
                glMultiTexCoord2f(GL_TEXTURE0 + GLenum(unit), texCoords[size_t(i) * 2],
                                  texCoords[size_t(i) * 2 + 1]);
            glNormal3fv(&normals[size_t(i) * 3]);
            glVertex3fv(&vertices[size_t(i) * 3]);
        }
        glEnd();
    }
    // Puts back OpenGL's default winding, so that a clockwise object does not affect what is drawn
    // next.
    glFrontFace(GL_CCW);
}

// The box follows the profile's own height span, which is what the mesh shows: the half height is the
// profile's mean height, so -1 .. 1 would be taller than the mesh for a profile that does not start at 0.
void ZTGLPathRevolve::DrawBoundingBoxObjectList()
{
    // Widens the box by the same ratio as the sweep's axis offset: radius 50 on a half width of
    // 100 gives 1.5.
    const float rx = mSizeW2 != 0.0f ? 1.0f + mRadius / mSizeW2 : 1.0f;
    const float rz = mSizeD2 != 0.0f ? 1.0f + mRadius / mSizeD2 : 1.0f;
    const float half = mMesh.halfHeight();
    // For heights from 20 to 60 the half height is 40, so the box runs from -0.5 to 0.5.
    const float bottom = half != 0.0f ? (mMesh.minY() - half) / half : -1.0f;
    const float top = half != 0.0f ? (mMesh.maxY() - half) / half : 1.0f;
    glLineWidth(1.5f);
    for (float z : {rz, -rz}) {
        glBegin(GL_LINE_STRIP);
        glVertex3f(-rx, top, z);
        glVertex3f(-rx, bottom, z);
        glVertex3f(rx, bottom, z);
        glVertex3f(rx, top, z);
        glVertex3f(-rx, top, z);
        glEnd();
    }
    // Four edges along the depth join the two rectangles drawn above.
    glBegin(GL_LINES);
    for (float x : {-rx, rx})
        for (float y : {bottom, top}) {
            glVertex3f(x, y, rz);
            glVertex3f(x, y, -rz);
        }
    glEnd();
}
