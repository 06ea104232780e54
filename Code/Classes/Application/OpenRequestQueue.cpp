#include "Application/OpenRequestQueue.h"

namespace {

// A modal window gives no signal when it goes; looking again this often is quicker than a user.
constexpr int kRetryMs = 100;

} // namespace

OpenRequestQueue::OpenRequestQueue(Opener open, ModalTest modalWindowUp, QObject* parent)
    : QObject(parent), mOpen(std::move(open)), mModalWindowUp(std::move(modalWindowUp))
{
    mRetry.setSingleShot(true);
    mRetry.setInterval(kRetryMs);
    connect(&mRetry, &QTimer::timeout, this, &OpenRequestQueue::openWaiting);
}

void OpenRequestQueue::enqueue(const QStringList& paths)
{
    mWaiting.append(paths);
    openWaiting();
}

void OpenRequestQueue::openWaiting()
{
    // An open in progress takes the newcomers once it is done.
    if (mOpening || mWaiting.isEmpty())
        return;
    if (mModalWindowUp && mModalWindowUp()) {
        mRetry.start();
        return;
    }
    mOpening = true;
    while (!mWaiting.isEmpty())
        mOpen(mWaiting.takeFirst());
    mOpening = false;
}
