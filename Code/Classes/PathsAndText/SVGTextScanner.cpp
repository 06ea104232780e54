#include "PathsAndText/SVGTextScanner.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

// A token scanNumber has checked: ASCII sign, digits, point and exponent. Converting it through the locale
// machinery of QStringView::toDouble costs more than the rest of reading a path, which holds thousands of
// numbers; both round correctly, so the value is the same. Tokens too long for the buffer, and values out
// of a double's range, take the general path and its answer.
double tokenValue(QStringView token, bool& ok)
{
    char text[64];
    if (token.size() >= qsizetype(sizeof text))
        return token.toDouble(&ok);
    qsizetype from = token.startsWith(u'+') ? 1 : 0;
    size_t length = 0;
    for (; from < token.size(); ++from)
        text[length++] = char(token[from].unicode());
    double value = 0.0;
    const auto [end, error] = std::from_chars(text, text + length, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range)
        return token.toDouble(&ok);
    ok = error == std::errc() && end == text + length;
    return value;
}

// The sets are a few letters or separators: comparing each in turn is quicker than a general search, which
// the scanner would call for every character of a path's text.
bool setHolds(QStringView set, QChar character)
{
    for (const QChar member : set)
        if (member == character)
            return true;
    return false;
}

} // namespace

bool SVGTextScanner::atEnd()
{
    skipWhiteSpace();
    return mPosition >= mText.size();
}

void SVGTextScanner::skipWhiteSpace()
{
    while (mPosition < mText.size() && mText[mPosition].isSpace())
        ++mPosition;
}

qsizetype SVGTextScanner::digitRunEnd(qsizetype from) const
{
    while (from < mText.size() && mText[from].isDigit() && mText[from].unicode() < 128)
        ++from;
    return from;
}

std::optional<float> SVGTextScanner::scanNumber()
{
    skipWhiteSpace();
    qsizetype end = mPosition;
    if (end < mText.size() && (mText[end] == u'+' || mText[end] == u'-'))
        ++end;
    const qsizetype integerStart = end;
    end = digitRunEnd(end);
    qsizetype digits = end - integerStart;
    if (end < mText.size() && mText[end] == u'.') {
        const qsizetype fractionEnd = digitRunEnd(end + 1);
        digits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    if (digits == 0)
        return std::nullopt;
    if (end < mText.size() && (mText[end] == u'e' || mText[end] == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < mText.size() && (mText[exponent] == u'+' || mText[exponent] == u'-'))
            ++exponent;
        const qsizetype exponentEnd = digitRunEnd(exponent);
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    bool ok = false;
    const double value = tokenValue(mText.mid(mPosition, end - mPosition), ok);
    mPosition = end;
    if (!ok || !std::isfinite(static_cast<float>(value)))
        return std::nullopt;
    return static_cast<float>(value);
}

QStringView SVGTextScanner::scanCharactersFromSet(QStringView set)
{
    skipWhiteSpace();
    const qsizetype start = mPosition;
    while (mPosition < mText.size() && setHolds(set, mText[mPosition]))
        ++mPosition;
    return mText.mid(start, mPosition - start);
}

bool SVGTextScanner::scanCharacter(QChar character)
{
    skipWhiteSpace();
    if (mPosition >= mText.size() || mText[mPosition] != character)
        return false;
    ++mPosition;
    return true;
}

qsizetype SVGTextScanner::skipUpToCharacterFromSet(QStringView set)
{
    const qsizetype start = mPosition;
    while (mPosition < mText.size() && !setHolds(set, mText[mPosition]))
        ++mPosition;
    return mPosition - start;
}

float SVGTextScanner::leadingNumber(QStringView text)
{
    SVGTextScanner scanner(text);
    return scanner.scanNumber().value_or(0.0f);
}
