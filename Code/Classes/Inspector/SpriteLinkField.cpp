/*
 * A read-only line edit that accepts sprite drags. Entering asks the receiver and turns the frame
 * on, leaving or dropping turns it off, and the drop resolves the dragged data to a sprite before
 * handing it to the receiver.
 */
#include "Inspector/SpriteLinkField.h"

#include "Animation/SpriteLinkData.h"
#include "Animation/ZTTreeNode.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

SpriteLinkField::SpriteLinkField(Receiver receiver, QWidget* parent)
    : QLineEdit(parent), mReceiver(std::move(receiver))
{
    setReadOnly(true);
    setAcceptDrops(true);
}

void SpriteLinkField::setHighlight(bool on)
{
    if (mHighlight == on)
        return;
    mHighlight = on;
    update();
}

void SpriteLinkField::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(SpriteLinkData::mimeType()) || !mReceiver.accepts()) {
        event->ignore();
        return;
    }
    setHighlight(true);
    event->acceptProposedAction();
}

void SpriteLinkField::dragMoveEvent(QDragMoveEvent* event)
{
    // Only the format is checked while moving; accepts() was asked on entry and is asked again at
    // the drop.
    if (event->mimeData()->hasFormat(SpriteLinkData::mimeType()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SpriteLinkField::dragLeaveEvent(QDragLeaveEvent*)
{
    setHighlight(false);
}

void SpriteLinkField::dropEvent(QDropEvent* event)
{
    setHighlight(false);
    ZTSprite* dragged =
        SpriteLinkData::resolve(event->mimeData()->data(SpriteLinkData::mimeType()), gRootNode);
    // The sprite may no longer resolve, and the receiver may refuse it or change nothing; each
    // case ignores the event.
    if (!dragged || !mReceiver.accepts() || !mReceiver.drop(dragged)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    selectAll();
}

void SpriteLinkField::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!mHighlight)
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::gray, 5));
    // The inset keeps the 5-pixel pen inside the widget: at width 100 the right edge is drawn at
    // 97 and covers 95 to 99.
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
}
