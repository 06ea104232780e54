#pragma once

// Colours of the selection outline (RGBA): one selected sprite, one of several selected sprites, and
// folders and charts. The scene manager sets gSelectionColor from the preferences at start-up.
extern float gSelectionColor[4];
extern float gMultiSelectionColor[4];
extern float gGroupSelectionColor[4];
