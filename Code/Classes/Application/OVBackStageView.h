#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// The stage pane of the one-window layout: it holds the stage and fills what the stage leaves free with
// its colour. A colour dropped on it becomes that colour (files are refused); a click on it clears the
// sprite selection.
class OVBackStageView : public QWidget
{
    Q_OBJECT

public:
    static QColor defaultFillColor() { return QColor::fromRgbF(0.8f, 0.8f, 0.8f, 1.0f); }

    explicit OVBackStageView(QWidget* parent = nullptr);

    void SetFillColor(const QColor& color);
    QColor mFillColor() const { return mFill; }
    bool isHighlighted() const { return mHighlightView; }
    // What a click on the pane does (the scene manager's selection of no sprite).
    void setClearSelection(std::function<void()> clear) { mClearSelection = std::move(clear); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static bool acceptsDrops();
    void setHighlight(bool highlight);

    QColor mFill = defaultFillColor();
    bool mHighlightView = false;
    std::function<void()> mClearSelection;
};
