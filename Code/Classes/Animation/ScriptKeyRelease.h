#pragma once

// The Qt key of the key released on the stage during playback (0 for none and for the space bar), set beside
// gScriptKeyCharacter and cleared with it, so that scripts tell named keys (Escape, keypad Enter, the arrows)
// from characters.
extern int gScriptKeyCode;
