#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// The program's quit, asked for by a signal that ends the session or by a script, runs once no modal window
// waits for the user and no export runs: the quit releases the managers that a modal window's own loop still
// uses, and a document being exported cannot close. Until then the request waits, looking again every
// quarter of a second; asking again while one waits adds nothing.
class GuardedQuit : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRetryMilliseconds = 250;

    explicit GuardedQuit(std::function<void()> quit, QObject* parent = nullptr);

    void request();
    bool isWaiting() const { return mRetry.isActive(); }

private:
    void quitWhenFree();

    std::function<void()> mQuit;
    QTimer mRetry;
};
