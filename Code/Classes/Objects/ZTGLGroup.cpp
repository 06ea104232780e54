/*
 * Relays render settings to a folder's children and gathers a box around its contents while it is
 * selected. Selecting the folder registers it with the objects below it as the collector of their
 * extents. In a frame DrawFaces must come first, since it empties the box and stores the modelview
 * with its inverse. The contents then widen the box point by point, and DrawBoundingBox draws the
 * result under the stored modelview.
 */
#include "Objects/ZTGLGroup.h"

#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/VectorMath.h"

#include <GL/gl.h>

#include <algorithm>

namespace {
constexpr int kGeneralParameterCount = 17;
}

ZTGLGroup::ZTGLGroup()
{
    Mat4dIdentity(mSelectedGroupModelMatrix);
    resetBox();
}

ZTGLGroup::~ZTGLGroup()
{
    mCanDraw = false;
}

bool ZTGLGroup::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    Dict groupDict = castDict;
    groupDict.set("mTotSurfaces", 0);
    mTotSurfaces = 0;
    if (!ZTGLObject::initWithSpriteCastDict(sprite, groupDict))
        return false;
    mSizeScaleFactor = 100.0f;
    updateHalfSizes();
    return true;
}

Dict ZTGLGroup::GetCastDict() const
{
    Dict dict = ZTGLObject::GetCastDict();
    dict.set("className", "ZTGLGroup");
    return dict;
}

void ZTGLGroup::GetCastParameterFlags(CastParameterFlags& flags)
{
    flags.fill(0);
    std::fill(flags.begin(), flags.begin() + kGeneralParameterCount, 1);
    flags[kLinkOffset] = 1;
}

bool ZTGLGroup::AcceptsValuesOnPos(int indexOrTag) const
{
    return indexOrTag < kGeneralParameterCount;
}

// Visits the direct children, but the setters are virtual: a child that is itself a group runs its
// own override and hands the setting one level further down. Null sprites and sprites without an
// object are skipped.
template <class Setting> void ZTGLGroup::passToChildren(Setting setting)
{
    if (!mSprite)
        return;
    for (ObjectSprite* child : mSprite->childSprites())
        if (ZTGLObject* object = child ? child->castObject() : nullptr)
            setting(*object);
}

void ZTGLGroup::SetReceiveLights(bool receive)
{
    passToChildren([receive](ZTGLObject& object) { object.SetReceiveLights(receive); });
}

void ZTGLGroup::SetDepth(bool depth)
{
    passToChildren([depth](ZTGLObject& object) { object.SetDepth(depth); });
}

void ZTGLGroup::SetShowInternalFaces(bool show)
{
    passToChildren([show](ZTGLObject& object) { object.SetShowInternalFaces(show); });
}

void ZTGLGroup::SetSelected(bool selected)
{
    ZTGLObject::SetSelected(selected);
    SetMakeBoundingBox(selected);
}

void ZTGLGroup::SetSelectedMulti(bool selectedMulti)
{
    ZTGLObject::SetSelectedMulti(selectedMulti);
    SetMakeBoundingBox(selectedMulti);
}

// The box is emptied on switching on and off alike, so extents of an earlier selection don't
// survive. Unlike passToChildren this walks the descendants itself, because a nested group's
// MakeBoundingBox does nothing and its contents must report here directly.
void ZTGLGroup::SetMakeBoundingBox(bool collect)
{
    resetBox();
    if (mSprite)
        for (ObjectSprite* descendant : mSprite->descendantSprites())
            if (ZTGLObject* object = descendant ? descendant->castObject() : nullptr)
                object->SetMakeBoundingBox(collect ? this : nullptr);
    mBoundingBoxFolder = nullptr;
}

// Inverted limits let the first point set both ends without a special case: a point at x = 3 gives
// min(1e6, 3) = 3 and max(-1e6, 3) = 3.
void ZTGLGroup::resetBox()
{
    std::fill(mSelectedGroupBoxMin, mSelectedGroupBoxMin + 3, kEmptyBoxExtent);
    std::fill(mSelectedGroupBoxMax, mSelectedGroupBoxMax + 3, -kEmptyBoxExtent);
}

void ZTGLGroup::BeginBoundingBoxWithModelView(const double* folderModelView)
{
    if (!mSelected && !mSelectedMulti)
        return;
    resetBox();
    Mat4dCopy(mBoundingBoxModelViewMatrix, folderModelView);
    // A zero result from the inversion stops collecting and drawing until a later frame supplies a
    // matrix that can be inverted.
    mHasInvertibleModelView = Mat4dInvert(mBoundingBoxModelViewMatrix, mSelectedGroupModelMatrix) != 0;
}

void ZTGLGroup::DrawFaces()
{
    if (!mSelected && !mSelectedMulti)
        return;
    double modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    BeginBoundingBoxWithModelView(modelView);
}

// The matrix has to lead into the folder's coordinates, because the box is later drawn under the
// folder's modelview.
void ZTGLGroup::CheckMinMaxPointWithModelViewMatrix(const float* point, const double* matrix)
{
    if (!mHasInvertibleModelView)
        return;
    float placed[3];
    Mat4dTransformPoint(matrix, point, placed);
    SetMinMaxSelectedGroup(placed);
}

void ZTGLGroup::SetMinMaxSelectedGroup(const float* point)
{
    for (int axis = 0; axis < 3; ++axis) {
        mSelectedGroupBoxMin[axis] = std::min(mSelectedGroupBoxMin[axis], point[axis]);
        mSelectedGroupBoxMax[axis] = std::max(mSelectedGroupBoxMax[axis], point[axis]);
    }
}

bool ZTGLGroup::hasBoundingBox() const
{
    if (!mHasInvertibleModelView)
        return false;
    // One axis with min above max is enough to call the box empty. Equal limits pass, so flat
    // contents still get a box.
    for (int axis = 0; axis < 3; ++axis)
        if (mSelectedGroupBoxMin[axis] > mSelectedGroupBoxMax[axis])
            return false;
    return true;
}

void ZTGLGroup::DrawBoundingBox() const
{
    if (!hasBoundingBox())
        return;
    const float* lo = mSelectedGroupBoxMin;
    const float* hi = mSelectedGroupBoxMax;
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glLineWidth(1.5f);
    glColor4fv(mStrokeColor);
    glPushMatrix();
    // Replaces the current matrix instead of multiplying it, since the stored one already holds
    // the whole modelview from the start of the folder's drawing.
    glLoadMatrixd(mBoundingBoxModelViewMatrix);
    for (float z : {hi[2], lo[2]}) {
        glBegin(GL_LINE_STRIP);
        glVertex3f(lo[0], hi[1], z);
        glVertex3f(lo[0], lo[1], z);
        glVertex3f(hi[0], lo[1], z);
        glVertex3f(hi[0], hi[1], z);
        glVertex3f(lo[0], hi[1], z);
        glEnd();
    }
    glBegin(GL_LINES);
    const float edges[4][2] = {{lo[0], hi[1]}, {lo[0], lo[1]}, {hi[0], hi[1]}, {hi[0], lo[1]}};
    for (const auto& edge : edges) {
        glVertex3f(edge[0], edge[1], hi[2]);
        glVertex3f(edge[0], edge[1], lo[2]);
    }
    glEnd();
    glPopMatrix();

    const float* p = mTimeParameters.data();
    const ObjectServices& services = ObjectServices::current();
    if (services.showAnchorPoint()) {
        glDisable(GL_DEPTH_TEST);
        glPointSize(8.0f);
        glColor4f(0.0f, 0.6f, 1.0f, 1.0f);
        glBegin(GL_POINTS);
        glVertex3f((p[12] - 50.0f) / 50.0f * (hi[0] - lo[0]) * 0.5f, (p[13] - 50.0f) / 50.0f * mSizeH2,
                   (p[14] - 50.0f) / 50.0f * mSizeD2);
        glEnd();
    }
    if (services.showCenterPoint()) {
        glDisable(GL_DEPTH_TEST);
        glPointSize(8.0f);
        glColor4f(1.0f, 0.6f, 0.0f, 1.0f);
        glBegin(GL_POINTS);
        // A value of 50 adds no offset, 100 adds the full half size and 0 subtracts it: p[12] = 75
        // gives 25 / 50 = 0.5 times mSizeW2. The stored matrix is already popped, so the point
        // lies in the caller's modelview.
        glVertex3f(p[9] + (p[12] - 50.0f) / 50.0f * mSizeW2, p[10] + (p[13] - 50.0f) / 50.0f * mSizeH2,
                   p[11] + (p[14] - 50.0f) / 50.0f * mSizeD2);
        glEnd();
    }
    glEnable(GL_LIGHTING);
}
