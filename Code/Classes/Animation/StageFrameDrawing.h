#pragma once

// The frame drawing that a stage view calls between clearing and its overlays: projection and look-at of the
// view camera, background, grid, static lights and the sprite tree at gPlayBackTime. The view has made its
// context current and set the viewport and camera globals (gViewport…, gCurrentCamera, gCurrentCameras)
// before the call. The animation's frame drawing installs itself here; until then the stage is drawn
// without sprites (projection, look-at, grid and static lights), which is also what tests of the view see.
class StageFrameDrawing
{
public:
    virtual ~StageFrameDrawing() = default;

    // The installed frame drawing, or a shared instance of this class when none is installed.
    static StageFrameDrawing& current();
    // Installs a frame drawing that outlives its use; nullptr goes back to the default.
    static void install(StageFrameDrawing* drawing);

    virtual void DrawFrame();
    // After the frame, in the view's projection: the handles and icons of the selected cameras, lights and
    // paths and of the static lights. Nothing by default.
    virtual void DrawIcons() {}

protected:
    // Steps shared with a full frame: the projection of the record used for the frame, and the look-at.
    static void loadProjectionAndLookAt();
    // The state that the overlays drawn after the frame expect.
    static void restoreOverlayState();
};
