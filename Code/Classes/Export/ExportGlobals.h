#pragma once

// Program state of the export that the rest of the program reads (gIsExporting, gExportFrameCounter and
// gExportResampleFactor live with the frame state in Objects/AnimationGlobals.h). Written on the main thread
// only, by the export controller.

// Frame rate of the export being made, or last made.
extern float gFramesPerSecond;
// The export range in animation frames (60 per second), last inclusive.
extern int gExportFirstFrame;
extern int gExportLastFrame;
