#pragma once

// The fixed-function state the 2D texts and counters draw in: straight-colour pictures in rectangle
// textures on unit 0, the fade in the alpha only, and the unit handed back afterwards.
namespace TextureRectangleDrawing {

// Sets unit 0 up for rectangle textures modulated by white at the frame's fade.
void begin();
// Hands unit 0 back with the blending the other faces expect; the next face sends its whole state.
void end();
// The outline of a box centred on the origin, for picking and wire frames.
void drawBoxQuad(float halfWidth, float halfHeight);

} // namespace TextureRectangleDrawing
