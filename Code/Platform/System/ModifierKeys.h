#pragma once

#include <Qt>

class QKeyEvent;

// The modifiers held once the key of a key event has gone down or up: X11 reports those from before the
// event, so a gesture that re-reads the modifiers as they change would otherwise lag one key behind.
class ModifierKeys
{
public:
    static Qt::KeyboardModifiers afterKeyEvent(const QKeyEvent& event);
};
