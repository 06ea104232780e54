/*
 * Copies the viewport and matrices out of the current OpenGL context, so that later projections
 * work from the copy and need no context of their own.
 */
#include "Stage/StaticLightIconView.h"

#include "Objects/VectorMath.h"

#include <GL/gl.h>

StaticLightIconView StaticLightIconView::fromCurrentContext()
{
    StaticLightIconView view;
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    return view;
}

bool StaticLightIconView::project(const float* p, double* window) const
{
    const double point[3] = {p[0], p[1], p[2]};
    return projectPoint(point, modelview, projection, viewport, window);
}
