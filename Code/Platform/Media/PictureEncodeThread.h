#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

struct AVFrame;

// Encodes a movie's pictures on a thread of its own, in the order given, so that the next picture is
// converted while one is encoded and the encoder is never left waiting for a conversion. It owns a few
// pictures of one format and size, used in turn: a caller takes the next free one, fills it and hands it
// back to be encoded.
class PictureEncodeThread
{
public:
    // `encode` sends one picture to the encoder and writes what comes out; false, with the reason, when it
    // fails. It is called on the thread only.
    using Encode = std::function<bool(AVFrame* picture, QString* error)>;

    static constexpr int kPictures = 3;

    PictureEncodeThread() = default;
    ~PictureEncodeThread();
    PictureEncodeThread(const PictureEncodeThread&) = delete;
    PictureEncodeThread& operator=(const PictureEncodeThread&) = delete;

    // Makes the pictures (FFmpeg's pixel format `format`) and starts the thread. False when there is no
    // memory for them.
    bool start(int format, int width, int height, Encode encode);
    // The next picture, once the thread is done with it: the caller may write into it until it hands it
    // back with encodeNext().
    AVFrame* nextPicture();
    // Queues the picture nextPicture() gave for encoding. Answers the reason of a failure of the thread
    // since the last call, if any.
    QString encodeNext();
    // Waits until every picture queued is encoded; answers the reason of a failure since the last call.
    QString drain();
    // Drains and ends the thread, then frees the pictures.
    void stop();

private:
    void run();

    Encode mEncode;
    std::vector<AVFrame*> mPictures;
    int mNext = 0;
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<AVFrame*> mQueued;
    AVFrame* mEncoding = nullptr;
    QString mError;
    bool mStopping = false;
    std::thread mThread;
};
