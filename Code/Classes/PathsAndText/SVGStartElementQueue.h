#pragma once

#include <QString>
#include <QXmlStreamAttributes>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// The start elements of an SVG file, handed from the thread that reads the XML to the one that makes outlines
// of them, so that the two halves of reading a drawing run at once. The elements are taken in the order they
// were read, each by one thread at a time. The reading thread never waits for the other: with many elements
// waiting it takes them itself, so memory stays bounded and the read completes on one thread alone.
class SVGStartElementQueue
{
public:
    struct Element
    {
        QString name;
        QXmlStreamAttributes attributes;
        // The reader's line once it has read the element, which names the place of a refusal.
        qint64 line = 0;
    };
    // Answers false to take no more elements (a bound is reached); later ones are dropped unread.
    using Taker = std::function<bool(const Element&)>;

    // Elements read and not yet taken, past which the reading thread takes them itself.
    static constexpr size_t kMostWaiting = 1024;

    explicit SVGStartElementQueue(Taker taker) : mTaker(std::move(taker)) {}

    // From the reading thread, in the file's order; finish() once no more come.
    void push(Element element);
    void finish();
    // Whether the taker has asked for no more elements.
    bool stopped() const { return mStopped.load(std::memory_order_relaxed); }

    // From the other thread: takes the elements as they come, until finish() and none are left.
    void takeUntilFinished();

private:
    // Takes every element waiting. The batch is taken out and handed to the taker under one lock, so another
    // thread's later batch cannot be taken before it.
    void takeWaiting();

    // Elements handed over in groups: waking the other thread for each would cost more than reading it.
    static constexpr size_t kWakeEvery = 16;

    Taker mTaker;
    std::mutex mTaking;
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::vector<Element> mWaiting;
    bool mFinished = false;
    std::atomic<bool> mStopped{false};
};
