/*
 * Draws the icon of one view camera as a textured quad in pixel coordinates and remembers the
 * rectangle it covered. DrawSelectorIcon chooses the viewport, puts its own projection and
 * modelview matrices in place, stores mFrame, draws and pops the matrices again. IsClickOnIcon
 * tests against that stored mFrame, so its answer is only as recent as the last draw.
 */
#include "Stage/OVIconOnStage.h"

#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/StageIcon.h"
#include "Objects/ZTGLCamera.h"
#include "Stage/StageViewGlobals.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

struct Viewport
{
    int x, y, width, height;
};

// On the sprite-camera view with a camera sprite selected, the icon sits in that camera's own viewport.
Viewport iconViewport(int cameraIndex)
{
    // Index 8 alone may replace the stage viewport; without a selected sprite, or if its cast is
    // no ZTGLCamera, these values stand.
    Viewport viewport{gViewportX, gViewportY, gViewportWidth, gViewportHeight};
    if (cameraIndex != 8 || !gSpritesSelectedSprite)
        return viewport;
    if (auto* camera = dynamic_cast<ZTGLCamera*>(gSpritesSelectedSprite->gCastOfSprite()))
        camera->GetViewPortOyWiHe(&viewport.x, &viewport.y, &viewport.width, &viewport.height);
    return viewport;
}

// Rectangle textures are addressed in texels, not from 0 to 1, so the size serves for vertices and
// texture coordinates alike. Texture row 0 goes to y = height, the upper edge.
void drawFlippedQuad(float width, float height)
{
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, height);
    glTexCoord2f(0.0f, height);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(width, height);
    glVertex2f(width, 0.0f);
    glTexCoord2f(width, 0.0f);
    glVertex2f(width, height);
    glEnd();
}

} // namespace

void OVIconOnStage::DrawSelectorIcon(int cameraIndex)
{
    if (gSelectorIcons[0].texture == 0 || cameraIndex < 0 || cameraIndex > 8)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);

    const Viewport viewport = iconViewport(cameraIndex);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel and the viewport's offset is kept: with x = 200 the left edge is 200,
    // so mFrame holds view coordinates rather than viewport-relative ones.
    glOrtho(viewport.x, viewport.x + viewport.width, viewport.y, viewport.y + viewport.height, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushMatrix();
    glLoadIdentity();

    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_TEXTURE_RECTANGLE);
    const StageIcon& icon = gSelectorIcons[cameraIndex];
    mFrame = QRectF(viewport.x + kMarginX, viewport.y + kMarginY, icon.width, icon.height);
    glTranslatef(float(viewport.x) + kMarginX, float(viewport.y) + kMarginY, 0.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_RECTANGLE, icon.texture);
    drawFlippedQuad(float(icon.width), float(icon.height));

    glPolygonMode(GL_FRONT_AND_BACK, gPolygonMode);
    if (gPolygonMode == GL_LINE)
        glDisable(GL_TEXTURE_RECTANGLE);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glPopMatrix();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // Depth test and lighting are switched on whatever their state was before; culling stays off.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

bool OVIconOnStage::IsClickOnIcon(const QPointF& pointInWorkingView) const
{
    // Before the first draw mFrame is empty and contains() returns false.
    return gShowCameraIcon && mFrame.contains(pointInWorkingView);
}
