/*
 * Serves routed responses over TLS on a local port, driven by the event loop of the thread it
 * lives in. The constructor gets the shared certificate and starts listening; each accepted socket
 * goes to serve(), which gathers the request head, and then to answer(), which looks up the route
 * and writes the response at once or through trickle(). Routes are looked up when a request
 * arrives, so they can be added or changed while the server runs.
 */
#include "LoopbackHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// Kept as PEM text: certificate and key objects must not outlive the application's TLS backend.
struct Identity
{
    QByteArray certificate;
    QByteArray key;
};

// Gives an empty array when the file cannot be opened, which the certificate and key checks in
// testIdentity then turn into a failure.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One self-signed certificate for the whole test run: making it costs more than every test using it.
const std::optional<Identity>& testIdentity(QString* error)
{
    // The initialiser runs once per process, so its outcome, good or bad, is shared by every
    // server and client configuration.
    static const std::optional<Identity> identity = [error]() -> std::optional<Identity> {
        // The directory is deleted when the lambda returns, so both files have to be read into
        // memory before that.
        QTemporaryDir dir;
        const QString keyPath = dir.filePath("key.pem");
        const QString certificatePath = dir.filePath("certificate.pem");
        QProcess openssl;
        // The key is written without a passphrase (-nodes), so QSslKey can read it as it is.
        // Clients check the host against the subjectAltName entries, which therefore list both the
        // address and localhost.
        openssl.start("openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                                  "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                                  "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", keyPath, "-out",
                                  certificatePath});
        // The wait also fails when openssl cannot be started or takes longer than 30 seconds.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
            *error = "openssl: " + QString::fromLocal8Bit(openssl.readAllStandardError());
            return std::nullopt;
        }
        Identity made{readAll(certificatePath), readAll(keyPath)};
        if (QSslCertificate(made.certificate).isNull() || QSslKey(made.key, QSsl::Ec).isNull()) {
            *error = "openssl made no usable certificate";
            return std::nullopt;
        }
        return made;
    }();
    return identity;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // Any other status still gets a well-formed status line; clients go by the number.
        return "Status";
    }
}

} // namespace

LoopbackHttpsServer::LoopbackHttpsServer()
{
    const std::optional<Identity>& identity = testIdentity(&mSetupError);
    if (!identity)
        return;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(identity->certificate));
    configuration.setPrivateKey(QSslKey(identity->key, QSsl::Ec));
    // Clients are not asked for a certificate of their own.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    mServer.setSslConfiguration(configuration);
    connect(&mServer, &QSslServer::pendingConnectionAvailable, this, [this] {
        // One signal may stand for several queued connections, so the queue is emptied. QSslServer
        // queues QSslSocket objects, which makes the cast valid.
        while (QTcpSocket* socket = mServer.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
    // Port 0 lets the system pick a free port, so servers in parallel test runs do not collide.
    // url() reads the chosen port back.
    if (!mServer.listen(QHostAddress::LocalHost, 0))
        mSetupError = "listen: " + mServer.errorString();
}

LoopbackHttpsServer::~LoopbackHttpsServer() = default;

QUrl LoopbackHttpsServer::url(const QString& path, const QString& host) const
{
    QUrl url;
    url.setScheme("https");
    url.setHost(host);
    url.setPort(mServer.serverPort());
    url.setPath(path);
    return url;
}

QSslConfiguration LoopbackHttpsServer::clientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QString ignored;
    // Replaces the whole list of authorities, so a client with this configuration trusts the test
    // certificate and no public one. Without an identity the default configuration is returned
    // unchanged.
    if (const std::optional<Identity>& identity = testIdentity(&ignored))
        configuration.setCaCertificates({QSslCertificate(identity->certificate)});
    return configuration;
}

void LoopbackHttpsServer::serve(QSslSocket* socket)
{
    // The server owns the socket from here on: it goes when it disconnects, or with the server at
    // the latest.
    socket->setParent(this);
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] {
        // A request may arrive in pieces, so the bytes so far are kept on the socket. After "GET
        // /a HT" nothing happens; the answer goes out once the blank line that ends the headers
        // has arrived.
        const QByteArray buffer = socket->property("received").toByteArray() + socket->readAll();
        socket->setProperty("received", buffer);
        if (!buffer.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        // Later bytes, such as a request body, must not cause a second answer.
        socket->setProperty("answered", true);
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // value() gives an empty target instead of failing when the request line has no second
        // word.
        answer(socket, requestLine.value(1));
    });
}

void LoopbackHttpsServer::answer(QSslSocket* socket, const QByteArray& requestTarget)
{
    // Recorded before the lookup, so requests that get a 404 or no answer are listed too.
    mRequests.append(QString::fromUtf8(requestTarget));
    // The query is cut off before decoding, so an encoded question mark stays part of the path:
    // "/a%3Fb?x=1" looks up "/a?b".
    const QString path = QUrl::fromPercentEncoding(requestTarget.split('?').first());
    const auto found = mRoutes.constFind(path);
    const Response response = found != mRoutes.constEnd() ? *found : Response{404, {}, "not here"};
    // The socket stays open, so the client waits until it gives up or the server is destroyed.
    if (response.silent)
        return;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.sendContentLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);
    if (response.trickleIntervalMs > 0) {
        trickle(socket, response.body, response.trickleIntervalMs);
        return;
    }
    socket->write(response.body);
    // Closes only after the pending bytes have been written, so the body is not cut short.
    socket->disconnectFromHost();
}

void LoopbackHttpsServer::trickle(QSslSocket* socket, const QByteArray& body, int intervalMs)
{
    // As a child of the socket the timer ends with it, so a client that leaves early stops the
    // sending.
    auto* timer = new QTimer(socket);
    // Shared by pointer because the lambda's own copies are const and the position has to advance
    // between ticks.
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent] {
        // The connection closes one tick after the last byte: a body of 3 bytes at 10 ms is sent
        // at about 10, 20 and 30 ms and closed at 40. An empty body closes on the first tick.
        if (*sent >= body.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    timer->start(intervalMs);
}
