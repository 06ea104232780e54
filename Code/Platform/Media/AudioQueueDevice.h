#pragma once

#include <QIODevice>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

class AudioSampleQueue;

// The read end that an audio sink pulls on its own thread: queued samples at the current volume, silence
// where the queue has run dry so that the sink never stalls. Writing is refused.
class AudioQueueDevice : public QIODevice
{
    Q_OBJECT

public:
    AudioQueueDevice(AudioSampleQueue& queue, const std::atomic<float>& volume, QObject* parent = nullptr);

    // Called on the sink's thread with the queued samples each read takes (not the silence).
    void setTakenListener(std::function<void(const std::int16_t*, std::size_t)> listener)
    {
        mTakenListener = std::move(listener);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    AudioSampleQueue& mQueue;
    const std::atomic<float>& mVolume;
    std::function<void(const std::int16_t*, std::size_t)> mTakenListener;
};
