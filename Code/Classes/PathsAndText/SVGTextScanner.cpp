#include "PathsAndText/SVGTextScanner.h"

#include <cmath>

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
    const double value = mText.mid(mPosition, end - mPosition).toDouble(&ok);
    mPosition = end;
    if (!ok || !std::isfinite(static_cast<float>(value)))
        return std::nullopt;
    return static_cast<float>(value);
}

QStringView SVGTextScanner::scanCharactersFromSet(QStringView set)
{
    skipWhiteSpace();
    const qsizetype start = mPosition;
    while (mPosition < mText.size() && set.contains(mText[mPosition]))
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
    while (mPosition < mText.size() && !set.contains(mText[mPosition]))
        ++mPosition;
    return mPosition - start;
}

float SVGTextScanner::leadingNumber(QStringView text)
{
    SVGTextScanner scanner(text);
    return scanner.scanNumber().value_or(0.0f);
}
