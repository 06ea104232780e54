#include "Application/OVCurtainButton.h"

#include "Application/OVTransparentCurtain.h"
#include "Application/ObjectPalettes.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kButtonSide = 64;

} // namespace

OVCurtainButton::OVCurtainButton(int tag, const QString& title, OVTransparentCurtain& curtain,
                                 QWidget* parent)
    : QAbstractButton(parent), mTag(tag), mTransparentCurtainObj(curtain),
      mNormalIcon(makeIcon(title, false)), mRolloverIcon(makeIcon(title, true))
{
    setText(title);
    setToolTip(title);
    setFocusPolicy(Qt::NoFocus);
}

QSize OVCurtainButton::sizeHint() const
{
    return {kButtonSide, kButtonSide};
}

bool OVCurtainButton::isInert() const
{
    return mTag == ObjectPalettes::kInertButton;
}

bool OVCurtainButton::IsRollover() const
{
    return !isInert() && mShowsRollover;
}

void OVCurtainButton::mouseEntered()
{
    if (isInert() || !isEnabled() || mShowsRollover)
        return;
    mShowsRollover = true;
    update();
}

void OVCurtainButton::mouseExited()
{
    if (isInert() || !mShowsRollover)
        return;
    mShowsRollover = false;
    update();
}

void OVCurtainButton::enterEvent(QEnterEvent*)
{
    mouseEntered();
}

void OVCurtainButton::leaveEvent(QEvent*)
{
    mouseExited();
}

void OVCurtainButton::mousePressEvent(QMouseEvent* event)
{
    // A press in the palette's empty places, on an inert or unavailable button, leaves the palette open.
    if (isInert() || !isEnabled() || event->button() != Qt::LeftButton)
        return;
    mTransparentCurtainObj.NewObjectFromButton(*this);
}

void OVCurtainButton::paintEvent(QPaintEvent*)
{
    if (isInert())
        return;
    QPainter painter(this);
    if (!isEnabled())
        painter.setOpacity(0.35);
    painter.drawPixmap(rect(), mShowsRollover ? mRolloverIcon : mNormalIcon);
}

QPixmap OVCurtainButton::makeIcon(const QString& title, bool rollover)
{
    QPixmap icon(kButtonSide, kButtonSide);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(rollover ? QColor(255, 170, 40) : QColor(150, 150, 150), 2));
    painter.setBrush(rollover ? QColor(90, 70, 40, 230) : QColor(60, 60, 60, 200));
    painter.drawRoundedRect(QRectF(2, 2, kButtonSide - 4, kButtonSide - 4), 6, 6);
    painter.setPen(rollover ? Qt::white : QColor(220, 220, 220));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(QRect(4, 4, kButtonSide - 8, kButtonSide - 8), Qt::AlignCenter | Qt::TextWordWrap,
                     title);
    return icon;
}
