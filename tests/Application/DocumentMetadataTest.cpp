#include "Application/DocumentMetadata.h"

#include <gtest/gtest.h>

namespace {

Value namedItem(const char* name, ValueArray subItems = {})
{
    return Dict{{"name", name}, {"subItems", std::move(subItems)}};
}

} // namespace

// The names of a held tree are those the sprite tree gives: each once, where it first stands, parents first.
TEST(DocumentMetadataTest, SpriteNamesAreEachListedOnceParentsFirst)
{
    const Dict tree{{"subItems", ValueArray{namedItem("A", {namedItem("A1"), namedItem(""), namedItem("B"),
                                                            namedItem("A1", {namedItem("A")})}),
                                            namedItem("B"), namedItem("Empty")}}};
    EXPECT_EQ(DocumentMetadata::SpriteNames(tree), QStringList({"A", "A1", "B", "Empty"}));
    EXPECT_TRUE(DocumentMetadata::SpriteNames(Dict()).isEmpty());
}
