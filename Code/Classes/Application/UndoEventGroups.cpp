#include "Application/UndoEventGroups.h"

#include "Platform/Undo/UndoManager.h"

bool UndoEventGroups::beginsUserAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    // A shortcut's key press goes no further than this when a menu item takes it.
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

void UndoEventGroups::closeOpenStep()
{
    if (mManager)
        mManager->closeEventGroup();
}
