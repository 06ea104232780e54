/*
 * Defines the shared playback, export, picking and selection state, starting idle with nothing
 * selected.
 */
#include "Objects/AnimationGlobals.h"

int gPlayBackTime = 0;
bool gIsPlaying = false;
double gTicksPerSecond = 60.0;

bool gIsExporting = false;
int gExportFrameCounter = 0;
double gExportResampleFactor = 1.0;

int gPickName = -1;
std::vector<ZTSprite*> gPickSprites;
bool gAllowInteractivity = false;

ZTSprite* gSpritesSelectedSprite = nullptr;
