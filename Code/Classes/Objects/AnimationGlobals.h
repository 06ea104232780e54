#pragma once

#include <vector>

class ZTSprite;

// Program state that sprites read while frames are drawn. Owned by the clock, the export, the stage's
// picking pass and the timeline's selection, which set it; kept here so that the model needs none of them.

// The clock.
extern int gPlayBackTime; // the current frame
extern bool gIsPlaying;
extern double gTicksPerSecond; // frames per second of the animation, 60

// The export (while gIsExporting, media are stepped to the exported frame instead of playing).
extern bool gIsExporting;
extern int gExportFrameCounter;
extern double gExportResampleFactor;

// The picking pass: the next selection name (-1 when no pass runs) and the sprites named so far.
extern int gPickName;
extern std::vector<ZTSprite*> gPickSprites;
// Whether the document lets locked sprites take clicks while the animation plays.
extern bool gAllowInteractivity;

// The timeline's selected sprite, none for no selection.
extern ZTSprite* gSpritesSelectedSprite;
