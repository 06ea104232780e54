#include "PathsAndText/SVGTextScanner.h"

#include <gtest/gtest.h>

#include <QString>

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The number a token is: the correctly rounded double of its decimal text, as a float when a float holds
// it. A token the fast decimal reading cannot take goes the way of every token.
std::optional<float> correctlyRounded(const std::string& token)
{
    const std::string text = token.starts_with('+') ? token.substr(1) : token;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    bool ok = error == std::errc() && end == text.data() + text.size();
    if (error == std::errc::result_out_of_range)
        value = QString::fromStdString(token).toDouble(&ok);
    if (!ok || !std::isfinite(static_cast<float>(value)))
        return std::nullopt;
    return static_cast<float>(value);
}

// Compares the bits, so that -0 and 0 differ.
void expectScannedAsRounded(const std::string& token)
{
    const QString text = QString::fromStdString(token + " L");
    SVGTextScanner scanner(text);
    const std::optional<float> scanned = scanner.scanNumber();
    const std::optional<float> expected = correctlyRounded(token);
    ASSERT_EQ(scanned.has_value(), expected.has_value()) << token;
    if (expected)
        EXPECT_EQ(std::bit_cast<uint32_t>(*scanned), std::bit_cast<uint32_t>(*expected)) << token;
    EXPECT_EQ(scanner.position(), qsizetype(token.size())) << token;
}

} // namespace

TEST(SVGTextScannerTest, NumbersReadAsTheirCorrectlyRoundedValue)
{
    // Around the bounds of the exact reading: 15 and 16 significant digits, powers of ten of 22 and 23,
    // leading and trailing zeros, signed zeros, and values past a float either way.
    const std::vector<std::string> signs = {"", "+", "-"};
    const std::vector<std::string> integers = {"",
                                               "0",
                                               "7",
                                               "00012",
                                               "123456789012345",
                                               "1234567890123456",
                                               "9007199254740993",
                                               "99999999999999999999"};
    const std::vector<std::string> fractions = {"",
                                                ".",
                                                ".5",
                                                ".000123",
                                                ".1234567890123456789",
                                                ".30000000000000004",
                                                ".100000000000000",
                                                ".0000000000000000000000001"};
    const std::vector<std::string> exponents = {
        "",     "e0",   "e22", "e-22", "E+23", "e-23",  "e38",
        "e-45", "e-46", "e39", "e308", "e309", "e-400", "e0000000000000000007"};
    for (const std::string& sign : signs)
        for (const std::string& integer : integers)
            for (const std::string& fraction : fractions) {
                if (integer.empty() && fraction.size() < 2)
                    continue;
                for (const std::string& exponent : exponents)
                    expectScannedAsRounded(sign + integer + fraction + exponent);
            }
}

TEST(SVGTextScannerTest, NumbersAtOrJustOffHalfwayBetweenTwoFloatsRoundTheirOwnWay)
{
    // Exactly between two floats, a number rounds to the even one. Just below halfway, with more digits than
    // a double holds as an integer, it rounds down: read through its digits rounded to a double first, it
    // would land on halfway and round up to the even float.
    const char* const tokens[] = {
        "8388608.5",    "83886085e-1", "8388609.5",          "16777217",          "167772170e-1",
        "0.16777217e8", "-8388608.50", "16777215.499999999", "9999999.499999999", "-16777215.499999999"};
    for (const char* token : tokens)
        expectScannedAsRounded(token);
}

TEST(SVGTextScannerTest, RandomDecimalsReadAsTheirCorrectlyRoundedValue)
{
    std::mt19937 generator(48);
    const auto digits = [&generator](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + generator() % 10);
        return text;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string token = generator() % 3 == 0 ? "-" : "";
        const std::string integer = digits(int(generator() % 18));
        token += integer;
        if (integer.empty() || generator() % 2 == 0)
            token += "." + digits(1 + int(generator() % 18));
        if (generator() % 3 == 0)
            token += std::string(generator() % 2 ? "e" : "e-") + digits(1 + int(generator() % 2));
        expectScannedAsRounded(token);
    }
}
