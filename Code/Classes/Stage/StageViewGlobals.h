#pragma once

#include <QPointF>

#include <array>
#include <functional>

class Dict;
class ZTGLManager;
class ZTGLView;
struct StageIcon;

// Program state of the stage views, the scene manager and the stage commands (the drawing state shared
// with scene objects is in Objects/FrameDrawingGlobals.h). Main thread only.

// The scene manager (one for the whole run) and the main stage view.
extern ZTGLManager* glManager;
extern ZTGLView* glView;
// The views of the layout: the main view first, then the three extra views of the four-view layout.
extern std::array<ZTGLView*, 4> gGLViews;
// The view that takes keyboard, menu and camera commands: the last view clicked, the main view otherwise.
extern ZTGLView* gWorkingView;
// The view whose context was made current last.
extern ZTGLView* gCurrentGLView;

// One window holding stage, timeline and inspector.
extern bool gStageWindowOneWindow;

// The stage clear colour (red, green, blue, alpha), one for all views.
extern std::array<float, 4> gBackColor;
// Multisampling wanted and in force, and its samples per pixel.
extern bool gAntialiasOn;
extern int gAntialiasSamples;
// A stage view could not multisample and draws without (gAntialiasOn is cleared): the settings shown follow.
extern std::function<void()> gAntialiasRefused;
// Each view shows the icon of its view camera.
extern bool gShowCameraIcon;
// The stage mouse tool: 0 arrow, 3 pen.
extern int gSelector;
// The pen tool's stage point (z is a depth that Option-drags change) and the last mouse y of such a drag.
extern float gStageMousePoint[3];
extern float gLastMouseY;
// The last mouse position in the main view, y up from the bottom-left, device pixels.
extern QPointF gMouseLocation;

// The preferences dictionary (PreferencesDict), set by the application at start-up; null until then.
extern Dict* gStagePreferences;
// Writes the preferences file at once; set by the preferences object of the application.
extern std::function<void()> gSaveStagePreferences;

// Renderer capabilities probed by the scene manager.
extern bool gHasTextureRange;
extern bool gHasClientStorage;
// Display lists of the selection boxes: a wire cube from -1 to 1 and a wire square.
extern unsigned gBoundingBoxList;
extern unsigned gBoundingBoxList2D;
// The icons of the nine view cameras (front .. sprite camera).
extern StageIcon gSelectorIcons[9];

// The renderer's largest multisample count, set by the OpenGL report at start-up.
extern int gMaxSamples;
