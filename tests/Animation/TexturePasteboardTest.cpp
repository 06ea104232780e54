#include "Animation/TexturePasteboard.h"
#include "Platform/PropertyList/Archive.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

Dict slotDict()
{
    return Dict{{"mapPath", "wood.png"}, {"mapOn", 1},
                {"mapFillMode", 2},      {"mapRect", "{{0, 0}, {1, 1}}"},
                {"mapAngle", 15.0},      {"mapBlendOpacity", 0.5},
                {"movieLoop", true},     {"mFaceIndex", 3},
                {"mTexIndex", 1}};
}

TEST(TexturePasteboardTest, ReadsTheSlotAndTheWellItCameFrom)
{
    Dict withExtra = slotDict();
    withExtra.set("mSomethingElse", "kept out");
    const std::optional<TexturePasteboard::Slot> slot =
        TexturePasteboard::decode(Archive::archive(Value(withExtra)));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->face, 3);
    EXPECT_EQ(slot->unit, 1);
    EXPECT_EQ(slot->textureDict.getString("mapPath"), "wood.png");
    EXPECT_FLOAT_EQ(slot->textureDict.getFloat("mapAngle"), 15.0f);
    EXPECT_FALSE(slot->textureDict.contains("mSomethingElse"));
    EXPECT_FALSE(slot->textureDict.contains("mFaceIndex"));
}

TEST(TexturePasteboardTest, RefusesWhatNoWellWrites)
{
    struct Case
    {
        const char* what;
        const char* key;
        Value value;
    };
    const Case cases[] = {
        {"no face", "mFaceIndex", Value()},
        {"a negative face", "mFaceIndex", Value(-1)},
        {"a face beyond any object", "mFaceIndex", Value(1 << 20)},
        {"a unit beyond any renderer", "mTexIndex", Value(32)},
        {"a unit as text", "mTexIndex", Value("1")},
        {"a path that is no text", "mapPath", Value(7)},
        {"a path longer than any file's", "mapPath", Value(QString(5000, 'a'))},
        {"an angle without end", "mapAngle", Value(std::numeric_limits<double>::infinity())},
        {"an opacity that is no number", "mapBlendOpacity", Value(Dict{})},
    };
    for (const Case& c : cases) {
        Dict dict = slotDict();
        if (c.value.isNull())
            dict.remove(c.key);
        else
            dict.set(c.key, c.value);
        EXPECT_FALSE(TexturePasteboard::decode(Archive::archive(Value(dict)))) << c.what;
    }
    EXPECT_FALSE(TexturePasteboard::decode(QByteArray("not a property list")));
    EXPECT_FALSE(TexturePasteboard::decode(Archive::archive(Value(ValueArray{Value(1)}))));
    EXPECT_FALSE(TexturePasteboard::decode(QByteArray(TexturePasteboard::kMaxBytes + 1, 'x')));
}

} // namespace
