#pragma once

#include <QHostAddress>
#include <QString>

// Checks that a network host answers before a volume is mounted from it. Linux lets only privileged
// programs send ICMP echoes, so a host answers here when it accepts a TCP connection on the port of
// the service in question. Each attempt is bounded by the time-out, and the first answer ends the check.
class HostEcho
{
public:
    // Answers of PingHostCount.
    enum Result
    {
        kAnswered = 0,
        kBadArguments = 1,
        kUnresolved = 2,
        kNoResponse = 6
    };
    // Answers of PingResolveHost (errno values, as the resolver reported them).
    enum ResolveError
    {
        kResolved = 0,
        kMissingHost = 22,
        kHostNotFound = 65
    };

    static constexpr int kDefaultAttempts = 4;
    static constexpr int kDefaultTimeoutSeconds = 10;

    // A dotted address is used as it stands; a name is looked up and its first IPv4 address taken.
    static int PingResolveHost(const QString& host, QHostAddress& address);
    static int PingHostCount(const QString& host, quint16 port, int attempts, int timeoutSeconds);

private:
    static bool attemptConnection(const QHostAddress& address, quint16 port, int timeoutSeconds);
};
