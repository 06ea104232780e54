/*
 * Puts off quitting while a modal widget is open or an export runs, checking again by timer until
 * neither holds.
 */
#include "Application/GuardedQuit.h"

#include "Objects/AnimationGlobals.h"

#include <QApplication>

GuardedQuit::GuardedQuit(std::function<void()> quit, QObject* parent)
    : QObject(parent), mQuit(std::move(quit))
{
    mRetry.setSingleShot(true);
    mRetry.setInterval(kRetryMilliseconds);
    connect(&mRetry, &QTimer::timeout, this, &GuardedQuit::quitWhenFree);
}

void GuardedQuit::request()
{
    if (!isWaiting())
        quitWhenFree();
}

void GuardedQuit::quitWhenFree()
{
    if (QApplication::activeModalWidget() || gIsExporting) {
        // The timer is single-shot, so each busy check must start it again.
        mRetry.start();
        return;
    }
    if (mQuit)
        mQuit();
}
