#include "Platform/PropertyList/StreamedPropertyListFile.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

Value streamedFileItem(size_t i)
{
    return Value(Dict{{"name", QStringLiteral("sprite %1").arg(i)},
                      {"curve", ValueArray{i * 0.5, i * 0.25 + 1e6, i * 0.125 + 2e6, i * 2.5 + 3e6,
                                           i * 0.75 + 4e6, int(i % 7)}},
                      {"on", true}});
}

QByteArray streamedFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A top dictionary around the streamed entry: a large block before it, spliced by the writer, and small
// values on both sides.
Dict streamedFileTop()
{
    QByteArray preview(100 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < preview.size(); ++i)
        preview[i] = static_cast<char>(i * 7 + (i >> 9));
    return Dict{{"fileVersion", 160000},
                {"preview", Dict{{"data", preview}, {"version", 1}}},
                {"spritesDict", QByteArray()},
                {"title", "Stream \r test"}};
}

} // namespace

// The file is the one PropertyListCodec::writeFile writes of the whole dictionary, whether the rest of the
// dictionary is finished before the block starts, while it is made, or only at its end, and whether the
// block is large enough to be handed on or small enough to be answered whole.
TEST(StreamedPropertyListFileTest, TheFileIsThatOfTheWholeDictionary)
{
    const struct
    {
        size_t items;
        int asksBeforeFinished;
        bool handedOn;
    } cases[] = {
        {12000, 0, true}, {12000, 3, true}, {12000, 1 << 30, false}, {100, 0, false}, {100, 1 << 30, false}};
    QTemporaryDir folder;
    for (const auto& c : cases) {
        const Dict itemsTop{{"name", "Root"}, {"subItems", 0}};
        ValueArray items;
        for (size_t i = 0; i < c.items; ++i)
            items.push_back(streamedFileItem(i));
        Dict tree = itemsTop;
        tree.set("subItems", std::move(items));
        Dict whole = streamedFileTop();
        whole.set("spritesDict", PropertyListCodec::toBinary(Value(tree)));
        const QString expectedPath = folder.filePath("expected.plist");
        ASSERT_TRUE(
            PropertyListCodec::writeFile(expectedPath, whole, PropertyListCodec::Format::Xml, nullptr));

        int asks = 0;
        int taken = 0;
        bool topTaken = false;
        StreamedPropertyListFile::Parts parts;
        parts.key = "spritesDict";
        parts.makeBlock = [&](const BinaryPropertyListWriter::Spill& spill, QString* error) {
            const BinaryPropertyListWriter::Spill counted = [&](uint64_t offset, QByteArrayView bytes) {
                const BinaryPropertyListWriter::SpillAnswer answer = spill(offset, bytes);
                taken += answer == BinaryPropertyListWriter::SpillAnswer::Taken ? 1 : 0;
                return answer;
            };
            return PropertyListCodec::toBinaryWithItemsSpilling(itemsTop, "subItems", c.items,
                                                                streamedFileItem, counted, error);
        };
        parts.topFinished = [&] { return asks++ >= c.asksBeforeFinished; };
        parts.top = [&] {
            topTaken = true;
            return streamedFileTop();
        };
        const QString path = folder.filePath("streamed.plist");
        QString error;
        ASSERT_TRUE(StreamedPropertyListFile::write(path, parts, &error)) << error.toStdString();
        EXPECT_TRUE(topTaken);
        EXPECT_EQ(taken > 0, c.handedOn) << c.items << " items, " << taken << " batches taken";
        EXPECT_EQ(streamedFileBytes(path), streamedFileBytes(expectedPath))
            << c.items << " items, finished after " << c.asksBeforeFinished << " asks";
    }
}

// Whether an item of the block or the rest of the dictionary has no list form, the file stays as it was, and
// the error names it and the place refused.
TEST(StreamedPropertyListFileTest, AFailedWriteLeavesTheFileAsItWas)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("document.plist");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's work");
    }
    const Dict itemsTop{{"name", "Root"}, {"subItems", 0}};
    const auto refusedItem = [](size_t i) { return i == 10000 ? Value() : streamedFileItem(i); };
    const struct
    {
        const char* what;
        std::function<Value(size_t)> item;
        Dict top;
        const char* reason;
    } cases[] = {
        {"an item refused", refusedItem, streamedFileTop(), "/subItems/10000"},
        {"a top without a list form", streamedFileItem, Dict{{"spritesDict", QByteArray()}, {"odd", Value()}},
         "/odd"},
    };
    for (const auto& c : cases) {
        StreamedPropertyListFile::Parts parts;
        parts.key = "spritesDict";
        parts.makeBlock = [&](const BinaryPropertyListWriter::Spill& spill, QString* error) {
            return PropertyListCodec::toBinaryWithItemsSpilling(itemsTop, "subItems", 12000, c.item, spill,
                                                                error);
        };
        parts.topFinished = [] { return true; };
        parts.top = [&] { return c.top; };
        QString error;
        EXPECT_FALSE(StreamedPropertyListFile::write(path, parts, &error)) << c.what;
        EXPECT_EQ(streamedFileBytes(path), QByteArray("the user's work")) << c.what;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"document.plist"})
            << c.what;
    }
}
