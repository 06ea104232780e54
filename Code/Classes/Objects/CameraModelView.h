#pragma once

// The modelview of the view camera last placed, kept so that objects can turn view-space
// directions back into the scene. Needs a current OpenGL context.
void SaveCameraModelView();
// The inverse of the saved camera modelview, recomputed only after a new save.
const double* GetCameraModelViewInverse();
// Window coordinates of p through the current OpenGL viewport, modelview and projection.
void ProjectToWindow(const float* p, double* out);
