/*
 * Defines the shared playback variables with the values they hold until a document, script, ruler
 * or input handler changes them.
 */
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"

int gPendingPlayBackTime = -1;
int gEndTime = 800;
bool gPlayInLoop = false;
int gSpriteRulerUnits = -1;
float gPlaybackVisibleMinX = 0.0f;
float gPlaybackVisibleMaxX = 0.0f;

unsigned char gScriptKeyCharacter = 0;
int gScriptKeyCode = 0;
bool gPlaybackMouseDown = false;
ZTSprite* gClickedSprite = nullptr;
