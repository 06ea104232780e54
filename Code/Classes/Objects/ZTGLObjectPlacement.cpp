/*
 * Works out an object's values for a frame and turns them into the OpenGL modelview matrix.
 * CalculatePositionAtSpriteTime must come before ApplyTransformation, which reads the parameters,
 * half sizes and linked point it leaves behind. For an object with followers the matrix is also
 * read back and freed of the camera, giving the point that linked sprites use. Bounding boxes and
 * screen projection work from matrices handed in or stored earlier.
 */
#include "Objects/ZTGLObject.h"

#include "Objects/AnimationGlobals.h"
#include "Objects/CameraModelView.h"
#include "Objects/TruncatedNumbers.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLGroup.h"

#include <QOpenGLContext>

#include <GL/gl.h>

#include <algorithm>

void ZTGLObject::PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame)
{
    CalculatePositionAtSpriteTime(tables, frame);
    PlaceObjectAtSpriteTime(tables, frame);
}

void ZTGLObject::CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame)
{
    // The same frame is not calculated twice; whoever changes what the result depends on has to
    // reset mSpriteTime.
    if (frame == mSpriteTime || !mCanDraw || !tables)
        return;
    mSpriteTime = frame;
    for (size_t i = 0; i < tables->size(); ++i) {
        const SpriteValueTable& table = (*tables)[i];
        // A parameter whose table is empty keeps its present value.
        if (!table.empty())
            mTimeParameters[i] = table.valueAtFrame(frame);
    }
    updateHalfSizes();
    // Follows the table loop because the link's offset is itself one of the parameters.
    mPositionLink.takeLinkedPoint(gPlayBackTime, truncatedInt(mTimeParameters[kLinkOffset]),
                                  positionLinkHeld());
    mHasTransformationMatrix = false;
    // Followers need the matrix before the object is drawn, so it is built on a pushed stack and
    // the caller's matrix is restored. ApplyTransformation stores mCurrModelMatrix before anchor
    // and size; the read here replaces it with the complete one.
    if (hasFollowers() && QOpenGLContext::currentContext()) {
        glPushMatrix();
        ApplyTransformation();
        glGetDoublev(GL_MODELVIEW_MATRIX, mCurrModelMatrix);
        mHasTransformationMatrix = true;
        glPopMatrix();
    }
}

void ZTGLObject::updateHalfSizes()
{
    mSizeW2 = mTimeParameters[kSizeX] / mSizeScaleFactor;
    mSizeH2 = mTimeParameters[kSizeY] / mSizeScaleFactor;
    mSizeD2 = mTimeParameters[kSizeZ] / mSizeScaleFactor;
}

void ZTGLObject::SetMakeBoundingBox(ZTGLGroup* folder)
{
    // The folder must stay valid while set, as MakeBoundingBox uses it; null turns that off.
    mBoundingBoxFolder = folder;
}

void ZTGLObject::MakeBoundingBox(const double* currentModelView)
{
    if (!mBoundingBoxFolder)
        return;
    Mat4dMultiply(mBoundingBoxModelViewMatrix, mBoundingBoxFolder->selectedGroupModelMatrix(),
                  currentModelView);
    // Corners of a cube from -1 to 1, so the object's size counts only if currentModelView already
    // includes its scale.
    static const float corners[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, -1}, {-1, 1, 1},
                                        {1, -1, -1},  {1, -1, 1},  {1, 1, -1},  {1, 1, 1}};
    for (const auto& corner : corners)
        mBoundingBoxFolder->CheckMinMaxPointWithModelViewMatrix(corner, mBoundingBoxModelViewMatrix);
}

// OpenGL applies the last call to a vertex first: size, anchor, rotation about Z, X, then Y,
// position, and finally the link.
void ZTGLObject::ApplyTransformation()
{
    const float* p = mTimeParameters.data();
    if (mPositionLink.sprite())
        mPositionLink.applyTransformation();
    glTranslatef(p[0], p[1], p[2]);
    // Moving to the rotation centre and back afterwards keeps that point fixed while the object
    // turns.
    glTranslatef(p[kRotationCentreX], p[kRotationCentreX + 1], p[kRotationCentreX + 2]);
    glRotatef(p[4], 0.0f, 1.0f, 0.0f);
    glRotatef(p[3], 1.0f, 0.0f, 0.0f);
    glRotatef(p[5], 0.0f, 0.0f, 1.0f);
    glTranslatef(-p[kRotationCentreX], -p[kRotationCentreX + 1], -p[kRotationCentreX + 2]);
    // Taken before anchor and size, so neither shifts or scales what followers receive.
    if (hasFollowers())
        CalculateABSMatrix();
    // Anchors are percentages: 50 moves nothing, while 0 with a size of 200 moves the object by
    // 100 and 100 by -100.
    glTranslatef((p[kAnchorX] - 50.0f) / -100.0f * p[kSizeX], (p[kAnchorX + 1] - 50.0f) / -100.0f * p[kSizeY],
                 (p[kAnchorX + 2] - 50.0f) / -100.0f * p[kSizeZ]);
    glScalef(mSizeW2, mSizeH2, mSizeD2);
}

void ZTGLObject::CalculateABSMatrix()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, mCurrModelMatrix);
    // Multiplying by the camera's inverse leaves the object's placement without the view; the
    // transformed origin is then its absolute position.
    Mat4dMultiply(mObjectMatrix, GetCameraModelViewInverse(), mCurrModelMatrix);
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    Mat4dTransformPoint(mObjectMatrix, origin, mAbsolutePoint);
}

void ZTGLObject::GetRotationMatrix(double* matrix) const
{
    // Translation is included, and ApplyTransformation renews this matrix only while the object
    // has followers.
    Mat4dCopy(matrix, mObjectMatrix);
}

// Call while the object's matrices are current in OpenGL; Point3DToScreen2D uses this stored copy,
// not the state at its own call.
void ZTGLObject::GetMatrices()
{
    if (!mScreenMatrices)
        mScreenMatrices = std::make_unique<ScreenMatrices>();
    glGetIntegerv(GL_VIEWPORT, mScreenMatrices->viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, mScreenMatrices->modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, mScreenMatrices->projection);
}

const ZTGLObject::ScreenMatrices& ZTGLObject::screenMatrices() const
{
    // Stands in until GetMatrices has run, so callers always get a valid reference.
    static const ScreenMatrices none;
    return mScreenMatrices ? *mScreenMatrices : none;
}

void ZTGLObject::Point3DToScreen2D(const float* point, double* window) const
{
    const double p[3] = {point[0], point[1], point[2]};
    const ScreenMatrices& matrices = screenMatrices();
    projectPoint(p, matrices.modelView, matrices.projection, matrices.viewport, window);
}
