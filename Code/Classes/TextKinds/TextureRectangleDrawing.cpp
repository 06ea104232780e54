#include "TextKinds/TextureRectangleDrawing.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Objects/TextureUnitState.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace TextureRectangleDrawing {

void begin()
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_RECTANGLE);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    // The pictures hold straight colour: the fade goes into the alpha only.
    glColor4f(1.0f, 1.0f, 1.0f, gFadeFactor);
}

void end()
{
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glDisable(GL_TEXTURE_RECTANGLE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
    // The unit was set here without the cache: the next face sends its whole state.
    gTextureUnitStates[0] = TextureUnitState{};
}

void drawBoxQuad(float halfWidth, float halfHeight)
{
    glBegin(GL_QUADS);
    glVertex3f(-halfWidth, -halfHeight, 0.0f);
    glVertex3f(halfWidth, -halfHeight, 0.0f);
    glVertex3f(halfWidth, halfHeight, 0.0f);
    glVertex3f(-halfWidth, halfHeight, 0.0f);
    glEnd();
}

} // namespace TextureRectangleDrawing
