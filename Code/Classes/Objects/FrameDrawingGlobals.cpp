#include "Objects/FrameDrawingGlobals.h"

float gFadeFactor = 1.0f;
float gVolumeFactor = 255.0f;
float gMasterVolume = 255.0f;
