/*
 * Reads fixed-size motion records from a local socket and hands each to a handler. InitNavigator()
 * opens the socket and Qt's signals drive the rest: incoming bytes gather in mPending, whole
 * events are cut from it, and an error ends the connection without a retry. The destructor, a new
 * start and a failure all end it through ReleaseNavigator().
 */
#include "Stage/SpaceNavigatorClient.h"

#include "Platform/System/Log.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"

#include <QLocalSocket>

#include <cstring>

namespace {

constexpr int kEventIntegers = 8;
constexpr qsizetype kEventBytes = kEventIntegers * qsizetype(sizeof(int32_t));
constexpr int32_t kMotionEvent = 0;

// The first failure of a run is worth one line; a program without a 3D mouse must not repeat it.
bool gFailureLogged = false;

} // namespace

SpaceNavigatorClient::SpaceNavigatorClient(QString socketPath, QObject* parent)
    : QObject(parent), mSocketPath(std::move(socketPath))
{
}

SpaceNavigatorClient::~SpaceNavigatorClient()
{
    ReleaseNavigator();
}

void SpaceNavigatorClient::InitNavigator(std::function<void(const NavigatorMotion&)> handler)
{
    ReleaseNavigator();
    mHandler = std::move(handler);
    mSocket = new QLocalSocket(this);
    connect(mSocket, &QLocalSocket::readyRead, this, &SpaceNavigatorClient::readEvents);
    connect(mSocket, &QLocalSocket::errorOccurred, this, &SpaceNavigatorClient::connectionFailed);
    mSocket->connectToServer(mSocketPath, QIODevice::ReadOnly);
}

void SpaceNavigatorClient::ReleaseNavigator()
{
    if (!mSocket)
        return;
    // Signals are cut before abort(), so closing cannot call back into this object. deleteLater()
    // is used because a release can come from within one of the socket's own signals, as in
    // connectionFailed().
    mSocket->disconnect(this);
    mSocket->abort();
    mSocket->deleteLater();
    mSocket = nullptr;
    mPending.clear();
    mHandler = nullptr;
}

bool SpaceNavigatorClient::isConnected() const
{
    return mSocket && mSocket->state() == QLocalSocket::ConnectedState;
}

void SpaceNavigatorClient::connectionFailed()
{
    if (!gFailureLogged) {
        gFailureLogged = true;
        Log::write("SpaceNavigatorClient: no 3D mouse through " + mSocketPath + ": " +
                   mSocket->errorString());
    }
    // Last, since it sets mSocket to null and the message above still needs the socket's error
    // text.
    ReleaseNavigator();
}

void SpaceNavigatorClient::readEvents()
{
    mPending += mSocket->readAll();
    qsizetype used = 0;
    // A read may end inside an event: of 70 pending bytes, two events (64) are handled and 6 wait
    // for the next read.
    for (; mPending.size() - used >= kEventBytes; used += kEventBytes) {
        int32_t event[kEventIntegers];
        std::memcpy(event, mPending.constData() + used, kEventBytes);
        handleEvent(event);
        // The handler may have released the connection.
        if (!mSocket)
            return;
    }
    mPending.remove(0, used);
}

void SpaceNavigatorClient::handleEvent(const int32_t* event)
{
    if (event[0] == kMotionEvent && mHandler)
        mHandler(NavigatorMotion::fromSpacenavd(event + 1));
}

void SpaceNavigatorClient::moveWorkingView(const NavigatorMotion& motion)
{
    // Looked up for each motion, so the moves follow a change of working view.
    ZTGLView* view = gWorkingView;
    if (!view)
        return;
    motion.NavigatorMessageHandler({
        [view] { return view->CurrentZTCamera().ho != 0; },
        [view](float x, float y, float z) { view->CameraTranslateXYZ(x, y, z); },
        [view](float delta) { view->CameraIncreaseZoom(delta); },
        [view](float x, float y) { view->CameraRotateEyeXY(x, y); },
    });
    view->update();
}
