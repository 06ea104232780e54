#include "Objects/FaceBlending.h"

#include "Objects/FaceRecord.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaTexture.h"
#include "Objects/TextureUnitState.h"

#include <GL/gl.h>

namespace {

// Only faces turn blending off, and they always turn it back on before anything else draws.
bool gFaceBlendingIsOff = false;

} // namespace

bool FaceBlending::coversWhatIsBehind(const FaceRecord& record, float alphaSent, int unitsSet)
{
    // Lines are smoothed into their background, and with lighting the alpha is the material's diffuse one.
    if (gPolygonMode != GL_FILL || alphaSent != 1.0f || record.diffuse.a != 1.0f)
        return false;
    for (int unit = 0; unit < TextureUnitCount(); ++unit) {
        if (unit >= unitsSet) {
            if (gTextureUnitStates[static_cast<size_t>(unit)].target != -1)
                return false;
            continue;
        }
        const TextureSlot& slot = record.slots[unit];
        if (!slot.texture || !slot.on)
            continue;
        if (!slot.texture->isOpaque() || !environmentKeepsOpaque(slot.environment))
            return false;
    }
    return true;
}

// Turning blending off is always sent: the flag is the process's, not the context's, and a context made
// since it was set (or a caller that enabled blending itself) may have blending on. Turning it back on is
// sent only after a face turned it off, so a drawing that runs with blending off keeps it off.
void FaceBlending::applyForFace(bool coversWhatIsBehind)
{
    if (coversWhatIsBehind) {
        glDisable(GL_BLEND);
        gFaceBlendingIsOff = true;
    } else if (gFaceBlendingIsOff) {
        glEnable(GL_BLEND);
        gFaceBlendingIsOff = false;
    }
}

void FaceBlending::restore()
{
    applyForFace(false);
}

// The faces' combine mode interpolates colour only (ZTGLObject::applyEnvironment); its alpha is left to the
// default combination, the texture's alpha times the previous unit's.
bool FaceBlending::environmentKeepsOpaque(int environment)
{
    return environment == GL_MODULATE || environment == GL_REPLACE || environment == GL_DECAL ||
           environment == GL_COMBINE;
}
