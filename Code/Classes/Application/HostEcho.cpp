#include "Application/HostEcho.h"

#include "Platform/System/Log.h"

#include <QHostInfo>
#include <QTcpSocket>

int HostEcho::PingResolveHost(const QString& host, QHostAddress& address)
{
    if (host.isEmpty())
        return kMissingHost;
    const QHostAddress literal(host);
    if (!literal.isNull() && literal.protocol() == QAbstractSocket::IPv4Protocol) {
        address = literal;
        return kResolved;
    }
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress& candidate : info.addresses()) {
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol) {
            address = candidate;
            return kResolved;
        }
    }
    return kHostNotFound;
}

int HostEcho::PingHostCount(const QString& host, quint16 port, int attempts, int timeoutSeconds)
{
    if (host.isEmpty() || port == 0 || attempts < 1 || timeoutSeconds < 1)
        return kBadArguments;
    QHostAddress address;
    if (PingResolveHost(host, address) != kResolved)
        return kUnresolved;
    Log::write(QString("Ping the host %1 (%2)").arg(host, address.toString()));
    int transmitted = 0;
    int received = 0;
    while (transmitted < attempts && received == 0) {
        Log::write(QString("Pinging the host %1: Attempt number %2").arg(host).arg(transmitted));
        ++transmitted;
        if (attemptConnection(address, port, timeoutSeconds))
            received = 1;
    }
    if (received == 0)
        Log::write("Orvanti: No Response From Host");
    Log::write(QString("Orvanti %1 ping statistics:").arg(host));
    Log::write(QString::asprintf("%d packets transmitted, %d packets received, %.0f%% packet loss",
                                 transmitted, received, (transmitted - received) * 100.0 / transmitted));
    return received ? kAnswered : kNoResponse;
}

bool HostEcho::attemptConnection(const QHostAddress& address, quint16 port, int timeoutSeconds)
{
    QTcpSocket socket;
    socket.connectToHost(address, port);
    const bool connected = socket.waitForConnected(timeoutSeconds * 1000);
    socket.abort();
    return connected;
}
