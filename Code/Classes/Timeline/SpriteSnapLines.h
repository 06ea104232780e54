#pragma once

#include <QRegion>

#include <optional>

class QWidget;

// The two guide lines at the ends of a dragged bar. They run from the top of the ruler down the visible
// bars, so a moving edge can be lined up with the ruler's frames and the other bars' ends. Each is a small
// window of its own (it crosses the ruler and stays above every bar), shaped to the line of the
// "icn_snap_line" image so the bars show on both sides of it.
class SpriteSnapLines
{
public:
    // The windows are owned by `owner` and close with it.
    explicit SpriteSnapLines(QWidget* owner);

    // Shows a line at each given end (global x of the bar's end) and hides the other; both span `top` to
    // `top + height` (global y).
    void follow(std::optional<int> leftEnd, std::optional<int> rightEnd, int top, int height);
    void hide();

    const QWidget& left() const { return *mLeft; }
    const QWidget& right() const { return *mRight; }
    // How far the image's line stands from the image's left side.
    int lineOffset() const { return mLineOffset; }

private:
    QWidget* makeLine(QWidget* owner) const;
    void place(QWidget& line, std::optional<int> end, int top, int height) const;

    // The image's columns that are not transparent.
    QRegion mShapeColumns;
    int mImageWidth = 1;
    int mLineOffset = 0;
    QWidget* mLeft;
    QWidget* mRight;
};
