/*
 * Corrects an event's modifiers for the key that caused it; other keys pass through unchanged.
 */
#include "Platform/System/ModifierKeys.h"

#include <QKeyEvent>

Qt::KeyboardModifiers ModifierKeys::afterKeyEvent(const QKeyEvent& event)
{
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        changed = Qt::AltModifier;
        break;
    case Qt::Key_Meta:
        changed = Qt::MetaModifier;
        break;
    default:
        return event.modifiers();
    }
    Qt::KeyboardModifiers modifiers = event.modifiers();
    // Pressing Shift with Ctrl held reports Ctrl alone, and this makes it Ctrl and Shift; a
    // release clears the flag.
    modifiers.setFlag(changed, event.type() == QEvent::KeyPress);
    return modifiers;
}
