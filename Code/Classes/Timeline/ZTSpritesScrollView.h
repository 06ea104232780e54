#pragma once

#include <QScrollArea>

#include <functional>

// The scroll view of the bars: a click on the area no row covers clears the selection.
class ZTSpritesScrollView : public QScrollArea
{
    Q_OBJECT

public:
    explicit ZTSpritesScrollView(std::function<void()> clearSelection, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void()> mClearSelection;
};
