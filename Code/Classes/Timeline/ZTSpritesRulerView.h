#pragma once

#include "Timeline/ZTRulerMarker.h"

#include <QBrush>
#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

class RulerClient;
struct RulerUnit;

// A ruler beside a view: marks and labels in a registered unit ("Ticks", "Seconds", "Points"), markers the
// user drags, and callbacks to the view it measures (its client).
//
// How a client uses it:
// - Put the ruler beside the view (above it when horizontal, left of it when vertical), call setClient with
//   an object implementing RulerClient, and setMeasurementUnits with a unit name.
// - Keep the mapping current: setScale (screen points per client unit; 1 / gZoomSpriteViewFactor on the
//   timeline), setVisibleStart (the client location at the ruler's left or bottom edge, i.e. the scroll
//   position) and setOriginOffset (the client location labelled 0).
// - Add markers with addMarker (the ruler owns them, the client keeps the pointer until removeMarker) and
//   move them with moveMarker, which repaints only where the marker was and where it goes (the current-frame
//   marker moves at every frame of playback). setFollowMarker names the marker that a press
//   outside every marker drags along (the current-frame marker).
// - The ruler calls the client: rulerViewMousePressed, then either a marker drag (ShouldMoveMarker,
//   WillMoveMarkerToLocation per step, DidMoveMarker; dragged off the ruler a removable marker asks
//   ShouldRemoveMarker, then WillRemoveMarker and DidRemoveMarker on release) or HandleMouseDown followed by
//   a drag of the follow marker; rulerViewMouseReleased last. While an export runs the mouse does nothing.
class ZTSpritesRulerView : public QWidget
{
    Q_OBJECT

public:
    // Thickness of the ruler across its length: a band for the markers above the marks.
    static constexpr int kMarkerThickness = 15;
    static constexpr int kRuleThickness = 16;
    // A removable marker dragged this far off the ruler is being removed.
    static constexpr int kRemovalDistance = 16;

    explicit ZTSpritesRulerView(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);
    ~ZTSpritesRulerView() override;

    Qt::Orientation orientation() const { return mOrientation; }
    void setClient(RulerClient* client) { mClient = client; }
    RulerClient* client() const { return mClient; }

    void setMeasurementUnits(const QString& unitName);
    QString measurementUnits() const { return mUnitName; }
    const RulerUnit& unit() const;
    void setOriginOffset(double location);
    double originOffset() const { return mOriginOffset; }
    void setScale(double pointsPerClientUnit);
    double scale() const { return mScale; }
    void setVisibleStart(double location);
    double visibleStart() const { return mVisibleStart; }
    void setBackground(const QBrush& brush);

    // Client location under a point of the ruler, and the ruler coordinate (x, or y) of a location.
    double locationAt(QPointF point) const;
    double positionOf(double location) const;

    ZTRulerMarker* addMarker(std::unique_ptr<ZTRulerMarker> marker);
    void removeMarker(ZTRulerMarker* marker);
    // All of them in one pass: a ruler may hold a marker for each of thousands of key frames.
    void removeMarkers(const std::vector<ZTRulerMarker*>& markers);
    void moveMarker(ZTRulerMarker* marker, double location);
    const std::vector<std::unique_ptr<ZTRulerMarker>>& markers() const { return mMarkers; }
    void setFollowMarker(ZTRulerMarker* marker) { mFollowMarker = marker; }
    ZTRulerMarker* followMarker() const { return mFollowMarker; }
    QRectF imageRectOfMarker(const ZTRulerMarker& marker) const;
    // The topmost marker whose image holds the point (the last added first).
    ZTRulerMarker* markerAt(QPointF point) const;
    // The marker a press is dragging now, or null.
    ZTRulerMarker* trackedMarker() const { return mTracked; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool horizontal() const { return mOrientation == Qt::Horizontal; }
    double length() const;
    double thickness() const;
    // Distance of a point from the ruler across its length, 0 on it.
    double distanceOffRuler(QPointF point) const;
    void paintArea(QPainter& painter, const QRect& area) const;
    // The ruler coordinates (along it) that a repaint of `area` covers.
    std::pair<double, double> alongSpan(const QRect& area) const;
    void paintMarks(QPainter& painter, const QRect& area) const;
    void paintMarkers(QPainter& painter, const QRect& area) const;
    void beginTracking(ZTRulerMarker* marker, double grabOffset);
    void trackTo(QPointF point, Qt::KeyboardModifiers modifiers);
    void endTracking();
    void endGesture();

    Qt::Orientation mOrientation;
    RulerClient* mClient = nullptr;
    QString mUnitName;
    double mOriginOffset = 0.0;
    double mScale = 1.0;
    double mVisibleStart = 0.0;
    QBrush mBackground;
    std::vector<std::unique_ptr<ZTRulerMarker>> mMarkers;
    ZTRulerMarker* mFollowMarker = nullptr;

    // Where a dragged removable marker is across the ruler: on it, off it but kept, or off it and going.
    enum class Removal
    {
        OnRuler,
        Kept,
        Removing
    };

    bool mPressed = false;
    ZTRulerMarker* mTracked = nullptr;
    double mGrabOffset = 0.0;
    bool mMoved = false;
    Removal mRemoval = Removal::OnRuler;
};
