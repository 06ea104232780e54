#pragma once

#include <QTextBlockFormat>
#include <QWidget>

#include <functional>

class QPainter;
class QTextEdit;

// The ruler above the editor's text: a scale in points from the text's left edge and the markers of the
// paragraph at the cursor: the first-line indent on top, the left and right indents and the tab stops
// below. Dragging a marker sets it on every selected paragraph as one undo step; a click on the scale adds a
// left tab stop there, and a tab stop dragged off the ruler goes away.
class OVTextRuler : public QWidget
{
public:
    explicit OVTextRuler(QTextEdit& view, QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // The ruler's x of a position in the text (points from the text's left edge), and back.
    double rulerX(double textX) const;
    double textX(double rulerX) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Marker
    {
        None,
        FirstLine,
        Left,
        Right,
        Tab
    };
    struct Grip
    {
        Marker marker = Marker::None;
        int tab = -1;
    };

    QTextBlockFormat currentFormat() const;
    // The width the text is laid out in, or 0 where lines do not wrap (no right indent then).
    double lineWidth() const;
    Grip gripAt(const QPointF& at) const;
    void dragTo(double x, bool offRuler);
    void apply(const std::function<void(QTextBlockFormat&)>& change);
    void paintScale(QPainter& painter) const;
    void paintMarkers(QPainter& painter) const;

    QTextEdit& mView;
    Grip mGrip;
    // The paragraph's format when the drag began: each move sets the markers from it.
    QTextBlockFormat mStart;
    bool mEditOpen = false;
};
