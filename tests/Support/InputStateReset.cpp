#include "InputStateReset.h"

#include <QGuiApplication>
#include <QtTest/qtestkeyboard.h>

void InputStateReset::OnTestStart(const ::testing::TestInfo&)
{
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
        return;
    // A release with no window goes to the focus window, if any, and sets the application's modifiers.
    qt_handleKeyEvent(nullptr, QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
}
