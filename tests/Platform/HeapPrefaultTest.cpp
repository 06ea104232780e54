/*
 * Checks that making memory present ahead of use changes which pages are resident but not what
 * they hold. Two tests call makePresent on a FreshPages mapping and count its resident pages
 * before or after; the third allocates and fills blocks during the life of a HeapPrefault object
 * and reads them once it is gone. The caller owns the stop flag, which one test sets before the
 * call.
 */
#include "Platform/System/HeapPrefault.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A private anonymous mapping, none of its pages present until touched.
class FreshPages
{
public:
    explicit FreshPages(size_t pages)
        : mPage(static_cast<size_t>(sysconf(_SC_PAGESIZE))), mBytes(pages * mPage),
          mBase(mmap(nullptr, mBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {
    }
    ~FreshPages()
    {
        // A failed mmap returns MAP_FAILED, not null, so a null check would not catch it.
        if (mBase != MAP_FAILED)
            munmap(mBase, mBytes);
    }
    // A copy would unmap the same range a second time.
    FreshPages(const FreshPages&) = delete;
    FreshPages& operator=(const FreshPages&) = delete;

    bool mapped() const { return mBase != MAP_FAILED; }
    unsigned char* page(size_t index) const { return static_cast<unsigned char*>(mBase) + index * mPage; }
    size_t pageSize() const { return mPage; }
    size_t bytes() const { return mBytes; }
    // mincore writes one byte for each page, and its lowest bit says whether the page is resident.
    // Asking this way does not touch the pages, which reading them would.
    size_t presentPages() const
    {
        std::vector<unsigned char> present(mBytes / mPage);
        if (mincore(mBase, mBytes, present.data()) != 0)
            return 0;
        size_t count = 0;
        for (unsigned char flags : present)
            count += flags & 1;
        return count;
    }

private:
    // Members are initialised in the order declared here: mBytes is computed from mPage, and mBase
    // is mapped with mBytes, so this order must stay.
    size_t mPage;
    size_t mBytes;
    void* mBase;
};

TEST(HeapPrefaultTest, MakesEveryPagePresentAndKeepsWhatWasWritten)
{
    constexpr size_t kPages = 24;
    FreshPages pages(kPages);
    ASSERT_TRUE(pages.mapped());
    std::memset(pages.page(1), 0x5A, pages.pageSize());
    pages.page(7)[13] = 0xC3;
    ASSERT_EQ(pages.presentPages(), 2u);

    // The support check uses a mapping of its own, so the pages under test still have just the two
    // written ones present.
    FreshPages probe(1);
    ASSERT_TRUE(probe.mapped());
    if (madvise(probe.page(0), probe.pageSize(), MADV_POPULATE_WRITE) != 0)
        GTEST_SKIP() << "the system cannot make pages present without writing them";

    // With pages of 4096 bytes the range is 98204 bytes from offset 100 and the step 12293 bytes,
    // so step ends counted from that start drift by 5 bytes against the page edges.
    const std::atomic<bool> stop{false};
    // Steps that end inside a page, and a start inside one, as the heap's top gives them.
    ASSERT_TRUE(
        HeapPrefault::makePresent(pages.page(0) + 100, pages.bytes() - 100, 3 * pages.pageSize() + 5, stop));

    EXPECT_EQ(pages.presentPages(), kPages);
    for (size_t i = 0; i < pages.pageSize(); ++i)
        ASSERT_EQ(pages.page(1)[i], 0x5A) << i;
    EXPECT_EQ(pages.page(7)[13], 0xC3);
    EXPECT_EQ(pages.page(7)[12], 0);
    EXPECT_EQ(pages.page(kPages - 1)[pages.pageSize() - 1], 0);
}

TEST(HeapPrefaultTest, StoppedBeforeItStartsLeavesThePagesAlone)
{
    FreshPages pages(8);
    ASSERT_TRUE(pages.mapped());
    const std::atomic<bool> stop{true};
    HeapPrefault::makePresent(pages.page(0), pages.bytes(), pages.pageSize(), stop);
    EXPECT_EQ(pages.presentPages(), 0u);
}

// Blocks taken and filled while the top of the heap is made present keep every byte stored in them.
TEST(HeapPrefaultTest, BlocksFilledMeanwhileKeepTheirContents)
{
    // Declared outside the inner scope so that the blocks outlive the HeapPrefault and are checked
    // after its destructor has run.
    std::vector<std::vector<unsigned char>> blocks;
    {
        const HeapPrefault prefault(size_t(16) << 20);
        // The 64 blocks of 200 KiB come to 12.5 MiB, less than the 16 MiB asked for. Fill values
        // run from 1 to 64, so a block wiped to zeros cannot pass for a filled one.
        for (int i = 0; i < 64; ++i)
            blocks.emplace_back(size_t(200) << 10, static_cast<unsigned char>(i + 1));
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto expected = static_cast<unsigned char>(i + 1);
        for (unsigned char byte : blocks[i])
            ASSERT_EQ(byte, expected) << "block " << i;
    }
}

} // namespace
