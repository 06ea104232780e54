/*
 * Shows a small window of text beside the pointer while a bar is dragged. Both show methods take
 * the same path: SpriteToolTipFields turns the sprite's start and duration into strings, these
 * fill the label, and showAt() then sizes, places and shows the window. One window serves the
 * whole drag, so each call replaces the previous text.
 */
#include "Timeline/SpriteBarToolTip.h"

#include "Animation/SpriteToolTipFields.h"
#include "Animation/ZTSprite.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The tip sits this far right of the pointer and below it.
constexpr QPoint kOffset(10, 14);

} // namespace

SpriteBarToolTip::SpriteBarToolTip(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), mText(new QLabel(this))
{
    // A tip that became the active window would take activation from the one being dragged in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, QColor(255, 255, 225));
    colors.setColor(QPalette::WindowText, Qt::black);
    setPalette(colors);
    QFont font = mText->font();
    font.setPointSizeF(9.0);
    mText->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 3, 5, 3);
    layout->addWidget(mText);
}

QString SpriteBarToolTip::text() const
{
    return mText->text();
}

void SpriteBarToolTip::showTiming(const ZTSprite& sprite, QPoint anchor)
{
    const SpriteToolTipFields::Timing fields =
        SpriteToolTipFields::timing(sprite.start(), sprite.duration(), SpriteToolTipFields::showsSeconds());
    mText->setText(tr("Start: %1\nEnd: %2\nDuration: %3").arg(fields.start, fields.end, fields.duration));
    showAt(anchor);
}

void SpriteBarToolTip::showInsertion(const ZTSprite& sprite, int insertionPoint, int inserted, QPoint anchor)
{
    const SpriteToolTipFields::Insertion fields = SpriteToolTipFields::insertion(
        sprite.start(), sprite.duration(), insertionPoint, inserted, SpriteToolTipFields::showsSeconds());
    mText->setText(tr("Before: %1 - %2 (%3)\nAfter: %4 - %5 (%6)\nAt: %7  Frames: %8")
                       .arg(fields.before.start, fields.before.end, fields.before.duration,
                            fields.after.start, fields.after.end, fields.after.duration,
                            fields.insertionPoint, fields.inserted));
    showAt(anchor);
}

void SpriteBarToolTip::showAt(QPoint anchor)
{
    // The window must take the new text's size first, because the clamping below reads width() and
    // height().
    adjustSize();
    QPoint place = anchor + kOffset;
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect room = screen->availableGeometry();
        // The outer max wins, so a tip wider than the screen keeps its left side visible. On a
        // screen from 0 to 1919, a pointer at 1900 and a tip 120 wide give min(1910, 1799) = 1799.
        place.setX(std::max(room.left(), std::min(place.x(), room.right() - width())));
        place.setY(std::max(room.top(), std::min(place.y(), room.bottom() - height())));
    }
    move(place);
    if (!isVisible())
        show();
}
