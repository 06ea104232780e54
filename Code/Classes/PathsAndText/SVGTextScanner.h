#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Reads the tokens of SVG attribute texts (numbers, command letters, separators) from the front of a
// string, skipping white space and line ends before every token. A token that cannot be read consumes
// nothing, so a caller can always tell whether it made progress.
class SVGTextScanner
{
public:
    explicit SVGTextScanner(QStringView text) : mText(text) {}

    bool atEnd();
    qsizetype position() const { return mPosition; }

    // A decimal number with optional sign, fraction and exponent. A number too large for a float is
    // consumed but answers nothing, like one that is not there.
    std::optional<float> scanNumber();
    // The longest run of characters from the set; empty when the next character is not in it.
    QStringView scanCharactersFromSet(QStringView set);
    // The character when it is next; nothing is consumed otherwise.
    bool scanCharacter(QChar character);
    // Skips characters up to (not including) the next one from the set, or to the end; answers how many.
    qsizetype skipUpToCharacterFromSet(QStringView set);
    // The leading number of a text ("100px" is 100), 0 when it has none.
    static float leadingNumber(QStringView text);

private:
    void skipWhiteSpace();
    static bool isAsciiDigit(QChar character) { return character >= u'0' && character <= u'9'; }
    qsizetype digitRunEnd(qsizetype from) const;
    // Reads the digits of an exponent, with their sign, from just after its "e"; answers where the number
    // ends: after them, or before the "e" when no digit follows it.
    qsizetype scanExponent(qsizetype from, qsizetype& exponent) const;

    QStringView mText;
    qsizetype mPosition = 0;
};
