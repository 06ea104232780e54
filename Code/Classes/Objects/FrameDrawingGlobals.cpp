/*
 * Defines the shared drawing state with the values it has before any view sets it.
 */
#include "Objects/FrameDrawingGlobals.h"

#include <QtGui/qopengl.h>

int gViewportX = 0;
int gViewportY = 0;
int gViewportWidth = 0;
int gViewportHeight = 0;
int gCurrentCamera = 7;
CameraRecord* gCurrentCameras = nullptr;
int gDrawCameraIndex = 7;
int gActiveCameraObjectID = 0;
double gNearPlane = 0.1;
double gFarPlane = 500000.0;
double gViewportAspect = 1.0;
QSizeF gCurrDocStageSize(1024, 768);
int gMainStageViewHeight = 768;

// Negative because 0 already counts as a running face pick.
int gSubObjectPickName = -1;
QPointF gPickPoint;
std::optional<QRectF> gCropMarkerSelection;

bool gFullScreen = false;
bool g4Views = false;
unsigned gPolygonMode = GL_FILL;
unsigned char gPressedKey = 0xFF;

// Both start empty, and calling an empty std::function throws std::bad_function_call, so a caller
// must test them or run after they are set.
std::function<void()> gDrawGridOfCurrentView;
std::function<void()> gOtherStageViewsNeedLights;

float gFadeFactor = 1.0f;
float gVolumeFactor = 255.0f;
float gMasterVolume = 255.0f;
bool gShowAnchorPoint = false;
bool gShowSelectedSpriteOnly = false;
bool gShowCenterPoint = false;
bool gShowPathLinkPoint = true;
bool gLockPathControlPoints = true;
float gWireframeLineWidth = 0.5f;
