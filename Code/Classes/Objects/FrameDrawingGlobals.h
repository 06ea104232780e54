#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>

struct CameraRecord;

// The drawing state of the stage view being drawn, set by that view before each frame so that scene
// objects (cameras, lights, icons) never need the view itself. Views are drawn one after the other, so
// these always describe the view being drawn.

extern int gViewportX;
extern int gViewportY;
extern int gViewportWidth;
extern int gViewportHeight;
// The view camera index of the view (8: the view looks through the animation's camera sprites).
extern int gCurrentCamera;
// The nine camera records of the view, or null while no view is drawing.
extern CameraRecord* gCurrentCameras;
// The record used for the frame being drawn.
extern int gDrawCameraIndex;
// The number of the camera object that set the view in this frame, 0 for none.
extern int gActiveCameraObjectID;
extern double gNearPlane;
extern double gFarPlane;
// Width / height of the viewport being drawn.
extern double gViewportAspect;
// The document's stage size in pixels.
extern QSizeF gCurrDocStageSize;
// The height of the main stage view, the scale of camera pans.
extern int gMainStageViewHeight;

// Picking: 0 or more while a face pick runs (gPickName, the object pick, is the animation's).
extern int gSubObjectPickName;
extern QPointF gPickPoint;
// The rubber band's rectangle while one is being dragged.
extern std::optional<QRectF> gCropMarkerSelection;

extern bool gFullScreen;
extern bool g4Views;
// GL_FILL or GL_LINE in the view being drawn.
extern unsigned gPolygonMode;
// The key held on the stage ('x', 'y', 'z' limit drags to an axis), 0xFF for none.
extern unsigned char gPressedKey;

// Set by the stage view: draws its grid under the current look-at.
extern std::function<void()> gDrawGridOfCurrentView;
// Set by the stage views: a light changed in the current context only; the other views must send their
// lights again before their next frame (contexts are never switched in the middle of a frame).
extern std::function<void()> gOtherStageViewsNeedLights;

// Multipliers that the tree walk of a frame passes down the sprite tree: each object multiplies them by
// its own fade (percent) and volume (0-255) for the objects drawn inside it, and the walk restores them
// after each child. Main thread only.

// 1.0 at the root of every frame.
extern float gFadeFactor;
// gMasterVolume at the root of every frame.
extern float gVolumeFactor;
// The program's master volume, 0-255.
extern float gMasterVolume;

// The reference points the stage draws for the selection, switched in the inspector's geometry pane
// (preferences "showAnchorPoint", "showCenterPoint", "showPathLinkPoint").
extern bool gShowAnchorPoint;
extern bool gShowCenterPoint;
extern bool gShowPathLinkPoint;
// The stage draws only the selected sprites and what lies inside them (the stage key ',' and its menu item
// switch it; it lasts for the run).
extern bool gShowSelectedSpriteOnly;
// A path node's two control points move together (preference "LockPathControlPoints").
extern bool gLockPathControlPoints;

// Line width of wire-frame drawing (preference "genWireframeLineWidth").
extern float gWireframeLineWidth;
