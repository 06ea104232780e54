/*
 * Checks how picking sprites on the stage changes the global selection and opens collapsed groups
 * in the outline. The selection is read from gMultiSelectedSprites and gSpritesSelectedSprite. A
 * new StageSpriteSelection is built for each call, so what one call leaves for the next lies in
 * the tree and these globals, not in that object.
 */
#include "Stage/StageSpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "StageTreeFixture.h"

#include <QStringList>

namespace {

// The outline's answers: it records the groups it is told to expand.
class RecordingViews : public SpriteTreeViews
{
public:
    void ExpandItem(ZTTreeNode& node) override { expanded << node.name(); }
    QStringList expanded;
};

class StageSpriteSelectionTest : public StageTreeFixture
{
protected:
    void SetUp() override
    {
        StageTreeFixture::SetUp();
        SpriteTreeViews::install(&views);
        Dict closed = folder("closed", {folder("inner", {rectangle("deep", 0, 0, 0, 10)})});
        // Only this group is marked as collapsed; "inner" below it is not, which lets a test tell
        // the two apart.
        closed.set("isItemExpanded", false);
        load({rectangle("a", 0, 0, 0, 10), rectangle("b", 0, 0, 0, 10), closed});
    }
    void TearDown() override
    {
        // install() was given the address of a member, so it is withdrawn before the fixture and
        // its `views` are destroyed.
        SpriteTreeViews::install(nullptr);
        StageTreeFixture::TearDown();
    }

    static QStringList selectedNames()
    {
        QStringList names;
        for (const ZTSprite* s : gMultiSelectedSprites)
            names << s->mItem()->name();
        return names;
    }

    RecordingViews views;
    StageSpriteSelection stage() const { return StageSpriteSelection(*tree); }
};

TEST_F(StageSpriteSelectionTest, ShiftExtendsInRowOrderAndTakesASelectedSpriteOut)
{
    stage().SelectSprite(sprite({1}), false);
    // "b" was picked first, yet the result is "a", "b": the list follows the rows, not the clicks.
    stage().SelectSprite(sprite({0}), true);
    EXPECT_EQ(selectedNames(), QStringList({"a", "b"}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0})) << "the first row is the selected sprite";
    stage().SelectSprite(sprite({0}), true);
    EXPECT_EQ(selectedNames(), QStringList({"b"}));
    // Without the extend flag the pick replaces the selection, so "b" drops out.
    stage().SelectSprite(sprite({0}), false);
    EXPECT_EQ(selectedNames(), QStringList({"a"}));
    stage().SelectSprite(nullptr, false);
    EXPECT_TRUE(gMultiSelectedSprites.empty());
    EXPECT_EQ(gSpritesSelectedSprite, nullptr);
}

TEST_F(StageSpriteSelectionTest, CollapsedGroupsAboveTheSpriteAreExpandedTopFirst)
{
    stage().SelectSprite(sprite({2, 0, 0}), false);
    EXPECT_EQ(views.expanded, QStringList({"closed"})) << "the expanded group is left alone";
    EXPECT_EQ(gSpritesSelectedSprite, sprite({2, 0, 0}));
}

TEST_F(StageSpriteSelectionTest, SelectSpritesAddsUnlockedSpritesOnly)
{
    sprite({1})->mItem()->SetLocked(true);
    stage().SelectSprites({sprite({1})});
    EXPECT_TRUE(gMultiSelectedSprites.empty()) << "only locked sprites and no selection: nothing changes";
    stage().SelectSprite(sprite({2}), false);
    // Adds to the selected "closed" instead of replacing it; "a" joins and the locked "b" is
    // skipped.
    stage().SelectSprites({sprite({0}), sprite({1})});
    EXPECT_EQ(selectedNames(), QStringList({"a", "closed"}));
    stage().SelectSprites({});
    EXPECT_TRUE(gMultiSelectedSprites.empty()) << "an empty list clears";
}

} // namespace
