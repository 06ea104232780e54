/*
 * Builds the two built-in colour tables and converts tables to and from their stored form. Both
 * readers pass their own built-in table to fromArchive(), which returns it whenever the stored
 * data is unusable, so callers get at least 76 colours in every case. archive() writes the list of
 * colour strings that fromArchive() reads back.
 */
#include "Animation/CurveColorTables.h"

#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/Archive.h"

#include <initializer_list>

namespace {

constexpr RGBAColor kRed{1, 0, 0, 1};
constexpr RGBAColor kGreen{0, 1, 0, 1};
constexpr RGBAColor kBlue{0, 0, 1, 1};
constexpr RGBAColor kSky{0, 0.6f, 1, 1};
constexpr RGBAColor kMagenta{1, 0, 1, 1};
constexpr RGBAColor kAmber{1, 0.6f, 0, 1};
constexpr RGBAColor kPurple{0.5f, 0, 0.5f, 1};
constexpr RGBAColor kBrown{0.6f, 0.4f, 0.2f, 1};
constexpr RGBAColor kDarkGrey{1.0f / 3, 1.0f / 3, 1.0f / 3, 1};
constexpr RGBAColor kPink{1, 0.51f, 0.51f, 1};
constexpr RGBAColor kMint{0.66f, 1, 0.66f, 1};
constexpr RGBAColor kLavender{0.5f, 0.51f, 1, 1};
constexpr RGBAColor kWhite{1, 1, 1, 1};
constexpr RGBAColor kOrange{1, 0.5f, 0, 1};
constexpr RGBAColor kYellow{1, 1, 0, 1};
constexpr RGBAColor kCyan{0, 1, 1, 1};
constexpr RGBAColor kGrey{0.5f, 0.5f, 0.5f, 1};

void paint(std::vector<RGBAColor>& table, std::initializer_list<int> indexes, const RGBAColor& color)
{
    // Indexes are not checked against the table, so they must stay below kColorCount.
    for (int index : indexes)
        table[index] = color;
}

} // namespace

std::vector<RGBAColor> CurveColorTables::CreateBezierColorsArray()
{
    // Grey is the colour of each index not painted below, which are 34 to 67 and 71. No index
    // appears in two lists, so the order of the calls does not matter.
    std::vector<RGBAColor> table(kColorCount, kGrey);
    paint(table, {0, 17, 25, 73}, kRed);
    paint(table, {1, 18, 26, 74}, kGreen);
    paint(table, {2, 19, 27, 70}, kBlue);
    paint(table, {3, 20, 28}, kSky);
    paint(table, {4, 21, 29, 69, 75}, kMagenta);
    paint(table, {5}, kAmber);
    paint(table, {6}, kPurple);
    paint(table, {7, 23, 33}, kBrown);
    paint(table, {8}, kDarkGrey);
    paint(table, {9}, kPink);
    paint(table, {10}, kMint);
    paint(table, {11}, kLavender);
    paint(table, {12}, {0.6f, 0, 0, 1});
    paint(table, {13}, {0, 0.4f, 0, 1});
    paint(table, {14}, {0.16f, 0.2f, 0.66f, 1});
    paint(table, {15, 24, 31}, kWhite);
    paint(table, {16, 32, 68}, kOrange);
    paint(table, {22, 30}, kYellow);
    paint(table, {72}, kCyan);
    return table;
}

std::vector<RGBAColor> CurveColorTables::CreateBezierColorsForSpriteLightArray()
{
    std::vector<RGBAColor> table(kColorCount, kGrey);
    const RGBAColor first[] = {kRed, kGreen, kBlue, kSky, kMagenta, kAmber, kPurple, kBrown, kDarkGrey};
    for (int i = 0; i < 9; ++i)
        table[i] = first[i];
    const RGBAColor group[] = {kPink, kMint, kLavender, {0.66f, 0.66f, 0.66f, 1}};
    // The four colours repeat three times: index 9 is pink, 12 is light grey, 13 is pink again and
    // 20 is light grey. Indexes 21 to 75 keep the grey fill.
    for (int i = 9; i <= 20; ++i)
        table[i] = group[(i - 9) % 4];
    return table;
}

std::vector<RGBAColor> CurveColorTables::anySpriteColorsFromArchive(const QByteArray& data)
{
    return fromArchive(data, CreateBezierColorsArray());
}

std::vector<RGBAColor> CurveColorTables::spriteLightColorsFromArchive(const QByteArray& data)
{
    return fromArchive(data, CreateBezierColorsForSpriteLightArray());
}

std::vector<RGBAColor> CurveColorTables::fromArchive(const QByteArray& data, std::vector<RGBAColor> builtIn)
{
    const std::optional<Value> value = data.isEmpty() ? std::nullopt : Archive::unarchive(data, nullptr);
    // The length is tested before any colour is parsed; exactly 1024 entries still pass.
    if (!value || !value->isArray() || value->array().empty() || value->array().size() > kMaxStoredColors)
        return builtIn;
    std::vector<RGBAColor> colors;
    for (const Value& entry : value->array()) {
        // One entry that is not a string rejects the whole table, so stored and built-in colours
        // are never mixed.
        if (!entry.isString())
            return builtIn;
        colors.push_back(GeometryStrings::colorFromString(entry.toString()));
    }
    // Only short tables are changed: 70 stored colours gain six greys, while 80 stay 80. Code that
    // uses the result must not assume exactly 76.
    if (colors.size() < static_cast<size_t>(kColorCount))
        colors.resize(kColorCount, kGrey);
    return colors;
}

QByteArray CurveColorTables::archive(const std::vector<RGBAColor>& colors)
{
    // An empty list is written as an empty array, which fromArchive() answers with the built-in
    // table.
    ValueArray array;
    for (const RGBAColor& color : colors)
        array.emplace_back(GeometryStrings::colorString(color));
    return Archive::archive(Value(std::move(array)));
}
