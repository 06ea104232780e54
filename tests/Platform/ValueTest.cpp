#include "Platform/PropertyList/Value.h"

#include <gtest/gtest.h>

#include <utility>

TEST(ValueTest, LenientReadsFollowThePlatform)
{
    Dict d{{"realAsInt", -2.9},   {"intAsBool", 3}, {"zero", 0},  {"numericString", " 42 "},
           {"realString", "2.5"}, {"yes", "YES"},   {"no", "NO"}, {"null", Value()}};
    EXPECT_EQ(d.getInt("realAsInt"), -2);
    EXPECT_TRUE(d.getBool("intAsBool"));
    EXPECT_FALSE(d.getBool("zero", true));
    EXPECT_EQ(d.getInt("numericString"), 42);
    EXPECT_DOUBLE_EQ(d.getReal("realString"), 2.5);
    EXPECT_TRUE(d.getBool("yes"));
    EXPECT_FALSE(d.getBool("no", true));
    EXPECT_EQ(d.getInt("missing", 7), 7);
    EXPECT_EQ(d.getInt("null", 7), 7);
    EXPECT_TRUE(d.contains("null"));
    EXPECT_FALSE(d.contains("missing"));
}

TEST(ValueTest, CopiesShareUntilChangedAndCompareByContents)
{
    Value a(Dict{{"list", ValueArray{1, 2.5, "x"}}});
    Value b = a;
    EXPECT_EQ(&std::as_const(a).dict(), &std::as_const(b).dict());
    b.dict()["list"].array().push_back(true);
    EXPECT_NE(&std::as_const(a).dict(), &std::as_const(b).dict());
    EXPECT_EQ(a.dict().getArray("list").size(), 3u);
    EXPECT_EQ(b.dict().getArray("list").size(), 4u);
    EXPECT_NE(a, b);
    b.dict()["list"].array().pop_back();
    EXPECT_EQ(a, b);
    EXPECT_NE(Value(1), Value(1.0)); // integer and real are different property-list types

    // A copy taken from inside a container outlives the container it came from.
    Value tree(Dict{{"child", ValueArray{"kept"}}});
    tree = tree.dict().value("child");
    EXPECT_EQ(tree, Value(ValueArray{"kept"}));
    Value scalarInside(ValueArray{"kept"});
    scalarInside = scalarInside.array().front();
    EXPECT_EQ(scalarInside, Value("kept"));

    // Changing an element of a shared array changes neither the other copies nor their elements.
    const Value element(Dict{{"n", 1}});
    Value list(ValueArray{element, element});
    const Value before = list;
    list.array()[1].dict().set("n", 2);
    EXPECT_EQ(element.dict().getInt("n"), 1);
    EXPECT_EQ(list.array()[0].dict().getInt("n"), 1);
    EXPECT_EQ(list.array()[1].dict().getInt("n"), 2);
    EXPECT_EQ(before.array()[1].dict().getInt("n"), 1);
}
