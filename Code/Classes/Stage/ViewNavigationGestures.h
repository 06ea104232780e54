#pragma once

#include <QCursor>
#include <QObject>
#include <QPointF>

#include <memory>
#include <optional>

class AnimationScrubGesture;
class CameraDragGesture;
class QKeyEvent;
class QMouseEvent;
class SpriteCameraMoves;
class ViewCameraMoves;
class ZTGLView;

// Runs the camera drag and the scrub of one stage view as gestures: the view's mouse handling starts one,
// then this filter takes the view's mouse and key events until a release ends it. The release that ends a
// gesture still reaches the view's own handler, so its button state ends with the gesture. The render
// timer keeps drawing meanwhile; the view is also asked to draw after every step.
class ViewNavigationGestures : public QObject
{
    Q_OBJECT

public:
    explicit ViewNavigationGestures(ZTGLView& view);
    ~ViewNavigationGestures() override;

    // `stagePoint` in the view's stage coordinates (device pixels, y up). Nothing starts while a gesture
    // runs, nor on the sprite-camera slot when several cameras play now or the camera cannot take values.
    void beginCameraDrag(QPointF stagePoint);
    void beginScrub(QPointF stagePoint);
    bool isActive() const { return mDrag || mScrub; }
    // A sprite was made or went away: a drag of a camera sprite ends without reading it or its camera,
    // recording nothing, and the view shows the camera it showed before.
    void abandonSpriteCameraDrag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void startFiltering();
    void stopFiltering();
    bool filterCameraDrag(QEvent* event);
    bool filterScrub(QEvent* event);
    void takeModifiers(Qt::KeyboardModifiers modifiers);
    void cameraDragKey(const QKeyEvent& event);
    void endCameraDrag();
    void endScrub();
    QPointF stagePoint(const QMouseEvent& event) const;

    ZTGLView& mView;
    std::unique_ptr<ViewCameraMoves> mViewMoves;
    std::unique_ptr<SpriteCameraMoves> mSpriteMoves;
    std::unique_ptr<CameraDragGesture> mDrag;
    std::unique_ptr<AnimationScrubGesture> mScrub;
    int mStartCamera = 0;
    Qt::KeyboardModifiers mModifiers;
    std::optional<QCursor> mSavedCursor;
};
