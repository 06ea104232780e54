#pragma once

#include "GLTestContext.h"

// A camera at values where the look-at or the perspective has no direction, no side or no opening must
// still show the scene: a large red square drawn through it fills the view (only the right half for a
// square on the positive x side when the lens turns the view over), neither flattened to a line, lost nor
// mirrored.
class RedSquareView
{
public:
    // Draws the square under the current projection and placement: in the plane y = 0 when `onFloor`, else
    // in z = 0; only its positive x half when `rightHalfOnly`.
    static void drawSquare(bool onFloor, bool rightHalfOnly);
    // Reads the frame and checks the four quarters' centres, naming the case on a failure.
    static void expectSquareSeen(GLTestContext& gl, bool rightHalfOnly, const char* caseName);
};
