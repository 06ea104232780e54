#pragma once

#include <QPointF>

#include <array>
#include <functional>
#include <optional>

// What the stage asks of an object whose shape the user edits with the pen and arrow tools (the nodes of a
// path): the press, drag and release of a gesture in the working view's coordinates (device pixels, y up).
// The stage lends a redraw of the working view, during which the object records the matrices it is drawn
// with, so it can project its points and unproject the mouse itself. Found on the selected sprite's object
// by dynamic_cast.
class StagePathEditing
{
public:
    static constexpr int kArrowTool = 0;
    static constexpr int kPenTool = 3;

    struct Modifiers
    {
        bool shift = false;
        bool command = false;
        bool option = false;
        bool control = false;
    };
    struct ViewContext
    {
        std::function<void()> pickingRedraw;
        // The stage point under a window point, as the pen's cross shows it; nothing when the view cannot tell.
        std::function<std::optional<std::array<float, 3>>(QPointF)> stagePointUnder;
        // The press only made this view the working view: it is not meant as an edit.
        bool workingViewChanged = false;
        // The working view's camera: 0 front, 1 back, 2 left, 3 right, 4 top, 5 bottom, others free.
        int viewCamera = 0;
        float zoom = 1.0f;
    };

    virtual ~StagePathEditing() = default;
    // Answers whether the press grabbed or made a point, so that a drag moves it.
    virtual bool pathMouseDown(QPointF point, int clickCount, int tool, const Modifiers& modifiers,
                               const ViewContext& view) = 0;
    virtual void pathMouseDragged(QPointF point, const Modifiers& modifiers, const ViewContext& view) = 0;
    // Ends the gesture: one undo step for what it changed.
    virtual void pathMouseUp() = 0;
};
