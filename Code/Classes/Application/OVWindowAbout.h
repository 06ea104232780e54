#pragma once

#include <QWidget>

// The About window: the program's name, version and purpose. A click or any key closes it.
class OVWindowAbout : public QWidget
{
    Q_OBJECT

public:
    explicit OVWindowAbout(QWidget* parent = nullptr);

    // Visible, in front and key.
    void OpenAboutWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
