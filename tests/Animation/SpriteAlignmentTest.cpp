/*
 * Builds small documents of sprites laid along the X axis, lines them up through SpriteAlignment
 * and checks the positions, anchors or sprite lists that result. Sprites are described as
 * dictionaries, loaded into a tree, then looked up again by row position to make the list that a
 * call works on. The tag picks the kind of alignment: 0 for minimum sides, 1 for centres, 2 for
 * maximum sides and 3 for even spacing. Alignment changes the loaded sprites in place, so a case
 * that needs the starting layout loads it again.
 */
#include "Animation/SpriteAlignment.h"
#include "Animation/ZTSprite.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimatableParameterTable.h"

#include <gtest/gtest.h>

namespace {

class SpriteAlignmentTest : public DocumentTreeFixture
{
protected:
    // X position, X size and X anchor as constants.
    static Dict placed(const QString& name, float x, float size = 50, float anchor = 50)
    {
        // Index 0 is the position that x() reads back, and index 12 is the anchor that the
        // AlignAnchors checks read.
        Dict values{{AnimatableParameterTable::TimeKeyFromIndex(0), x},
                    {AnimatableParameterTable::TimeKeyFromIndex(6), size},
                    {AnimatableParameterTable::TimeKeyFromIndex(12), anchor}};
        return leaf(name, 0, 100, values);
    }
    float x(std::initializer_list<int> position) const { return sprite(position)->GetTimeParameter(0); }
    std::vector<ZTSprite*> sprites(std::initializer_list<std::initializer_list<int>> positions) const
    {
        // The list keeps the order of the positions given, which matters to tag 3: it spaces
        // sprites by their place in this list.
        std::vector<ZTSprite*> list;
        for (auto position : positions)
            list.push_back(sprite(position));
        return list;
    }
};

} // namespace

TEST_F(SpriteAlignmentTest, SidesAndCentresOfTwoSprites)
{
    struct Case
    {
        int tag;
        float first;
        float second;
    };
    // X 0 and 100, size 50, anchor 50: minimum sides at -25, maximum sides at 125, centres at 50.
    for (const Case& c : {Case{0, 0, 0}, Case{2, 100, 100}, Case{1, 50, 50}}) {
        // Loaded anew for each tag, since the case before has moved both sprites.
        load({placed("A", 0), placed("B", 100)});
        SpriteAlignment::AlignPositions(sprites({{0}, {1}}), c.tag);
        EXPECT_EQ(x({0}), c.first) << "tag " << c.tag;
        EXPECT_EQ(x({1}), c.second) << "tag " << c.tag;
    }
}

// Positions go far past a million either way: the sprites' own sides and centres are the extremes, wherever
// they lie.
TEST_F(SpriteAlignmentTest, SpritesFarAlongTheAxisAlignToTheirOwnSides)
{
    struct Case
    {
        float first;
        float second;
        float third;
        int tag;
        float expected[3];
    };
    // With tag 3 the list order decides who stands where: from 2e6, 4e6 and 3e6 the second sprite
    // goes to 3e6 and the third to 4e6. Whole numbers of this size are exact in a float, so the
    // results can be compared with EXPECT_EQ.
    const Case cases[] = {
        {2e6f, 4e6f, 3e6f, 0, {2e6f, 2e6f, 2e6f}},       {2e6f, 4e6f, 3e6f, 1, {3e6f, 3e6f, 3e6f}},
        {2e6f, 4e6f, 3e6f, 2, {4e6f, 4e6f, 4e6f}},       {2e6f, 4e6f, 3e6f, 3, {2e6f, 3e6f, 4e6f}},
        {-2e6f, -4e6f, -3e6f, 0, {-4e6f, -4e6f, -4e6f}}, {-2e6f, -4e6f, -3e6f, 1, {-3e6f, -3e6f, -3e6f}},
        {-2e6f, -4e6f, -3e6f, 2, {-2e6f, -2e6f, -2e6f}}, {-2e6f, -4e6f, -3e6f, 3, {-4e6f, -3e6f, -2e6f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.first << ", tag " << c.tag);
        load({placed("A", c.first), placed("B", c.second), placed("C", c.third)});
        SpriteAlignment::AlignPositions(sprites({{0}, {1}, {2}}), c.tag);
        EXPECT_EQ(x({0}), c.expected[0]);
        EXPECT_EQ(x({1}), c.expected[1]);
        EXPECT_EQ(x({2}), c.expected[2]);
    }
}

// A negative size mirrors the object about its centre: its minimum side is still the one towards minus.
TEST_F(SpriteAlignmentTest, AMirroredSpriteAlignsByTheSidesItIsDrawnWith)
{
    // For size -20 and anchor 0 the sprite lies wholly on the minus side of its position. Tag 0
    // takes its side at -20, so the other sprite, 25 from side to centre, lands on 5. Tag 2 takes
    // the side at 125, which is the mirrored sprite's own position.
    struct Case
    {
        float size;
        float anchor;
        int tag;
        float mirrored;
        float other;
    };
    // The other sprite: X 100, size 50, anchor 50, from 75 to 125.
    const Case cases[] = {{-50, 50, 0, 0, 0},     // drawn from -25 to 25
                          {-50, 50, 2, 100, 100}, //
                          {-20, 0, 0, 0, 5},      // drawn from -20 to 0
                          {-20, 0, 2, 125, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << ", anchor " << c.anchor << ", tag " << c.tag);
        load({placed("A", 0, c.size, c.anchor), placed("B", 100)});
        SpriteAlignment::AlignPositions(sprites({{0}, {1}}), c.tag);
        EXPECT_EQ(x({0}), c.mirrored);
        EXPECT_EQ(x({1}), c.other);
    }
}

TEST_F(SpriteAlignmentTest, DistributingFollowsTheListsOrderNotTheAxis)
{
    load({placed("A", 100), placed("B", 0), placed("C", 40)});
    // The list runs B, A, C, so B gets the minimum 0, A the middle 50 and C the maximum 100,
    // although C at 40 lay between the other two.
    SpriteAlignment::AlignPositions(sprites({{1}, {0}, {2}}), 3);
    EXPECT_EQ(x({1}), 0.0f);
    EXPECT_EQ(x({0}), 50.0f);
    EXPECT_EQ(x({2}), 100.0f);
}

TEST_F(SpriteAlignmentTest, AnAnchorOffTheCentreKeepsTheSideWhereItBelongs)
{
    // B's anchor at 0: its minimum side is its position.
    load({placed("A", 0, 50, 50), placed("B", 100, 20, 0)});
    // A reaches from -25 to 25, so the shared minimum side is -25. B moves there itself, with no
    // half size added.
    SpriteAlignment::AlignPositions(sprites({{0}, {1}}), 0);
    EXPECT_EQ(x({1}), -25.0f);
    SpriteAlignment::AlignAnchors(sprites({{0}, {1}}), 2);
    EXPECT_EQ(sprite({1})->GetTimeParameter(12), 100.0f);
    SpriteAlignment::AlignAnchors(sprites({{0}, {1}}), 3);
    EXPECT_EQ(sprite({1})->GetTimeParameter(12), 100.0f) << "distribute moves no anchor";
}

TEST_F(SpriteAlignmentTest, TheSpritesOfACommand)
{
    load({folder("F", {placed("a", 0), placed("b", 10), placed("c", 20)}), placed("D", 0), placed("E", 5)});
    // One folder stands for its children, in row order. One plain sprite has nothing to line up
    // with, so the list comes back empty.
    EXPECT_EQ(SpriteAlignment::spritesToAlign(sprites({{0}})), sprites({{0, 0}, {0, 1}, {0, 2}}))
        << "a single folder lines up its children";
    EXPECT_TRUE(SpriteAlignment::spritesToAlign(sprites({{1}})).empty());
    node({2})->SetLocked(true);
    EXPECT_TRUE(SpriteAlignment::spritesToAlign(sprites({{1}, {2}})).empty()) << "one locked of two";
    // The locked row drops out and the other two keep the order they were given in, not their row
    // order.
    EXPECT_EQ(SpriteAlignment::spritesToAlign(sprites({{2}, {1}, {0, 0}})), sprites({{1}, {0, 0}}));
}
