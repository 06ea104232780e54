#pragma once

#include <QIODevice>

#include <atomic>
#include <cstdint>
#include <vector>

class AudioSampleQueue;

// The read end that an audio sink pulls on its own thread: queued samples at the current volume, silence
// where the queue has run dry so that the sink never stalls. Writing is refused.
class AudioQueueDevice : public QIODevice
{
    Q_OBJECT

public:
    AudioQueueDevice(AudioSampleQueue& queue, const std::atomic<float>& volume, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    AudioSampleQueue& mQueue;
    const std::atomic<float>& mVolume;
};
