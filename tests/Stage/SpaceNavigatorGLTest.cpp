/*
 * Runs the path of a 3D mouse reading from raw socket bytes to a moved camera. A local server
 * plays the daemon and writes events of eight integers, the client reads them, and its callback
 * moves the camera of the global working view. Scaling and the choice of moves are also tested
 * alone, with callbacks that write to a log. Everything on the socket goes through Qt's event
 * loop, so the tests must run the loop before they look at the camera.
 */
#include "EventLoopWait.h"
#include "Platform/System/LogCapture.h"
#include "Stage/NavigatorMotion.h"
#include "Stage/SpaceNavigatorClient.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ViewCameras.h"
#include "Stage/ZTGLView.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

namespace {

// Builds one 32-byte event in the machine's own byte order. Integers left out stay zero, so {1, 3}
// is a complete event too; more than eight would run past the array.
QByteArray spacenavdEvent(std::initializer_list<int32_t> integers)
{
    int32_t event[8] = {};
    std::copy(integers.begin(), integers.end(), event);
    return QByteArray(reinterpret_cast<const char*>(event), sizeof event);
}

// A stand-in for spacenavd listening on a socket in a temporary folder.
class FakeSpacenavd
{
public:
    // The server owns the accepted socket, so client is only borrowed. Members are destroyed in
    // reverse order, which closes the server before its folder is removed.
    FakeSpacenavd()
    {
        server.listen(path());
        QObject::connect(&server, &QLocalServer::newConnection,
                         [this] { client = server.nextPendingConnection(); });
    }
    QString path() const { return folder.path() + "/spnav.sock"; }
    bool waitForClient()
    {
        // The connection is noticed only while the event loop runs; a plain wait would never see
        // it.
        return EventLoopWait::until([this] { return client != nullptr; }, 5000);
    }
    void send(const QByteArray& bytes)
    {
        // Needs a connected client, so waitForClient() must have succeeded first. The flush hands
        // the bytes over at once, which keeps two sends apart as two writes.
        client->write(bytes);
        client->flush();
    }

    QTemporaryDir folder;
    QLocalServer server;
    QLocalSocket* client = nullptr;
};

class SpaceNavigatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view = std::make_unique<ZTGLView>();
        view->resize(400, 300);
        view->InitCameras();
        view->CameraSetView(6);
        // The client's callback has no view argument and finds its target through this global.
        gWorkingView = view.get();
    }

    std::unique_ptr<ZTGLView> view;
};

} // namespace

TEST(NavigatorMotionTest, SpacenavdReadingsAreScaledToTheDriversRange)
{
    // 350 counts as full deflection, so 175 must come out as half the driver's range.
    const int32_t fullDeflection[6] = {350, -350, 0, 175, 0, 0};
    const NavigatorMotion motion = NavigatorMotion::fromSpacenavd(fullDeflection);
    EXPECT_FLOAT_EQ(motion.tx, NavigatorMotion::kDriverFullDeflection);
    EXPECT_FLOAT_EQ(motion.ty, -NavigatorMotion::kDriverFullDeflection);
    EXPECT_FLOAT_EQ(motion.rx, NavigatorMotion::kDriverFullDeflection / 2);
}

TEST(NavigatorMotionTest, PerspectivePansZoomsAndOrbitsOrthographicOnlyPansAndZooms)
{
    // The log records which moves were made, in what order and with which amounts. The callbacks
    // capture by reference, so changing orthographic later affects the same moves.
    QStringList log;
    bool orthographic = false;
    const NavigatorMotion::Moves moves{
        [&] { return orthographic; },
        [&](float x, float y, float z) { log << QString("pan %1 %2 %3").arg(x).arg(y).arg(z); },
        [&](float delta) { log << QString("zoom %1").arg(delta); },
        [&](float x, float y) { log << QString("orbit %1 %2").arg(x).arg(y); },
    };
    NavigatorMotion{250, 0, 0, 0, 0, 0}.NavigatorMessageHandler(moves);
    EXPECT_EQ(log.join(", "), "pan -10 0 0");

    log.clear();
    // Pans and turns divide by 25 and the zoom by 50: 75 / 25 = 3, 50 / 25 = 2, 100 / 50 = 2. The
    // two nines leave no trace.
    NavigatorMotion{0, 50, 100, 75, 9, 9}.NavigatorMessageHandler(moves);
    EXPECT_EQ(log.join(", "), "zoom 2, orbit 3 2");

    log.clear();
    orthographic = true;
    // The same 250 that panned by -10 in perspective pans by +10 here.
    NavigatorMotion{250, 50, 100, 75, 0, 0}.NavigatorMessageHandler(moves);
    EXPECT_EQ(log.join(", "), "pan 10 2 0, zoom 2") << "an orthographic view ignores the tilt";
}

TEST_F(SpaceNavigatorTest, MotionEventsFromTheDaemonMoveTheWorkingViewsCamera)
{
    FakeSpacenavd daemon;
    SpaceNavigatorClient client(daemon.path());
    client.InitNavigator(&SpaceNavigatorClient::moveWorkingView);
    ASSERT_TRUE(daemon.waitForClient());
    const float startAngle = view->camera(6).th;
    const float startDistance = view->camera(6).di;

    // A button press, then a motion split across two writes: only the motion moves the camera.
    const QByteArray motion = spacenavdEvent({0, 0, 0, 0, 350, 0, 0, 16});
    // The client gets 32 bytes of button event and 10 of the motion, so it has to keep the
    // incomplete rest until the other 22 bytes arrive.
    daemon.send(spacenavdEvent({1, 3}) + motion.left(10));
    EventLoopWait::runFor(50);
    EXPECT_FLOAT_EQ(view->camera(6).th, startAngle);
    daemon.send(motion.mid(10));
    ASSERT_TRUE(EventLoopWait::until([&] { return view->camera(6).th != startAngle; }, 5000));
    // A reading of 350 becomes 1024, and 1024 / 25 turns the camera by 40.96 degrees, stored in
    // radians.
    EXPECT_NEAR(view->camera(6).th, startAngle + 1024.0f / 25 * CameraRecord::kDegreesToRadians, 1e-4f);

    daemon.send(spacenavdEvent({0, 0, 0, 175, 0, 0, 0, 16}));
    ASSERT_TRUE(EventLoopWait::until([&] { return view->camera(6).di != startDistance; }, 5000));
    // 175 becomes 512, the zoom is 512 / 50 = 10.24, and each zoom unit adds 25 to the distance:
    // 256 in all.
    EXPECT_NEAR(view->camera(6).di, startDistance + 25 * (512.0f / 50), 1e-2f);
}

TEST_F(SpaceNavigatorTest, WithoutADaemonNothingMovesAndTheFailureIsLoggedAtMostOnce)
{
    QTemporaryDir folder;
    const CameraRecord before = view->camera(6);
    LogCapture log;
    // Each attempt uses a new client, so the limit of one log line has to hold across clients and
    // not just within one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SpaceNavigatorClient client(folder.path() + "/none.sock");
        client.InitNavigator(&SpaceNavigatorClient::moveWorkingView);
        EventLoopWait::runFor(50);
        EXPECT_FALSE(client.isConnected());
    }
    EXPECT_LE(log.lines().size(), 1);
    EXPECT_EQ(ViewCameras::cameraDict(view->camera(6)), ViewCameras::cameraDict(before));
}
