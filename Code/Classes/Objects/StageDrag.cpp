#include "Objects/StageDrag.h"

#include "Objects/VectorMath.h"

#include <GL/gl.h>

#include <cmath>

namespace {

enum Axis
{
    X = 0,
    Y = 1,
    Z = 2
};

bool isSideView(int camera)
{
    return camera == 2 || camera == 3;
}

bool isTopOrBottomView(int camera)
{
    return camera == 4 || camera == 5;
}

bool isFrontOrBackView(int camera)
{
    return camera == 0 || camera == 1;
}

// The axis the held key constrains the drag to, or -1.
int constrainedAxis(const StageDragView& view)
{
    switch (view.pressedKey) {
    case 'x':
        return X;
    case 'y':
        return Y;
    case 'z':
        return Z;
    default:
        return -1;
    }
}

bool insideViewport(const StageDragView& view, float x, float y)
{
    return x >= 0 && x <= view.viewportWidth && y >= 0 && y <= view.viewportHeight;
}

// A perspective drag happens in a plane through p; the modelview is moved there first. The plane
// keeps the constrained axis free, or faces the view camera when no axis is held.
void dragPlaneOffset(const StageDragView& view, const float* p, double* offset)
{
    for (int i = 0; i < 3; ++i)
        offset[i] = p[i];
    const int axis = constrainedAxis(view);
    if (axis >= 0) {
        offset[axis] = 0.0;
        return;
    }
    const int kept = isSideView(view.viewCamera) ? X : isTopOrBottomView(view.viewCamera) ? Y : Z;
    for (int i = 0; i < 3; ++i) {
        if (i != kept)
            offset[i] = 0.0;
    }
}

// Where the ray near + s * direction meets the plane of `across` = 0, along `axis`.
double rayPlaneCoordinate(const double* near, const double* direction, int axis, int across)
{
    return near[axis] - near[across] * (direction[axis] / direction[across]);
}

// Where the ray meets the drag plane along `axis`; stage positions move in whole units, so the coordinate
// is truncated (std::trunc keeps huge values out of integer conversion).
void setCrossing(double* q, const double* near, const double* direction, int axis, int across)
{
    q[axis] = std::trunc(rayPlaneCoordinate(near, direction, axis, across));
}

// Only the coordinates the drag computes change; the others keep p's value, fraction included.
void perspectiveDrag(const StageDragView& view, const double* near, const double* direction, double* q)
{
    const int axis = constrainedAxis(view);
    if (axis == X || axis == Y) {
        setCrossing(q, near, direction, axis, Z);
    } else if (axis == Z) {
        setCrossing(q, near, direction, Z, Y);
    } else if (isSideView(view.viewCamera)) {
        setCrossing(q, near, direction, Y, X);
        setCrossing(q, near, direction, Z, X);
    } else if (isTopOrBottomView(view.viewCamera)) {
        setCrossing(q, near, direction, X, Y);
        setCrossing(q, near, direction, Z, Y);
    } else {
        setCrossing(q, near, direction, X, Z);
        setCrossing(q, near, direction, Y, Z);
    }
}

void orthographicDrag(const StageDragView& view, const double* far, const double* direction, double* q)
{
    float unit[3] = {float(direction[X]), float(direction[Y]), float(direction[Z])};
    Vec3Normalize(unit);
    double scale[3];
    for (int i = 0; i < 3; ++i)
        scale[i] = 1.0 - unit[i];
    const int axis = constrainedAxis(view);
    if (axis >= 0) {
        q[axis] = std::trunc(far[axis] * scale[axis]);
        return;
    }
    for (int i = 0; i < 3; ++i)
        q[i] = far[i] * scale[i];
}

bool allFinite(const double* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// The point under the mouse in the drag plane, or false when the mouse ray never meets the plane
// (parallel to it, or matrices that cannot be inverted).
bool draggedPoint(const StageDragView& view, const float* p, float x, float y, const int* viewport,
                  const double* modelview, const double* projection, double* q)
{
    const double nearWindow[3] = {x, y, 0.0};
    const double farWindow[3] = {x, y, 1.0};
    double near[3];
    double far[3];
    if (!unprojectPoint(nearWindow, modelview, projection, viewport, near) ||
        !unprojectPoint(farWindow, modelview, projection, viewport, far))
        return false;
    const double direction[3] = {near[X] - far[X], near[Y] - far[Y], near[Z] - far[Z]};
    for (int i = 0; i < 3; ++i)
        q[i] = p[i];
    if (view.orthographic)
        orthographicDrag(view, far, direction, q);
    else
        perspectiveDrag(view, near, direction, q);
    if (isSideView(view.viewCamera))
        q[X] = p[X];
    else if (isTopOrBottomView(view.viewCamera))
        q[Y] = p[Y];
    else if (isFrontOrBackView(view.viewCamera))
        q[Z] = p[Z];
    return allFinite(q);
}

void dragDisplacement(const StageDragView& view, const float* p, float x, float y, float* out,
                      const int* viewport, const double* modelview, const double* projection)
{
    double q[3];
    if (!draggedPoint(view, p, x, y, viewport, modelview, projection, q)) {
        out[X] = out[Y] = out[Z] = 0.0f;
        return;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = static_cast<float>(q[i] - p[i]);
}

void translatedModelView(const double* modelview, const double* offset, double* translated)
{
    double translation[16];
    Mat4dIdentity(translation);
    for (int i = 0; i < 3; ++i)
        translation[12 + i] = offset[i];
    Mat4dMultiply(translated, modelview, translation);
}

} // namespace

void StageDragDeltaWithMatrices(const StageDragView& view, const float* p, float x, float y, float* out,
                                const int* viewport, const double* modelview, const double* projection)
{
    if (!insideViewport(view, x, y))
        return;
    dragDisplacement(view, p, x, y, out, viewport, modelview, projection);
}

void StageDragDelta(const StageDragView& view, const float* p, float x, float y, float* out)
{
    if (!insideViewport(view, x, y))
        return;
    glEnable(GL_DEPTH_TEST);
    GLint viewport[4];
    GLdouble modelview[16];
    GLdouble projection[16];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    StageDragDeltaInView(view, p, x, y, out, viewport, modelview, projection);
}

void StageDragDeltaInView(const StageDragView& view, const float* p, float x, float y, float* out,
                          const int* viewport, const double* modelview, const double* projection)
{
    if (!insideViewport(view, x, y))
        return;
    if (view.orthographic) {
        dragDisplacement(view, p, x, y, out, viewport, modelview, projection);
        return;
    }
    double offset[3];
    double translated[16];
    dragPlaneOffset(view, p, offset);
    translatedModelView(modelview, offset, translated);
    dragDisplacement(view, p, x, y, out, viewport, translated, projection);
}

void StageDragPointAtMouse(const StageDragView& view, QPointF mouseLocation, float* p)
{
    const float given[3] = {p[X], p[Y], p[Z]};
    // Outside the viewport nothing moves: the point must not be mistaken for a displacement.
    float displacement[3] = {0.0f, 0.0f, 0.0f};
    StageDragDelta(view, given, float(mouseLocation.x()), float(mouseLocation.y()), displacement);
    Vec3Copy(p, displacement);
}

void StageDragPointAtMouseCopy(const StageDragView& view, QPointF mouseLocation, const float* src,
                               float* work)
{
    Vec3Copy(work, src);
    StageDragPointAtMouse(view, mouseLocation, work);
}
