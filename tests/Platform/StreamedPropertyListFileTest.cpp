#include "Platform/PropertyList/StreamedPropertyListFile.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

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

// A top dictionary around the streamed entry: a large block beside it, spliced by the writer, and small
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

// writeFile's text of the whole dictionary with one entry moved to the front.
QByteArray textWithEntryFirst(const Dict& whole, const QString& key)
{
    const QByteArray dictStart = "<dict>\n";
    const QByteArray dictEnd = "</dict>\n</plist>\n";
    const QByteArray entryAlone = PropertyListCodec::toXml(Value(Dict{{key, whole.value(key)}}));
    Dict rest = whole;
    rest.remove(key);
    const QByteArray others = PropertyListCodec::toXml(Value(rest));
    EXPECT_TRUE(entryAlone.endsWith(dictEnd) && others.contains(dictStart));
    return entryAlone.chopped(dictEnd.size()) + others.sliced(others.indexOf(dictStart) + dictStart.size());
}

} // namespace

// The file is writeFile's of the whole dictionary with the block's entry first, whether the block is large
// enough to be handed on or small enough to be answered whole. The batches handed on go to the file before
// the rest of the dictionary is finished: what is still in the making does not hold them.
TEST(StreamedPropertyListFileTest, TheFileIsThatOfTheWholeDictionaryWithTheBlockFirst)
{
    const struct
    {
        size_t items;
        bool handedOn;
    } cases[] = {{12000, true}, {100, false}};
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

        // The rest of the dictionary is finished only once the block is made, as a slow preview would be.
        std::mutex mutex;
        std::condition_variable blockMade;
        bool made = false;
        std::atomic<bool> topTaken{false};
        int takenBeforeTop = 0;
        StreamedPropertyListFile::Parts parts;
        parts.key = "spritesDict";
        parts.makeBlock = [&](const BinaryPropertyListWriter::Spill& spill, QString* error) {
            const BinaryPropertyListWriter::Spill counted = [&](uint64_t offset, QByteArrayView bytes) {
                const BinaryPropertyListWriter::SpillAnswer answer = spill(offset, bytes);
                takenBeforeTop += answer == BinaryPropertyListWriter::SpillAnswer::Taken && !topTaken ? 1 : 0;
                return answer;
            };
            const std::optional<QByteArray> head = PropertyListCodec::toBinaryWithItemsSpilling(
                itemsTop, "subItems", c.items, streamedFileItem, counted, error);
            const std::lock_guard lock(mutex);
            made = true;
            blockMade.notify_all();
            return head;
        };
        parts.top = [&] {
            std::unique_lock lock(mutex);
            blockMade.wait_for(lock, std::chrono::seconds(30), [&made] { return made; });
            topTaken = true;
            return streamedFileTop();
        };
        const QString path = folder.filePath("streamed.plist");
        QString error;
        ASSERT_TRUE(StreamedPropertyListFile::write(path, parts, &error)) << error.toStdString();
        EXPECT_TRUE(topTaken);
        EXPECT_EQ(takenBeforeTop > 0, c.handedOn) << c.items << " items, " << takenBeforeTop << " batches";
        EXPECT_EQ(streamedFileBytes(path), textWithEntryFirst(whole, "spritesDict")) << c.items << " items";
        const std::optional<Value> read = PropertyListCodec::readFile(path, &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(*read, Value(whole)) << c.items << " items";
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
