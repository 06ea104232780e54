#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslConfiguration>
#include <QSslServer>
#include <QStringList>
#include <QUrl>

#include <functional>

class QSslSocket;

// An HTTPS server on 127.0.0.1 for tests of network clients. Its certificate is made at first use (by
// openssl, valid for 127.0.0.1 and localhost); clients trust it through clientConfiguration(). Each path
// answers what the test routed to it, unknown paths answer 404, and every answer closes the connection.
class LoopbackHttpsServer : public QObject
{
public:
    struct Response
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Without a length header the body ends when the connection closes.
        bool sendContentLength = true;
        // Accepts the request and never answers.
        bool silent = false;
        // Above 0: the body goes one byte at a time, one each this many milliseconds.
        int trickleIntervalMs = 0;
    };

    LoopbackHttpsServer();
    ~LoopbackHttpsServer() override;

    // False, with the reason, when the certificate could not be made or the port not opened.
    bool isListening() const { return mServer.isListening(); }
    const QString& setupError() const { return mSetupError; }

    void route(const QString& path, const Response& response) { mRoutes[path] = response; }
    // https://<host>:<port><path>
    QUrl url(const QString& path, const QString& host = QStringLiteral("127.0.0.1")) const;
    QSslConfiguration clientConfiguration() const;
    // Path and query of every request line received, in order.
    const QStringList& requests() const { return mRequests; }

private:
    void serve(QSslSocket* socket);
    void answer(QSslSocket* socket, const QByteArray& requestTarget);
    static void trickle(QSslSocket* socket, const QByteArray& body, int intervalMs);

    QSslServer mServer;
    QMap<QString, Response> mRoutes;
    QStringList mRequests;
    QString mSetupError;
};
