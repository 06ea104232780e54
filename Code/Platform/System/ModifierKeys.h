#pragma once

#include <Qt>

class QKeyEvent;

// The program's one table of modifier keys: the design's Command, Option and Control keys are Ctrl, Alt and
// Meta here.
//
// The modifiers held once the key of a key event has gone down or up: X11 reports those from before the
// event, so a gesture that re-reads the modifiers as they change would otherwise lag one key behind.
class ModifierKeys
{
public:
    static constexpr Qt::KeyboardModifier kCommand = Qt::ControlModifier;
    static constexpr Qt::KeyboardModifier kOption = Qt::AltModifier;
    static constexpr Qt::KeyboardModifier kControl = Qt::MetaModifier;

    static Qt::KeyboardModifiers afterKeyEvent(const QKeyEvent& event);
};
