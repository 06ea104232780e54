#include "Platform/Geometry/GeometryStrings.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// %g's precision first; 9 significant digits always identify a float.
constexpr int kShortestPrecision = 6;
constexpr int kFloatRoundTripPrecision = 9;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number begins at a digit, or at a sign or a point that a digit follows ("-.5" included).
bool startsNumber(const char* p, const char* end)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    if (p < end && *p == '.')
        ++p;
    return p < end && isDigit(*p);
}

double readNumber(const char*& p, const char* end)
{
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // Read straight into a float, as the geometry was: no double rounding, and "too large" is exact.
    float value = 0.0f;
    auto [next, ec] = std::from_chars(p, end, value, std::chars_format::general);
    p = next;
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return negative ? -value : value;
}

// Scans the first N numbers of the text in order; numbers the text lacks stay 0.
template <size_t N> std::array<double, N> scanNumbers(QStringView text)
{
    std::array<double, N> numbers{};
    const QByteArray bytes = text.toUtf8();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    size_t found = 0;
    while (p < end && found < N) {
        if (startsNumber(p, end))
            numbers[found++] = readNumber(p, end);
        else
            ++p;
    }
    return numbers;
}

} // namespace

QString GeometryStrings::formatNumber(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX)
        return QStringLiteral("0");
    const float single = static_cast<float>(value);
    std::array<char, 32> buffer{};
    for (int precision = kShortestPrecision;; ++precision) {
        auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), single,
                                       std::chars_format::general, precision);
        float readBack = 0.0f;
        std::from_chars(buffer.data(), end, readBack, std::chars_format::general);
        if (readBack == single || precision >= kFloatRoundTripPrecision)
            return QString::fromLatin1(buffer.data(), end - buffer.data());
    }
}

QString GeometryStrings::stringFromPoint(const QPointF& point)
{
    return QStringLiteral("{%1, %2}").arg(formatNumber(point.x()), formatNumber(point.y()));
}

QString GeometryStrings::stringFromSize(const QSizeF& size)
{
    return QStringLiteral("{%1, %2}").arg(formatNumber(size.width()), formatNumber(size.height()));
}

QString GeometryStrings::stringFromRect(const QRectF& rect)
{
    return QStringLiteral("{%1, %2}").arg(stringFromPoint(rect.topLeft()), stringFromSize(rect.size()));
}

QString GeometryStrings::colorString(const RGBAColor& color)
{
    return stringFromRect(QRectF(color.r, color.g, color.b, color.a));
}

QPointF GeometryStrings::pointFromString(QStringView text)
{
    const auto n = scanNumbers<2>(text);
    return QPointF(n[0], n[1]);
}

QSizeF GeometryStrings::sizeFromString(QStringView text)
{
    const auto n = scanNumbers<2>(text);
    return QSizeF(n[0], n[1]);
}

QRectF GeometryStrings::rectFromString(QStringView text)
{
    const auto n = scanNumbers<4>(text);
    return QRectF(n[0], n[1], n[2], n[3]);
}

RGBAColor GeometryStrings::colorFromString(QStringView text)
{
    const auto n = scanNumbers<4>(text);
    return RGBAColor{static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]),
                     static_cast<float>(n[3])};
}
