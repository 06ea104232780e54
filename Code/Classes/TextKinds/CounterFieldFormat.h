#pragma once

#include <QString>

// The number field of a counter text: the characters between the first "[" and the first "]" say how the
// value is printed. "0000" prints 42 as 0042, "00.00" prints 3.14159 as 03.14, ".00" prints only decimals.
// A text whose first "]" does not follow a "[" has no field and prints nothing.
class CounterFieldFormat
{
public:
    // The characters that have a glyph, in glyph order: a printed character c has glyph c - '-'.
    static constexpr char kGlyphCharacters[] = "-./0123456789";
    static constexpr int kGlyphCount = 13;
    // The printed value is cut here, so a huge magnitude never grows without bound.
    static constexpr int kMaxPrintedLength = 127;

    static CounterFieldFormat fromText(const QString& text);

    bool hasField() const { return mOpening >= 0; }
    // Positions of the "[" and the "]" in the text; -1 without a field.
    int opening() const { return mOpening; }
    int closing() const { return mClosing; }
    // The printf form, such as "%04.00f"; empty without a field.
    const QByteArray& formatter() const { return mFormatter; }
    // The value as the field prints it, at most kMaxPrintedLength characters; empty without a field.
    QByteArray print(double value) const;
    // The glyph of a printed character, or -1 for one that has none (as in "inf" or "nan").
    static int glyphIndexOf(char character);

private:
    int mOpening = -1;
    int mClosing = -1;
    QByteArray mFormatter;
};
