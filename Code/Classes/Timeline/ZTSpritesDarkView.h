#pragma once

#include <QWidget>

// Laid over the bars after the end frame: darkens them, and lets clicks through to the bars beneath.
class ZTSpritesDarkView : public QWidget
{
    Q_OBJECT

public:
    explicit ZTSpritesDarkView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
