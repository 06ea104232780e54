#pragma once

#include <QPointF>

// What a stage drag needs of the view under the mouse; the stage view fills it from its drawing
// state (viewport size, the camera record in use, the axis key held down).
struct StageDragView
{
    int viewportWidth = 0;
    int viewportHeight = 0;
    bool orthographic = false;
    // View camera index: 0 front, 1 back, 2 left, 3 right, 4 top, 5 bottom, 6 work, 7 default, 8 sprite camera.
    int viewCamera = 7;
    // 'x', 'y' or 'z' constrain the drag to that axis; any other byte (0xFF: none) does not.
    unsigned char pressedKey = 0xFF;
};

// The displacement that moves p under the window point (x, y). out is left unchanged when the point
// lies outside the viewport, and is the zero vector when the mouse ray never meets the drag plane.
// Reads the current OpenGL viewport, modelview and projection and leaves the depth test enabled.
void StageDragDelta(const StageDragView& view, const float* p, float x, float y, float* out);
// The same, with the mouse ray unprojected through the given viewport and matrices.
void StageDragDeltaWithMatrices(const StageDragView& view, const float* p, float x, float y, float* out,
                                const int* viewport, const double* modelview, const double* projection);
// StageDragDelta with the viewport and matrices a view was drawn with, kept by the caller (no OpenGL
// call): the perspective drag plane through p as StageDragDelta takes it.
void StageDragDeltaInView(const StageDragView& view, const float* p, float x, float y, float* out,
                          const int* viewport, const double* modelview, const double* projection);
// p becomes the displacement that moves it under the mouse location (x, y).
void StageDragPointAtMouse(const StageDragView& view, QPointF mouseLocation, float* p);
// Copies src into work, then work becomes the displacement.
void StageDragPointAtMouseCopy(const StageDragView& view, QPointF mouseLocation, const float* src, float* work);
