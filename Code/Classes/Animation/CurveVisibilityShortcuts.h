#pragma once

#include "Animation/CurveModifiers.h"

#include <QString>

#include <optional>
#include <utility>

// The keys that choose which curves the curve window shows: the first and last parameter index a key
// shows. A, X, Y and Z name position (no modifier), rotation (Control), size (Option) and rotation centre
// (Shift), all of them or one axis; "r", "s" and "c" stand for A with Control, Option and Shift; "p" shows
// the position, "q" position and rotation, "f" fade, "v" volume.
class CurveVisibilityShortcuts
{
public:
    // The character typed and the letter of the key pressed (upper case, empty when not a letter). With
    // a modifier the letter decides, without one the character; Control hides Option and Shift, Option
    // hides Shift. Nothing for a key without a shortcut.
    static std::optional<std::pair<int, int>> rangeForKey(const QString& text, QChar letter,
                                                          const CurveModifiers& modifiers);

private:
    // Column 0 no modifier, 1 Control, 2 Option, 3 Shift.
    static std::optional<std::pair<int, int>> letterRange(QChar letter, int column);
};
