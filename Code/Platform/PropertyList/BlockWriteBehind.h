#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Hands the batches of a block being made to a consumer on a thread of its own, in order, so that the maker
// goes on with the next batch while the last is encoded and written (a document's archive: its base64 text
// and the file's writes were a tenth of the save of 10,000 sprites). The batches are copied into buffers
// that are reused, a few at most waiting: the maker waits for the consumer rather than hold more. Where no
// thread can be had, each batch is consumed as it is added.
class BlockWriteBehind
{
public:
    // Takes the bytes of the block from `offset` on; false stops the writing.
    using Consumer = std::function<bool(uint64_t offset, QByteArrayView bytes)>;

    explicit BlockWriteBehind(Consumer consumer);
    // Waits for the batches still waiting.
    ~BlockWriteBehind();
    BlockWriteBehind(const BlockWriteBehind&) = delete;
    BlockWriteBehind& operator=(const BlockWriteBehind&) = delete;

    // Copies the bytes and queues them for the consumer; false once the consumer refused a batch, after
    // which nothing more is queued.
    bool add(uint64_t offset, QByteArrayView bytes);
    // Waits until every batch queued has been consumed, and stops the thread; false when the consumer
    // refused one. What the consumer touches is the caller's again once it returns.
    bool drain();

private:
    struct Batch
    {
        uint64_t offset = 0;
        QByteArray bytes;
    };
    static constexpr size_t kMostWaiting = 2;

    void run();

    Consumer mConsumer;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Batch> mWaiting;
    std::vector<QByteArray> mSpare;
    bool mStopping = false;
    bool mRefused = false;
    bool mNoThread = false;
    std::thread mThread;
};
