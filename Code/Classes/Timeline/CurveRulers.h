#pragma once

#include "Animation/CurveRulerMarkers.h"
#include "Animation/OVUndoBracket.h"
#include "Timeline/RulerClient.h"

#include <QObject>

#include <memory>
#include <vector>

class CurveWindowState;
class ZTBezierView;
class ZTRulerMarker;
class ZTSprite;
class ZTSpritesRulerView;

// The curve window's two rulers and their client: the time ruler above the canvas (labels in absolute frames
// or seconds, marker locations in the canvas's local frames) with the current-frame marker and one marker
// per key-frame time of the visible curves, and the value ruler beside it in points. A click sets the current
// frame, Control snaps the dragged current-frame marker to a key frame within 6 frames, a dragged key-frame
// marker moves the keys at its time (not past its neighbours), and one dragged off the ruler with Command
// deletes them in every selected sprite. The timeline's markers follow both drags; the current-frame marker
// follows the clock through the curve window's notices.
class CurveRulers : public QObject, public RulerClient
{
    Q_OBJECT

public:
    CurveRulers(CurveWindowState& state, ZTBezierView& view, ZTSpritesRulerView& timeRuler,
                ZTSpritesRulerView& valueRuler);
    ~CurveRulers() override;

    ZTRulerMarker* gTimeMarker() const { return mTimeMarker; }
    const std::vector<ZTRulerMarker*>& keyFramesMarkers() const { return mKeyFramesMarkers; }
    // Scale, scroll position, origin offset and units follow the canvas and the timeline's unit.
    void RefreshRulers();
    // The key-frame markers of the visible curves of the selected sprite, made again.
    void ShowKeyFramesMarkers();
    void HideKeyFramesMarkers();
    void SetTimeMarkerTo(double localFrame);

    // RulerClient
    void rulerViewMouseReleased(ZTSpritesRulerView& ruler) override;
    void rulerViewHandleMouseDown(ZTSpritesRulerView& ruler, double location, Qt::KeyboardModifiers) override;
    bool rulerViewShouldMoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker) override;
    double rulerViewWillMoveMarkerToLocation(ZTSpritesRulerView& ruler, ZTRulerMarker& marker,
                                             double location, Qt::KeyboardModifiers modifiers) override;
    void rulerViewDidMoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker) override;
    bool rulerViewShouldRemoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker,
                                     Qt::KeyboardModifiers modifiers) override;
    void rulerViewDidRemoveMarker(ZTSpritesRulerView& ruler, ZTRulerMarker& marker) override;

Q_SIGNALS:
    // Keys moved or went away: the window shows the sprite's curves again.
    void keysChanged();

private:
    double timeMarkerFrame(double location, Qt::KeyboardModifiers modifiers) const;
    std::vector<int> keyFrameLocations() const;
    void setCurrentFrame(int frame);

    CurveWindowState& mState;
    ZTBezierView& mView;
    ZTSpritesRulerView& mTimeRuler;
    ZTSpritesRulerView& mValueRuler;
    ZTRulerMarker* mTimeMarker = nullptr;
    std::vector<ZTRulerMarker*> mKeyFramesMarkers;
    std::unique_ptr<OVUndoBracket> mBracket;
    bool mKeysMoved = false;
    int gLastMovedKeyFramePoint = 0;
    CurveRulerMarkers::KeyFrameRange mKeyFrameRange;
    // The timeline's marker of the key frame being dragged: its index among all the sprite's key frames.
    int gMarkerIndexToMove = -1;
};
