#pragma once

#include "Stage/StageKeyEvent.h"

#include <Qt>

// The stage's keyboard (the scene manager's keyDown:/keyUp:): the stage views and the full-screen window
// forward their key events here. Single keys switch the working view's camera, the tool, the grid, the
// polygon mode and the layout; arrows nudge the selection; a few keys go to the timeline; every key pressed
// is remembered in gPressedKey (0xFF after a release), which turns the next stage drag into another
// gesture and which scripts read during interactive playback. What the keys act on is StageKeyTargets.
class StageKeys
{
public:
    static void keyDown(const StageKeyEvent& event);
    static void keyUp(const StageKeyEvent& event);

    // One nudge of the selected sprites (or of the texture chosen on a face) by one unit, ten with Shift,
    // as one undo step "Geometric Change". `key` is an arrow key; others move nothing.
    static void MoveSelectedObjectsToOnePixel(int key, Qt::KeyboardModifiers modifiers);

private:
    static bool runSingleKeyCommand(unsigned char character);
    static void runKeyByCode(const StageKeyEvent& event);
    static void nudgeTextureMaps(float dx, float dy, Qt::KeyboardModifiers modifiers);
    static void nudgeSprites(float dx, float dy, Qt::KeyboardModifiers modifiers);
};
