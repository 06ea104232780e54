#pragma once

#include <QWidget>

// The band over the outline, level with the time ruler and continuing its pattern, so the outline's rows
// start level with the bars.
class OutlineRulerBand : public QWidget
{
    Q_OBJECT

public:
    OutlineRulerBand(int height, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
