/*
 * Gives the shared stage state its storage and start values. Views, manager and preferences start
 * null and the callbacks empty, until other code assigns them.
 */
#include "Stage/StageViewGlobals.h"

#include "Objects/StageIcon.h"

ZTGLManager* glManager = nullptr;
ZTGLView* glView = nullptr;
std::array<ZTGLView*, 4> gGLViews{};
ZTGLView* gWorkingView = nullptr;
ZTGLView* gCurrentGLView = nullptr;

bool gStageWindowOneWindow = false;

std::array<float, 4> gBackColor{0.0f, 0.0f, 0.0f, 1.0f};
bool gAntialiasOn = true;
int gAntialiasSamples = 2;
// Calling an empty std::function throws std::bad_function_call, so it must be tested before the
// call.
std::function<void()> gAntialiasRefused;
bool gShowCameraIcon = true;
int gSelector = 0;
float gStageMousePoint[3] = {0.0f, 0.0f, 0.0f};
float gLastMouseY = 0.0f;
QPointF gMouseLocation;

Dict* gStagePreferences = nullptr;
std::function<void()> gSaveStagePreferences;

bool gHasTextureRange = false;
bool gHasClientStorage = false;
unsigned gBoundingBoxList = 0;
unsigned gBoundingBoxList2D = 0;
StageIcon gSelectorIcons[9];
int gMaxSamples = 0;
