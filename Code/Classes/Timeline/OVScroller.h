#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

// A scroll bar of the timeline drawn from the program's images: a slot, a knob and two arrows, each slot
// and knob made of a left end, a middle stretched between them and a right end. A vertical scroller uses
// the same images turned a quarter turn. The parts stay where the style puts them, so clicks and drags
// behave as in any other scroll bar. A scroller that only reserves space (under the outline, to keep its
// rows level with the bars) shows an empty slot and does not scroll.
class OVScroller : public QScrollBar
{
    Q_OBJECT

public:
    enum class Use
    {
        Scrolls,
        ReservesSpace
    };

    static constexpr int kThickness = 15;

    explicit OVScroller(Qt::Orientation orientation, Use use = Use::Scrolls, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // A part's rectangle as the style lays it out.
    QRect partRect(QStyle::SubControl part) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The ends and the middle of a slot or a knob, turned for a vertical scroller.
    struct Pieces
    {
        QPixmap start;
        QPixmap middle;
        QPixmap end;
    };

    QPixmap turned(const QString& name) const;
    Pieces piecesNamed(const QString& prefix) const;
    int lengthOf(const QPixmap& piece) const;
    // The pieces along the rectangle: the ends at their own length, the middle stretched between them.
    void paintPieces(QPainter& painter, const Pieces& pieces, const QRect& along) const;

    Use mUse;
    Pieces mSlot;
    Pieces mKnob;
    QPixmap mDecrement;
    QPixmap mIncrement;
};
