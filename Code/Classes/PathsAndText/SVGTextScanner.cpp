#include "PathsAndText/SVGTextScanner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// The numbers of a path are short decimals: at most 15 significant digits make an integer a double holds
// exactly, and so are the powers of ten up to 10^22, so one multiplication or division rounds their value
// once, correctly, as the full conversion does. Such numbers are read from their digits as they are
// scanned; any other takes tokenValue.
constexpr int kMostExactDigits = 15;
constexpr int kMostExactPowerOfTen = 22;
constexpr double kExactPowersOfTen[kMostExactPowerOfTen + 1] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The digits of a number, leading zeros left out, as one integer while it stays exact.
struct ScannedDigits
{
    uint64_t mantissa = 0;
    int counted = 0;
    bool exact = true;

    void add(char16_t digit)
    {
        if (mantissa == 0 && digit == u'0')
            return;
        if (counted == kMostExactDigits) {
            exact = false;
            return;
        }
        mantissa = mantissa * 10 + uint64_t(digit - u'0');
        ++counted;
    }
};

// The value of the digits times 10^exponent when both are exact in a double.
std::optional<double> exactDecimal(const ScannedDigits& digits, qsizetype exponent)
{
    if (!digits.exact)
        return std::nullopt;
    if (digits.mantissa == 0)
        return 0.0;
    if (exponent < -kMostExactPowerOfTen || exponent > kMostExactPowerOfTen)
        return std::nullopt;
    const double mantissa = double(digits.mantissa);
    return exponent >= 0 ? mantissa * kExactPowersOfTen[exponent] : mantissa / kExactPowersOfTen[-exponent];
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
    while (from < mText.size() && isAsciiDigit(mText[from]))
        ++from;
    return from;
}

std::optional<float> SVGTextScanner::scanNumber()
{
    skipWhiteSpace();
    qsizetype end = mPosition;
    const bool negative = end < mText.size() && mText[end] == u'-';
    if (end < mText.size() && (mText[end] == u'+' || mText[end] == u'-'))
        ++end;
    ScannedDigits digits;
    const qsizetype integerStart = end;
    for (; end < mText.size() && isAsciiDigit(mText[end]); ++end)
        digits.add(mText[end].unicode());
    qsizetype digitCount = end - integerStart;
    qsizetype fractionDigits = 0;
    if (end < mText.size() && mText[end] == u'.') {
        const qsizetype fractionStart = ++end;
        for (; end < mText.size() && isAsciiDigit(mText[end]); ++end)
            digits.add(mText[end].unicode());
        fractionDigits = end - fractionStart;
        digitCount += fractionDigits;
    }
    if (digitCount == 0)
        return std::nullopt;
    qsizetype exponent = 0;
    if (end < mText.size() && (mText[end] == u'e' || mText[end] == u'E'))
        end = scanExponent(end + 1, exponent);
    bool ok = true;
    const std::optional<double> exact = exactDecimal(digits, exponent - fractionDigits);
    const double value =
        exact ? (negative ? -*exact : *exact) : tokenValue(mText.mid(mPosition, end - mPosition), ok);
    mPosition = end;
    if (!ok || !std::isfinite(static_cast<float>(value)))
        return std::nullopt;
    return static_cast<float>(value);
}

qsizetype SVGTextScanner::scanExponent(qsizetype from, qsizetype& exponent) const
{
    // Past this the value is 0 or too large whatever the digits: the exact reading does not apply.
    constexpr qsizetype kLargestCounted = 100000;
    const bool negative = from < mText.size() && mText[from] == u'-';
    qsizetype digitsStart = from;
    if (from < mText.size() && (mText[from] == u'+' || mText[from] == u'-'))
        ++digitsStart;
    const qsizetype digitsEnd = digitRunEnd(digitsStart);
    // An "e" that no digit follows is not part of the number.
    if (digitsEnd == digitsStart)
        return from - 1;
    qsizetype value = 0;
    for (qsizetype i = digitsStart; i < digitsEnd && value < kLargestCounted; ++i)
        value = value * 10 + (mText[i].unicode() - u'0');
    exponent = negative ? -value : value;
    return digitsEnd;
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
