#pragma once

#include "Objects/StagePathEditing.h"

#include <QPointF>
#include <Qt>

#include <memory>

class ZTGLView;

// The pen and arrow tools on the selected sprite's path: a press, the drags and the release of one gesture
// handed to the object that edits its shape (StagePathEditing), with the working view's camera and a
// redraw of that view for the object's picking.
class StagePathGesture
{
public:
    // The gesture when the selected sprite's object edits its shape with the current tool; null otherwise.
    static std::unique_ptr<StagePathGesture> begin(ZTGLView& view);

    explicit StagePathGesture(ZTGLView& view, StagePathEditing& path);
    // Answers whether the press grabbed or made a point.
    bool press(QPointF point, int clickCount, Qt::KeyboardModifiers modifiers);
    void drag(QPointF point, Qt::KeyboardModifiers modifiers);
    void release();
    // A sprite was made or went away: the gesture ends as a release does while its path is still the
    // selected sprite's (the selection never names a sprite gone), else without touching the path, which
    // then went with its sprite.
    void abandon();

private:
    StagePathEditing::ViewContext viewContext() const;
    static StagePathEditing::Modifiers modifiersOf(Qt::KeyboardModifiers modifiers);

    ZTGLView& mView;
    StagePathEditing& mPath;
};
