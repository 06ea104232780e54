#pragma once

#include <QAbstractButton>
#include <QPixmap>

class OVTransparentCurtain;

// One new-object button of a palette: its normal and rollover images swap as the pointer enters and leaves,
// and a press runs its command through the palette. A button of tag ObjectPalettes::kInertButton only fills
// its place.
class OVCurtainButton : public QAbstractButton
{
    Q_OBJECT

public:
    OVCurtainButton(int tag, const QString& title, OVTransparentCurtain& curtain, QWidget* parent = nullptr);

    int tag() const { return mTag; }
    bool IsRollover() const;
    void mouseEntered();
    void mouseExited();

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isInert() const;
    static QPixmap makeIcon(const QString& title, bool rollover);

    int mTag;
    OVTransparentCurtain& mTransparentCurtainObj;
    QPixmap mNormalIcon;
    QPixmap mRolloverIcon;
    bool mShowsRollover = false;
};
