#include "Platform/PropertyList/BlockWriteBehind.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

namespace {

// A batch of `size` bytes that tells its place: reused buffers must never show an earlier batch's bytes.
QByteArray batchOf(int index, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((index * 31 + i) & 0xFF);
    return bytes;
}

struct Consumed
{
    uint64_t offset = 0;
    QByteArray bytes;
};

// Every batch reaches the consumer once, in order, with its offset and bytes, whether the batches shrink or
// grow between buffers reused and whatever waits; a consumer that refuses one stops the rest, and both the
// adds after it and the drain tell so.
TEST(BlockWriteBehindTest, BatchesArriveInOrderUntilOneIsRefused)
{
    const std::vector<qsizetype> sizes{1, 1 << 20, 7, 300000, 1 << 16, 3, 1 << 20, 5000, 12, 1 << 19};
    struct Case
    {
        const char* what;
        int refusedAt;
    };
    for (const Case& c :
         {Case{"all taken", -1}, Case{"the fourth refused", 3}, Case{"the first refused", 0}}) {
        std::vector<Consumed> consumed;
        BlockWriteBehind behind([&consumed, &c](uint64_t offset, QByteArrayView bytes) {
            if (int(consumed.size()) == c.refusedAt)
                return false;
            consumed.push_back(Consumed{offset, bytes.toByteArray()});
            return true;
        });
        uint64_t offset = 100;
        int added = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            if (!behind.add(offset, batchOf(int(i), sizes[i])))
                break;
            ++added;
            offset += static_cast<uint64_t>(sizes[i]);
        }
        const bool drained = behind.drain();
        EXPECT_EQ(drained, c.refusedAt < 0) << c.what;
        EXPECT_FALSE(behind.add(offset, "late")) << c.what << ": nothing is taken after the drain";
        const size_t expected = c.refusedAt < 0 ? sizes.size() : size_t(c.refusedAt);
        ASSERT_EQ(consumed.size(), expected) << c.what;
        if (c.refusedAt < 0)
            EXPECT_EQ(added, int(sizes.size())) << c.what;
        uint64_t at = 100;
        for (size_t i = 0; i < consumed.size(); ++i) {
            EXPECT_EQ(consumed[i].offset, at) << c.what << ", batch " << i;
            EXPECT_TRUE(consumed[i].bytes == batchOf(int(i), sizes[i])) << c.what << ", batch " << i;
            at += static_cast<uint64_t>(sizes[i]);
        }
    }
}

} // namespace
