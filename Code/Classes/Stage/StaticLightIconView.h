#pragma once

// What the static-light overlay keeps of a stage view each time it draws there: the viewport and the two
// matrices the icons were projected with. Hit tests and icon drags use the ones of the view under the
// mouse, so they never switch OpenGL contexts while a frame may be drawing.
struct StaticLightIconView
{
    int viewport[4] = {0, 0, 0, 0};
    double modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // The viewport and matrices of the current OpenGL context.
    static StaticLightIconView fromCurrentContext();
    // The window point of p (x, y, depth); false when it cannot be projected.
    bool project(const float* p, double* window) const;
};
