/*
 * Checks how one list of controls, each with a title, a tag and a position, yields the identifiers
 * a toolbar allows, its default set, lookup by identifier and permission to insert. The tests
 * share one constant list and call only const queries on it, so they can run in any order.
 */
#include "Application/StageToolbarItems.h"

#include <gtest/gtest.h>

namespace {

using Control = StageToolbarItems::Control;

// Controls listed out of their left-to-right order, as subviews of a view come.
const StageToolbarItems kItems({
    {"Play", 7001, 300},
    {"Tool", 0, 0},
    {QString(), StageToolbarItems::kFlexibleSpaceTag, 250},
    {"3D Objects", 4003, 100},
    {QString(), StageToolbarItems::kSeparatorTag, 50},
    {QString(), 4012, 120},
    {"Views", 0, 400},
});

TEST(StageToolbarItemsTest, AllowsOnlyControlsThatTheUserMayAddThenTheStandardItems)
{
    EXPECT_EQ(kItems.toolbarAllowedItemIdentifiers(),
              (QStringList{"3D Objects", "Play", StageToolbarItems::kSeparatorIdentifier,
                           StageToolbarItems::kSpaceIdentifier, StageToolbarItems::kFlexibleSpaceIdentifier,
                           StageToolbarItems::kCustomizeIdentifier}))
        << "left to right; untitled controls, separators, spaces and tag-0 controls are not among them";
}

TEST(StageToolbarItemsTest, DefaultSetFollowsTheControlsFromLeftToRight)
{
    // Sorted by position: Tool 0, separator 50, 3D Objects 100, 4012 at 120, flexible space 250,
    // Play 300, Views 400. The untitled 4012 drops out, as it has neither a title nor a special
    // tag.
    EXPECT_EQ(kItems.toolbarDefaultItemIdentifiers(),
              (QStringList{"Tool", StageToolbarItems::kSeparatorIdentifier, "3D Objects",
                           StageToolbarItems::kFlexibleSpaceIdentifier, "Play", "Views"}));
}

TEST(StageToolbarItemsTest, ItemsAreFoundByIdentifierAndPlacedOnlyWhereAllowed)
{
    const Control* play = kItems.itemForItemIdentifier("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->tag, 7001);
    EXPECT_EQ(kItems.itemForItemIdentifier("Missing"), nullptr);
    EXPECT_EQ(kItems.itemForItemIdentifier(QString()), nullptr) << "separators are no items";

    // Views is absent from the allowed identifiers, so its place in the default set is enough.
    EXPECT_TRUE(kItems.mayInsert("Views")) << "a tag-0 control of the default set";
    EXPECT_TRUE(kItems.mayInsert("Play"));
    EXPECT_FALSE(kItems.mayInsert("Missing"));
}

} // namespace
