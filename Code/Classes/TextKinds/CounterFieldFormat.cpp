/*
 * Turns the bracketed field of a counter text into a printf format once, then prints values with
 * it and maps the printed characters to glyph numbers.
 */
#include "TextKinds/CounterFieldFormat.h"

#include <algorithm>
#include <cstdio>

CounterFieldFormat CounterFieldFormat::fromText(const QString& text)
{
    CounterFieldFormat format;
    const qsizetype opening = text.indexOf(u'[');
    const qsizetype closing = text.indexOf(u']');
    if (opening < 0 || closing <= opening)
        return format;
    format.mOpening = static_cast<int>(opening);
    format.mClosing = static_cast<int>(closing);
    const qsizetype length = closing - opening - 1;
    const qsizetype point = text.mid(opening + 1, length).indexOf(u'.');
    // The width counts the point: "00.00" has length 5 and 2 decimals, giving "%05.02f". A
    // trailing point is not printed, so "00." gets width 2, and a leading point drops the padding.
    qsizetype width = length;
    qsizetype decimals = 0;
    if (point >= 0) {
        decimals = length - point - 1;
        if (point == 0)
            width = 0;
        else if (decimals == 0)
            width = point;
    }
    format.mFormatter = "%0" + QByteArray::number(width) + ".0" + QByteArray::number(decimals) + "f";
    return format;
}

QByteArray CounterFieldFormat::print(double value) const
{
    if (!hasField())
        return {};
    char printed[kMaxPrintedLength + 1];
    const int length = std::snprintf(printed, sizeof printed, mFormatter.constData(), value);
    if (length < 0)
        return {};
    // snprintf reports the full length even when it cuts the output, so the length is limited to
    // what the buffer holds.
    return QByteArray(printed, std::min(length, kMaxPrintedLength));
}

int CounterFieldFormat::glyphIndexOf(char character)
{
    // The glyph characters are consecutive codes, so a subtraction finds the index: '5' is 53 and
    // '-' is 45, giving 8.
    const int index = character - kGlyphCharacters[0];
    return index >= 0 && index < kGlyphCount ? index : -1;
}
