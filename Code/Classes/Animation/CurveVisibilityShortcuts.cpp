/*
 * Translates a key press into the first and last index of the curves to show. Modifiers are looked
 * at first and pick a column of three parameters for the letter; without one, the typed character
 * is compared with fixed shortcuts.
 */
#include "Animation/CurveVisibilityShortcuts.h"

std::optional<std::pair<int, int>> CurveVisibilityShortcuts::rangeForKey(const QString& text, QChar letter,
                                                                         const CurveModifiers& modifiers)
{
    if (modifiers.command)
        return std::nullopt;
    const int column = modifiers.control ? 1 : modifiers.option ? 2 : modifiers.shift ? 3 : 0;
    if (column != 0)
        return letterRange(letter, column);
    // The comparisons are case-sensitive, so a capital typed without a modifier matches nothing
    // here.
    if (text == "r")
        return letterRange('A', 1);
    if (text == "s")
        return letterRange('A', 2);
    if (text == "c")
        return letterRange('A', 3);
    if (text == "p")
        return std::make_pair(0, 2);
    if (text == "q")
        return std::make_pair(0, 5);
    if (text == "f")
        return std::make_pair(15, 15);
    if (text == "v")
        return std::make_pair(16, 16);
    if (text == "a" || text == "x" || text == "y" || text == "z")
        return letterRange(text.at(0).toUpper(), 0);
    return std::nullopt;
}

std::optional<std::pair<int, int>> CurveVisibilityShortcuts::letterRange(QChar letter, int column)
{
    // Each column holds three consecutive parameters, so A with Option gives 6..8, while A without
    // a modifier spans everything from 0 to 16.
    if (letter == 'A')
        return column == 0 ? std::make_pair(0, 16) : std::make_pair(3 * column, 3 * column + 2);
    const int axis = letter == 'X' ? 0 : letter == 'Y' ? 1 : letter == 'Z' ? 2 : -1;
    if (axis < 0)
        return std::nullopt;
    // A single axis is a range of one: Y with Control is 3 * 1 + 1, so 4..4.
    return std::make_pair(3 * column + axis, 3 * column + axis);
}
