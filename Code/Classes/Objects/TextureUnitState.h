#pragma once

#include "Objects/TextureSlot.h"

#include <array>

// What a texture unit of the current context was last set to by face texturing, so that a face changes
// only the OpenGL state that differs from the previous face's. A state made anew knows nothing: the next
// face sends all of it.
struct TextureUnitState
{
    // No real scale equals it, so a unit whose scale is this sends its whole texture matrix again.
    static constexpr float kUnknownScale = -1000000.0f;

    // GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE enabled on the unit, -1 none.
    int target = -1;
    // The texture bound to that target; 0 unknown.
    unsigned texture = 0;
    // 1 while sphere-map coordinate generation is on.
    int projection = -1;
    int wrap = -1;
    int environment = -1;
    // The constant colour of the environment, once sent.
    bool environmentColorKnown = false;
    float environmentColor[4] = {};
    // The texture matrix in force.
    float scale[2] = {kUnknownScale, kUnknownScale};
    float offset[2] = {-1.0f, -1.0f};
    float angle = -1.0f;
};

// One state per texture unit; units at and above gMaxTextureUnits are never used.
extern std::array<TextureUnitState, TextureSlot::kMaxTextureUnits> gTextureUnitStates;

// The units used by faces: gMaxTextureUnits within the states there are.
int TextureUnitCount();
// Start of a frame: forgets what the units hold and unbinds and disables both texture targets on every
// unit, with sphere-map generation as the mode of projection 1. Needs a current context.
void ResetTextureUnitsForFrame();
