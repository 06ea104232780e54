#pragma once

#include <QToolButton>

class OVTransparentCurtain;

// A toolbar button that opens an object palette below itself: 4003 the 3D palette, 4012 the import
// palette, any other tag the 2D palette. Pressing it again closes the palette; pressing, dragging onto a
// palette button and releasing there makes that object.
class OVToolbarButton : public QToolButton
{
    Q_OBJECT

public:
    OVToolbarButton(int tag, OVTransparentCurtain& curtain, QWidget* parent = nullptr);

    int tag() const { return mTag; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int mTag;
    OVTransparentCurtain& mTransparentCurtainObj;
};
