#include "Platform/Geometry/GeometryStrings.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// %g's precision first; 9 significant digits always identify a float.
constexpr int kShortestPrecision = 6;
constexpr int kFloatRoundTripPrecision = 9;
// Whole numbers below this have no exponent in %g's form at its first precision.
constexpr float kPlainWholeLimit = 1e6f;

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

// The text of numbers and their braces, in a buffer long enough for a rectangle of the longest numbers.
class GeometryText
{
public:
    GeometryText() = default;
    GeometryText(const GeometryText&) = delete;
    GeometryText& operator=(const GeometryText&) = delete;

    void append(std::string_view text)
    {
        std::memcpy(mEnd, text.data(), text.size());
        mEnd += text.size();
    }

    // The shortest of %g's forms from six significant digits up that reads back as the same float; numbers
    // beyond a float are 0.
    void appendNumber(double value)
    {
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) {
            append("0");
            return;
        }
        const float single = static_cast<float>(value);
        // Whole numbers below a million are their digits in every form: most of a document's colours and
        // rectangles are 0 and 1, and each form tried is a conversion and a reading back.
        if (std::fabs(single) < kPlainWholeLimit && single == std::trunc(single)) {
            if (std::signbit(single))
                append("-");
            mEnd =
                std::to_chars(mEnd, mBuffer.data() + mBuffer.size(), static_cast<int>(std::fabs(single))).ptr;
            return;
        }
        char* const start = mEnd;
        for (int precision = kShortestPrecision;; ++precision) {
            const auto [end, ec] = std::to_chars(start, mBuffer.data() + mBuffer.size(), single,
                                                 std::chars_format::general, precision);
            float readBack = 0.0f;
            std::from_chars(start, end, readBack, std::chars_format::general);
            if (readBack == single || precision >= kFloatRoundTripPrecision) {
                mEnd = end;
                return;
            }
        }
    }

    void appendPair(double first, double second)
    {
        append("{");
        appendNumber(first);
        append(", ");
        appendNumber(second);
        append("}");
    }

    QString toString() const { return QString::fromLatin1(mBuffer.data(), mEnd - mBuffer.data()); }

private:
    // Four numbers of at most 16 characters each ("-1.17549435e-38") and the braces between them.
    std::array<char, 128> mBuffer{};
    char* mEnd = mBuffer.data();
};

} // namespace

QString GeometryStrings::formatNumber(double value)
{
    GeometryText text;
    text.appendNumber(value);
    return text.toString();
}

QString GeometryStrings::stringFromPoint(const QPointF& point)
{
    GeometryText text;
    text.appendPair(point.x(), point.y());
    return text.toString();
}

QString GeometryStrings::stringFromSize(const QSizeF& size)
{
    GeometryText text;
    text.appendPair(size.width(), size.height());
    return text.toString();
}

// A document's save writes a rectangle or a colour for every face and texture of every object: its text is
// made in one buffer and becomes one string.
QString GeometryStrings::stringFromRect(const QRectF& rect)
{
    GeometryText text;
    text.append("{");
    text.appendPair(rect.x(), rect.y());
    text.append(", ");
    text.appendPair(rect.width(), rect.height());
    text.append("}");
    return text.toString();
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
