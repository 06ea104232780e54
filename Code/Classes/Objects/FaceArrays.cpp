#include "Objects/FaceArrays.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

namespace {

struct FaceArraysInForce
{
    // Between the start and the end of one object's faces.
    bool shared = false;
    // Positions and normals switched on.
    bool on = false;
    // The units whose texture coordinates are switched on, one bit each.
    uint32_t coordinateUnits = 0;
    // The client unit last made active; -1 unknown.
    int clientUnit = -1;
};

FaceArraysInForce gFaceArraysInForce;

uint32_t faceArraysUnitBit(int unit)
{
    return unit >= 0 && unit < 32 ? uint32_t(1) << unit : 0;
}

void activateFaceArraysClientUnit(FaceArraysInForce& state, int unit)
{
    if (state.clientUnit == unit)
        return;
    glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    state.clientUnit = unit;
}

// Texture coordinates off on those of the given units that have them on.
void switchFaceCoordinatesOff(FaceArraysInForce& state, uint32_t units)
{
    for (int unit = 0; (state.coordinateUnits & units) != 0; ++unit) {
        const uint32_t bit = faceArraysUnitBit(unit);
        if ((state.coordinateUnits & units & bit) == 0)
            continue;
        activateFaceArraysClientUnit(state, unit);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        state.coordinateUnits &= ~bit;
    }
}

// Everything off and unbound, with the first client unit active, as code drawing after faces expects.
void switchFaceArraysOff(FaceArraysInForce& state)
{
    switchFaceCoordinatesOff(state, ~uint32_t(0));
    activateFaceArraysClientUnit(state, 0);
    if (state.on) {
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        state.on = false;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    state.clientUnit = -1;
}

} // namespace

void FaceArrays::beginObjectFaces()
{
    gFaceArraysInForce.shared = true;
}

void FaceArrays::endObjectFaces()
{
    FaceArraysInForce& state = gFaceArraysInForce;
    if (state.on)
        switchFaceArraysOff(state);
    state.shared = false;
}

void FaceArrays::bind(unsigned positions, unsigned normals, unsigned texCoords, unsigned indexes,
                      const std::vector<int>& textureUnits)
{
    FaceArraysInForce& state = gFaceArraysInForce;
    if (!state.on) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        state.on = true;
    }
    glBindBuffer(GL_ARRAY_BUFFER, positions);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, normals);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, texCoords);
    uint32_t wanted = 0;
    for (int unit : textureUnits) {
        const uint32_t bit = faceArraysUnitBit(unit);
        if (bit == 0)
            continue;
        wanted |= bit;
        activateFaceArraysClientUnit(state, unit);
        if ((state.coordinateUnits & bit) == 0)
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    }
    switchFaceCoordinatesOff(state, ~wanted);
    state.coordinateUnits = wanted;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexes);
}

void FaceArrays::finishFace()
{
    FaceArraysInForce& state = gFaceArraysInForce;
    if (!state.shared)
        switchFaceArraysOff(state);
}
