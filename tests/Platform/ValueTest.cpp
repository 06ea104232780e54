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

// Keys are kept in sorted order however they arrive, and a key given again keeps its last value, whether
// the dictionary is built entry by entry, from a list or from a reader's entries.
TEST(ValueTest, KeysInAnyOrderAreKeptSortedWithTheLastValueWinning)
{
    const QStringList sorted{"a", "b", "c", "d", "e"};
    const QList<QStringList> orders{
        {"a", "b", "c", "d", "e"},
        {"e", "d", "c", "b", "a"},
        {"c", "a", "e", "b", "d"},
        {"b", "d", "a", "b", "e", "c", "a"},
    };
    for (const QStringList& order : orders) {
        Dict bySet;
        Dict bySubscript;
        Dict::Entries entries;
        for (int i = 0; i < order.size(); ++i) {
            bySet.set(order[i], i);
            bySubscript[order[i]] = i;
            entries.emplace_back(order[i], i);
        }
        const Dict fromEntries(std::move(entries));
        const Dict* const built[] = {&bySet, &bySubscript, &fromEntries};
        for (const Dict* dict : built) {
            EXPECT_EQ(dict->keys(), sorted) << order.join(',').toStdString();
            for (const QString& key : sorted)
                EXPECT_EQ(dict->getInt(key, -1), order.lastIndexOf(key)) << order.join(',').toStdString();
        }
        EXPECT_EQ(bySet, bySubscript);
        EXPECT_EQ(bySet, fromEntries);
    }

    Dict dict{{"b", 1}, {"a", 2}, {"b", 3}};
    EXPECT_EQ(dict.getInt("b"), 3);
    // A value taken from the dictionary itself survives the key it is set under being added.
    dict.set("c", dict.value("a"));
    dict.set("0", std::move(*dict.find("b")));
    EXPECT_EQ(dict.keys(), QStringList({"0", "a", "b", "c"}));
    EXPECT_EQ(dict.getInt("c"), 2);
    EXPECT_EQ(dict.getInt("0"), 3);
    EXPECT_TRUE(dict.remove("a"));
    EXPECT_FALSE(dict.remove("a"));
    EXPECT_EQ(dict.keys(), QStringList({"0", "b", "c"}));
    EXPECT_EQ(dict.find("a"), nullptr);
}

TEST(ValueTest, AContainerIsSharedWhileAnotherValueHoldsIt)
{
    Value list(ValueArray{1, 2});
    Value dict(Dict{{"a", 1}});
    EXPECT_FALSE(list.sharesContainer());
    EXPECT_FALSE(dict.sharesContainer());
    EXPECT_FALSE(Value(1).sharesContainer());
    {
        const Value copies[] = {list, dict};
        EXPECT_TRUE(list.sharesContainer());
        EXPECT_TRUE(copies[1].sharesContainer());
    }
    EXPECT_FALSE(list.sharesContainer());
    const Value copy = dict;
    dict.dict().set("b", 2); // a change takes a container of its own
    EXPECT_FALSE(dict.sharesContainer());
    EXPECT_FALSE(copy.sharesContainer());
}
