#pragma once

#include "Platform/PropertyList/Value.h"

class ZTGLView;

// The renderer makes a program for each combination of drawing state that a frame first meets (lit faces
// with or without an image, opaque or fading). The software renderer takes milliseconds for each, and they
// would fall on the first frame of the first document opened. A small scene of such faces, drawn unseen
// once the launch has shown its first frame, has them made while the user is still choosing a document.
class RendererWarmUp
{
public:
    // Draws the sprite tree of `sceneTree` (a root's dictionary with its "subItems") at frame 0 into the
    // buffer the view's next frame clears, then lets it go. The document's tree, its current frame, its
    // media and its undo steps stay as they were.
    static void drawUnseen(ZTGLView& view, const Dict& sceneTree);
};
