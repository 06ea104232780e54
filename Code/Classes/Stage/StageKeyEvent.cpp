#include "Stage/StageKeyEvent.h"

#include <QKeyEvent>

namespace {

char32_t firstCharacter(const QString& text)
{
    if (text.isEmpty())
        return 0;
    return text.toUcs4().value(0);
}

// Qt names a letter key by its capital whatever the modifiers; other printable keys by the character the
// keyboard gives (Shift included).
unsigned char characterOfKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<unsigned char>(modifiers.testFlag(Qt::ShiftModifier) ? key : key - 'A' + 'a');
    if (key >= Qt::Key_Space && key <= 0xFF)
        return static_cast<unsigned char>(key);
    return StageKeyEvent::kNoKey;
}

} // namespace

unsigned char StageKeyEvent::lowByteOfCharacter(char32_t character)
{
    return character > 0xFF ? kNoKey : static_cast<unsigned char>(character);
}

StageKeyEvent StageKeyEvent::fromQKeyEvent(const QKeyEvent& event)
{
    StageKeyEvent stageEvent;
    stageEvent.key = event.key();
    stageEvent.modifiers = event.modifiers();
    stageEvent.isAutoRepeat = event.isAutoRepeat();
    stageEvent.characterIgnoringModifiers = characterOfKey(event.key(), event.modifiers());
    const char32_t typed = firstCharacter(event.text());
    stageEvent.character = typed != 0 ? lowByteOfCharacter(typed) : stageEvent.characterIgnoringModifiers;
    // A character the keyboard types beyond Latin-1 (a Greek or Cyrillic layout) is no key either way.
    if (typed > 0xFF)
        stageEvent.characterIgnoringModifiers = kNoKey;
    return stageEvent;
}

bool StageKeyEvent::isArrowKey() const
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}
