#pragma once

#include <QFont>
#include <QRectF>

class QPainter;
class ZTSprite;

// Draws a sprite's bar in the bars view, in screen points: the bar spans the sprite's unrounded start and
// duration under the zoom (one frame is 1 / framesPerPoint points), 19 points high at its row; its edge,
// texture, label and kind icon keep their screen size at any zoom. An item switched off is dimmed; a
// selected bar has a white inside under its texture and a shadow along its top.
class SpriteBarPainter
{
public:
    static constexpr int kRowHeight = 20;
    static constexpr int kBarHeight = 19;
    // The kind icon and the name, from the bar's left end.
    static constexpr double kIconLeft = 3.0;
    static constexpr double kLabelLeft = 23.0;
    static constexpr double kLabelRightMargin = 2.0;

    explicit SpriteBarPainter(double framesPerPoint);

    QRectF barRect(const ZTSprite& sprite, int row) const;
    void paint(QPainter& painter, const ZTSprite& sprite, int row, bool selected) const;
    // The frames being inserted (count > 0) or deleted (count < 0) from frame `from` by a drag inside the
    // bar.
    void paintInsertion(QPainter& painter, const ZTSprite& sprite, int row, int from, int count) const;
    // A file that the bar would take hovers over it.
    void paintDropHighlight(QPainter& painter, const ZTSprite& sprite, int row) const;

private:
    void paintLabel(QPainter& painter, const ZTSprite& sprite, const QRectF& bar, bool selected) const;

    double mFramesPerPoint;
    QFont mLabelFont;
};
