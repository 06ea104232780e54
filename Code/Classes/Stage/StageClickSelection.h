#pragma once

#include "Stage/StagePicker.h"

#include <QPointF>

#include <vector>

class ZTSprite;

// The sprite that was selected when the last single click arrived: where a double click starts its
// descent into a group. Not owned.
extern ZTSprite* gPreviousSelectedSprite;

// A left click on the stage turned into a selection: the sprite pick, then the click rules (the top-level
// object, or with Option the object itself; Shift toggles; Control takes the second object; a double
// click opens a text editor or descends one level into a group), then the face step ('q' picks a row of
// the surfaces table, 'i' and 'm' a face's image or movie texture). During interactive playback the
// click is reported to the document's scripts instead (gClickedSprite) and selects nothing.
class StageClickSelection
{
public:
    struct Click
    {
        // View coordinates (y up).
        QPointF point;
        int clickCount = 1;
        bool shift = false;
        bool option = false;
        bool control = false;
        // The click only made its view the working view.
        bool workingViewChanged = false;
    };

    explicit StageClickSelection(StagePicker picker) : mPicker(std::move(picker)) {}

    void HandleClick(const Click& click);

private:
    void editingClick(int picked, const Click& click);
    void doubleClick(ZTSprite* picked, ZTSprite* target, bool targetUnselected, bool shift);
    void faceStep(const Click& click);
    int pickFace(ZTSprite* sprite, QPointF point);
    static void interactiveClick(const std::vector<SelectionHit>& hits);
    static ZTSprite* spriteWithScriptAbove(ZTSprite* sprite);
    static void select(ZTSprite* sprite, bool shift);

    StagePicker mPicker;
};
