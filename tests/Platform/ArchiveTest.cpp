/*
 * Checks that an archive is the binary property list of a value, and that index sets survive being
 * stored as values. Writing an index set is forgiving: it sorts, and drops repeats and negatives.
 * Reading is strict: malformed input gives an empty result, with the reason in the error string.
 */
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <gtest/gtest.h>

TEST(ArchiveTest, ArchiveIsTheBinaryPropertyListOfTheValue)
{
    const Value value(Dict{{"gBackground", Dict{{"color", Value("{{1, 0.5}, {0.25, 1}}")}}},
                           {"selection", Archive::fromIndexSet({3, 1})}});
    QString error;
    const QByteArray bytes = Archive::archive(value, &error);
    ASSERT_TRUE(bytes.startsWith("bplist00")) << error.toStdString();
    EXPECT_EQ(bytes, PropertyListCodec::toBinary(value));
    EXPECT_EQ(Archive::unarchive(bytes, &error), value) << error.toStdString();
}

TEST(ArchiveTest, UnarchiveRefusesAnythingButABinaryPropertyList)
{
    QString error;
    EXPECT_FALSE(Archive::unarchive(PropertyListCodec::toXml(Value(1)), &error));
    EXPECT_TRUE(error.contains("binary property list")) << error.toStdString();
    // The header is right, but two bytes after it cannot hold the trailer of a binary property
    // list, so the header alone must not be enough.
    EXPECT_FALSE(Archive::unarchive(QByteArray("bplist00\x01\x02", 10), &error));
    EXPECT_FALSE(error.isEmpty());
    // Property lists have no null, so nothing can be written; the empty byte array is how
    // archive() reports failure.
    EXPECT_TRUE(Archive::archive(Dict{{"x", Value()}}, &error).isEmpty());
    EXPECT_TRUE(error.contains("null")) << error.toStdString();
}

TEST(ArchiveTest, IndexSetIsWrittenSortedAndDistinct)
{
    EXPECT_EQ(Archive::fromIndexSet({5, 1, 3, 3, -2, 0}), Value(ValueArray{0, 1, 3, 5}));
    EXPECT_EQ(Archive::fromIndexSet({}), Value(ValueArray{}));
    const std::vector<int> indexes{0, 2, static_cast<int>(Archive::maxIndex)};
    QString error;
    EXPECT_EQ(Archive::toIndexSet(Archive::fromIndexSet(indexes), &error), indexes);
    EXPECT_TRUE(error.isEmpty());
}

TEST(ArchiveTest, MalformedIndexSetsReadAsEmptyWithAReason)
{
    struct Case
    {
        const char* name;
        Value value;
        const char* expected;
    };
    // One bad element empties the whole result. The sum with maxIndex is done in long long so that
    // it cannot overflow int. 1LL << 40 needs its range check before any narrowing: cut to 32 bits
    // it would be 0, a valid index.
    const Case cases[] = {
        {"not an array", Value(Dict{{"0", 1}}), "not an array"},
        {"string element", Value(ValueArray{1, "2"}), "other than an integer"},
        {"real element", Value(ValueArray{1, 2.0}), "other than an integer"},
        {"negative", Value(ValueArray{-1, 2}), "outside"},
        {"too large", Value(ValueArray{1, static_cast<long long>(Archive::maxIndex) + 1}), "outside"},
        {"beyond int", Value(ValueArray{1LL << 40}), "outside"},
        {"unsorted", Value(ValueArray{3, 1}), "rising order"},
        {"repeated", Value(ValueArray{1, 1}), "rising order"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_TRUE(Archive::toIndexSet(c.value, &error).empty()) << c.name;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.name << ": " << error.toStdString();
    }
}
