/*
 * Keeps the record of what each texture unit was last set to, and clears it at the start of a
 * frame together with the OpenGL bindings it describes.
 */
#include "Objects/TextureUnitState.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

std::array<TextureUnitState, TextureSlot::kMaxTextureUnits> gTextureUnitStates;

int TextureUnitCount()
{
    return std::clamp(gMaxTextureUnits, 0, TextureSlot::kMaxTextureUnits);
}

void ResetTextureUnitsForFrame()
{
    for (int unit = 0; unit < TextureUnitCount(); ++unit) {
        // Cleared along with the bindings: a record that outlived them would let a face skip a
        // bind it needs.
        gTextureUnitStates[static_cast<size_t>(unit)] = TextureUnitState{};
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_RECTANGLE);
        // Coordinate generation is per context; every context that draws a frame gets the mode here.
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
    }
}
