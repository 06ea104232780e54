#pragma once

#include "Animation/StageFrameDrawing.h"

#include <functional>

class ZTTreeNode;

// One frame of the animation drawn into the stage view being drawn: projection (or pick matrix) and
// look-at of the view camera, background, grid, static lights, then the sprite tree from gRootNode at
// gPlayBackTime, each sprite placing and drawing its scene object; afterwards the OpenGL state the
// overlays expect. The timeline's ZTSpritesView names these operations; the model lives here (no widget),
// installed as the stage's frame drawing. Main thread, with the view's context current.
class SpriteFrameDrawing : public StageFrameDrawing
{
public:
    // Places the stage background at a frame, setting and restoring its own matrices.
    using BackgroundPlacement = std::function<void(int frame)>;

    void setBackgroundPlacement(BackgroundPlacement placement) { mBackground = std::move(placement); }

    void DrawFrame() override;
    // Draws the node's sprite and, when it was drawn, its subtree; the root has no sprite and is always
    // walked. Fade and volume of a sprite act on its own descendants only.
    void PlaySpriteItemAtGlobalTime(ZTTreeNode* node, int frame);

    // Folder levels the walk enters, bounded by the modelview stack of the current context (each level
    // pushes the modelview once, a camera sprite re-pushes its level, and one entry is the view's own).
    // The walk takes no entry of the projection stack.
    static int maxNestingLevels();

private:
    static bool isPicking();
    static void loadPickProjectionAndLookAt();
    void playChildren(ZTTreeNode* node, int frame);
    void playFolderChild(ZTTreeNode* folder, int frame);

    BackgroundPlacement mBackground;
    int mLevel = 0;
    int mMaxLevels = 0;
};
