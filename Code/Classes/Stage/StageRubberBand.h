#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <vector>

class ZTDragRect;
class ZTGLView;
class ZTSprite;

// The stage's rubber band (ZoomByArea): a Command-drag marks a rectangle; when the mouse goes up every
// sprite drawn inside it is selected, added to the selection with Shift. The gesture lives from the press
// to a release anywhere: it watches the view's mouse and modifier events through an event filter while
// the render timer keeps drawing the marker over the view. A Command-click without a drag clears the
// selection.
class StageRubberBand : public QObject
{
    Q_OBJECT

public:
    // Starts the gesture at a point of the view (device pixels, y up); nothing while one runs.
    static void ZoomByArea(ZTGLView& view, const QPointF& location, bool shiftKeyDown);
    static bool isRunning();

    // The sprites drawn inside a rectangle of the view, in the order the selection pass met them; none
    // when the pass found nothing or more than its buffer holds.
    static std::vector<ZTSprite*> SpritesInRect(ZTGLView& view, const QRectF& rect);
    // The selection for the rectangle: the sprites inside it replace the selection, or join it with Shift;
    // an empty rectangle clears it; a rectangle over nothing leaves it.
    static void SelectSpritesInRect(ZTGLView& view, const QRectF& rect, bool shiftKeyDown);

    ~StageRubberBand() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    StageRubberBand(ZTGLView& view, const QPointF& location, bool shiftKeyDown);
    QPointF locationOf(const QPointF& widgetPosition) const;
    // With `select`, the rectangle chooses the selection as at a release.
    void finish(bool select);

    ZTGLView& mView;
    std::unique_ptr<ZTDragRect> mMarker;
    bool mShiftKeyDown;
    bool mFinished = false;
};
