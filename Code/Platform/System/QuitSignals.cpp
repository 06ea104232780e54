/*
 * Turns three signals into a call of a function on the event loop. The constructor makes a socket
 * pair, watches its second end and only then installs the handler, so the pair is ready before a
 * signal can need it. The descriptors and the previous actions are file-wide, since a handler is
 * given no object.
 */
#include "Platform/System/QuitSignals.h"

#include "Platform/System/Log.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> kQuitSignals = {SIGTERM, SIGHUP, SIGINT};

// The handler may only write to a descriptor: the pair's first end takes a byte, the event loop reads the
// second.
int gSignalSockets[2] = {-1, -1};
std::array<struct sigaction, kQuitSignals.size()> gPreviousActions;

void wakeEventLoop(int)
{
    // The interrupted code may be about to read errno, which a failing write would change.
    const int savedErrno = errno;
    const char byte = 1;
    // A full socket already holds a wake-up: the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(gSignalSockets[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), mOnSignal(std::move(onSignal))
{
    // Non-blocking, so that neither a full pair stalls the handler nor an empty one the loop in
    // drain.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalSockets) != 0) {
        Log::write("QuitSignals: no socket pair; a signal ends the program at once");
        gSignalSockets[0] = gSignalSockets[1] = -1;
        return;
    }
    mNotifier = new QSocketNotifier(gSignalSockets[1], QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &QuitSignals::drain);
    struct sigaction action = {};
    action.sa_handler = wakeEventLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < kQuitSignals.size(); ++index)
        sigaction(kQuitSignals[index], &action, &gPreviousActions[index]);
}

QuitSignals::~QuitSignals()
{
    if (!mNotifier)
        return;
    // Before the sockets close, or a signal in between would write to a closed descriptor.
    for (std::size_t index = 0; index < kQuitSignals.size(); ++index)
        sigaction(kQuitSignals[index], &gPreviousActions[index], nullptr);
    delete mNotifier;
    ::close(gSignalSockets[0]);
    ::close(gSignalSockets[1]);
    gSignalSockets[0] = gSignalSockets[1] = -1;
}

void QuitSignals::drain()
{
    // Emptied before the call: signals that arrived together cause one call.
    std::array<char, 64> bytes;
    while (::read(gSignalSockets[1], bytes.data(), bytes.size()) > 0) {
    }
    if (mOnSignal)
        mOnSignal();
}
