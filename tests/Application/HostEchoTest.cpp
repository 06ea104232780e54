/*
 * Checks a TCP reachability probe against ports of the loopback interface, so that no outside host
 * is needed. A listening server answers one test, a port whose server is gone serves another, and
 * the last passes arguments that are refused. Outcomes are read from the returned codes and, for
 * the two pings that connect, from the log captured meanwhile.
 */
#include "Application/HostEcho.h"

#include "Platform/System/LogCapture.h"
#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QTcpServer>

namespace {

auto* const gHostEchoEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

TEST(HostEcho, AListeningLoopbackPortAnswersAtTheFirstAttempt)
{
    // With no port given, listen() takes a free one from the system, and serverPort() tells which.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    LogCapture log;
    EXPECT_EQ(HostEcho::PingHostCount("127.0.0.1", server.serverPort(), 4, 1), HostEcho::kAnswered);
    EXPECT_TRUE(log.contains("Ping the host 127.0.0.1 (127.0.0.1)"));
    EXPECT_TRUE(log.contains("1 packets transmitted, 1 packets received, 0% packet loss"));
    EXPECT_FALSE(log.contains("No Response From Host"));
}

TEST(HostEcho, AClosedLoopbackPortGivesNoResponseAfterEveryAttempt)
{
    quint16 closedPort = 0;
    {
        // Leaving this block destroys the server and closes its socket, so closedPort was free a
        // moment ago and this test no longer listens there.
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        closedPort = server.serverPort();
    }
    LogCapture log;
    EXPECT_EQ(HostEcho::PingHostCount("127.0.0.1", closedPort, 2, 1), HostEcho::kNoResponse);
    EXPECT_TRUE(log.contains("Pinging the host 127.0.0.1: Attempt number 1"));
    EXPECT_TRUE(log.contains("Orvanti: No Response From Host"));
    EXPECT_TRUE(log.contains("2 packets transmitted, 0 packets received, 100% packet loss"));
}

TEST(HostEcho, BadArgumentsAreRefusedBeforeAnyConnection)
{
    // Each ping spoils one argument and keeps the other three usable, so a refusal points to that
    // argument.
    EXPECT_EQ(HostEcho::PingHostCount("", 80, 4, 1), HostEcho::kBadArguments);
    EXPECT_EQ(HostEcho::PingHostCount("127.0.0.1", 80, 0, 1), HostEcho::kBadArguments);
    EXPECT_EQ(HostEcho::PingHostCount("127.0.0.1", 80, 4, 0), HostEcho::kBadArguments);
    EXPECT_EQ(HostEcho::PingHostCount("127.0.0.1", 0, 4, 1), HostEcho::kBadArguments);
    QHostAddress address;
    EXPECT_EQ(HostEcho::PingResolveHost("", address), HostEcho::kMissingHost);
    EXPECT_EQ(HostEcho::PingResolveHost("127.0.0.1", address), HostEcho::kResolved);
    EXPECT_EQ(address, QHostAddress(QHostAddress::LocalHost));
}

} // namespace
