#pragma once

#include "Stage/NavigatorMotion.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QLocalSocket;

// The 3D mouse through spacenavd: a client of its local socket speaking the daemon's original protocol
// (every event eight native 32-bit integers: type 0 motion with x, y, z, rx, ry, rz and the period,
// 1 and 2 button press and release with the button number). Each motion event becomes one NavigatorMotion
// for the handler; buttons are not used. Without a daemon nothing happens, and the missing daemon is
// logged once per run.
class SpaceNavigatorClient : public QObject
{
    Q_OBJECT

public:
    static inline const QString kDefaultSocketPath = QStringLiteral("/var/run/spnav.sock");

    explicit SpaceNavigatorClient(QString socketPath = kDefaultSocketPath, QObject* parent = nullptr);
    ~SpaceNavigatorClient() override;

    // Connects to the daemon; motion events then go to `handler` on the main thread.
    void InitNavigator(std::function<void(const NavigatorMotion&)> handler);
    void ReleaseNavigator();
    bool isConnected() const;

    // The handler that moves the working stage view's camera.
    static void moveWorkingView(const NavigatorMotion& motion);

private:
    void readEvents();
    void handleEvent(const int32_t* event);
    void connectionFailed();

    QString mSocketPath;
    QLocalSocket* mSocket = nullptr;
    QByteArray mPending;
    std::function<void(const NavigatorMotion&)> mHandler;
};
