#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// The signals that end a session (SIGTERM from the session or `kill`, SIGHUP when the terminal goes away,
// SIGINT from Ctrl+C) would end the program on the spot: the open document's unsaved changes lost, its
// temporary folders left behind. While an instance lives they only wake the event loop, which then calls
// `onSignal` to run the ordinary quit with its save prompt. One instance at a time; the handlers that were
// there before come back when it goes.
class QuitSignals : public QObject
{
public:
    explicit QuitSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    void drain();

    std::function<void()> mOnSignal;
    QSocketNotifier* mNotifier = nullptr;
};
