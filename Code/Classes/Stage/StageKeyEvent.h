#pragma once

#include <Qt>

class QKeyEvent;

// A key event as the stage keys read it, taken once from Qt's event at the widget's edge. Characters are
// the low byte of the key's first character; a key without a character, or whose character lies above
// U+00FF, carries kNoKey, so that no other script's letter can pose as a held gesture key ('x', 'z', …).
struct StageKeyEvent
{
    static constexpr unsigned char kNoKey = 0xFF;

    // Qt::Key of the key pressed.
    int key = 0;
    // The character as Shift alone makes it: Shift-t gives 'T', Control-t and Alt-t give 't'.
    unsigned char characterIgnoringModifiers = kNoKey;
    // The character with every modifier applied (Control-t gives 0x14).
    unsigned char character = kNoKey;
    Qt::KeyboardModifiers modifiers;
    bool isAutoRepeat = false;

    static StageKeyEvent fromQKeyEvent(const QKeyEvent& event);
    // The low byte of a character code, or kNoKey above U+00FF.
    static unsigned char lowByteOfCharacter(char32_t character);

    bool isArrowKey() const;
    bool holds(Qt::KeyboardModifier modifier) const { return modifiers.testFlag(modifier); }
};
