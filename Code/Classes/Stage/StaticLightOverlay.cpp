/*
 * Draws the overlay in two passes: first the line and cone in scene space under the camera's
 * matrices, then the icons as flat quads in window pixels. Both passes rely on the state that
 * prepareState sets. Icon rectangles come from projecting the light's points through a
 * StaticLightIconView, and the same functions serve callers that test the mouse against them.
 */
#include "Stage/StaticLightOverlay.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Objects/StageIcon.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLLight.h"
#include "Objects/ZTStaticLights.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

const StageIcon& lightIcon(int kind)
{
    // A kind outside 0 to 2 falls back to the nearest icon instead of reading past the table.
    return gLightStageIcons[std::clamp(kind, 0, 2)];
}

const StageIcon& targetIcon()
{
    return gCameraStageIcons[1];
}

bool hasTarget(int kind)
{
    return kind == ZTStaticLights::kSun || kind == ZTStaticLights::kSpot;
}

QRectF centredRect(const float* p, const StageIcon& icon, const StaticLightIconView& view)
{
    double window[3];
    if (!view.project(p, window))
        return {};
    // A 32 pixel wide icon on window x 100 spans 84 to 116.
    return QRectF(window[0] - icon.width / 2.0, window[1] - icon.height / 2.0, icon.width, icon.height);
}

// Window coordinates run upwards; the icon textures are laid out as the light objects draw them.
void drawIconQuad(const StageIcon& icon, const QRectF& rect)
{
    // A point that could not be projected arrives as an empty rectangle and draws nothing.
    if (rect.isEmpty())
        return;
    const double low = rect.y();
    const double high = rect.y() + rect.height();
    glBindTexture(GL_TEXTURE_RECTANGLE, icon.texture);
    glBegin(GL_QUADS);
    // The lower edge takes icon.t and the upper edge 0, because window y runs up while the
    // texture's rows run down.
    glTexCoord2f(0, icon.t), glVertex3d(rect.left(), low, 0);
    glTexCoord2f(icon.s, icon.t), glVertex3d(rect.right(), low, 0);
    glTexCoord2f(icon.s, 0), glVertex3d(rect.right(), high, 0);
    glTexCoord2f(0, 0), glVertex3d(rect.left(), high, 0);
    glEnd();
}

void prepareState()
{
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_RECTANGLE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    // Without the depth test, scene objects in front cannot hide the overlay.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void restoreState()
{
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glDisable(GL_TEXTURE_RECTANGLE);
    // The quads needed filled polygons; the scene goes back to its current polygon mode.
    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    glEnable(GL_LIGHTING);
}

} // namespace

QRectF StaticLightOverlay::sourceIconRect(const float* position, int kind, const StaticLightIconView& view)
{
    return centredRect(position, lightIcon(kind), view);
}

QRectF StaticLightOverlay::targetIconRect(const float* target, const StaticLightIconView& view)
{
    return centredRect(target, targetIcon(), view);
}

void StaticLightOverlay::draw(const float* position, const float* target, int kind, float recordSpotAngle)
{
    prepareState();
    // Must come before the icons, which are painted over the line's ends.
    drawLineAndCone(position, target, kind, recordSpotAngle);
    drawIcons(position, target, kind);
    restoreState();
}

void StaticLightOverlay::drawLineAndCone(const float* position, const float* target, int kind,
                                         float recordSpotAngle)
{
    if (!hasTarget(kind))
        return;
    // With texturing on, the bound texture would tint the yellow line. It is enabled again at the
    // end for the icons.
    glDisable(GL_TEXTURE_RECTANGLE);
    glLineWidth(1.0f);
    glColor4f(1, 1, 0, 1);
    glBegin(GL_LINES);
    glVertex3fv(position);
    glVertex3fv(target);
    glEnd();
    // An opening of 90 degrees or more about the axis has no finite cone to draw.
    const float radius = ZTGLLight::coneRadius(Vec3Distance(position, target), recordSpotAngle);
    if (kind == ZTStaticLights::kSpot && radius > 0.0f) {
        glMatrixMode(GL_MODELVIEW);
        ZTGLLight::DrawSpotCone(position, target, radius);
    }
    glEnable(GL_TEXTURE_RECTANGLE);
}

void StaticLightOverlay::drawIcons(const float* position, const float* target, int kind)
{
    // Taken before the matrices are replaced below, since the points must be projected with the
    // camera's.
    const StaticLightIconView view = StaticLightIconView::fromCurrentContext();
    const QRectF sourceRect = sourceIconRect(position, kind, view);
    const QRectF targetRect = targetIconRect(target, view);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit equals one pixel and the origin matches the viewport's, so the window rectangles
    // can be used as vertices directly.
    glOrtho(gViewportX, gViewportX + gViewportWidth, gViewportY, gViewportY + gViewportHeight, -100000,
            100000);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glNormal3f(0, 0, 1);
    // White leaves the icon colours unchanged under GL_MODULATE.
    glColor4f(1, 1, 1, 1);
    drawIconQuad(lightIcon(kind), sourceRect);
    if (hasTarget(kind))
        drawIconQuad(targetIcon(), targetRect);
    // Each stack is popped in its own mode, which gives the camera's matrices back and ends in
    // modelview mode.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
