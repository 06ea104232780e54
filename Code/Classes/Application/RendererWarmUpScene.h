#pragma once

#include "Platform/PropertyList/Value.h"

// The scene the stage draws unseen after launch so that the renderer has made its programs before the
// first document is opened (RendererWarmUp): new cubes, opaque and fading, with plain faces and with faces
// showing an image, which between them meet the drawing states that most documents' faces need.
class RendererWarmUpScene
{
public:
    static Dict tree();
};
