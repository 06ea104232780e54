/*
 * Keeps a copy of one modelview matrix with its inverse, and projects points through whatever
 * matrices are current at the call. SaveCameraModelView has to run while the camera's matrix is
 * the current one; before the first save the inverse is the identity.
 */
#include "Objects/CameraModelView.h"

#include "Objects/VectorMath.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

struct SavedCameraModelView
{
    double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool inverseStale = false;
};

SavedCameraModelView& savedCamera()
{
    static SavedCameraModelView saved;
    return saved;
}

} // namespace

void SaveCameraModelView()
{
    SavedCameraModelView& saved = savedCamera();
    glGetDoublev(GL_MODELVIEW_MATRIX, saved.matrix);
    // The inversion waits for the first reader, so saves that nobody asks about cost none.
    saved.inverseStale = true;
}

const double* GetCameraModelViewInverse()
{
    SavedCameraModelView& saved = savedCamera();
    if (saved.inverseStale) {
        Mat4dInvert(saved.matrix, saved.inverse);
        saved.inverseStale = false;
    }
    return saved.inverse;
}

void ProjectToWindow(const float* p, double* out)
{
    GLint viewport[4];
    GLdouble modelview[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // out needs room for three doubles; y counts from the bottom of the window and the third is
    // the depth.
    gluProject(p[0], p[1], p[2], modelview, projection, viewport, &out[0], &out[1], &out[2]);
}
