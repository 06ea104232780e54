#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// One GET over HTTPS, the program's only way of fetching from the network. It never accepts anything less
// safe than what it started with: a plain-http address, a redirect to http or to another host, more than
// five redirects, any status outside 2xx, more bytes than the cap (announced or received), a silent
// server past the time-out and an answer not complete by the total time-out all end it as a failure, and the
// bytes received so far are dropped. Runs on the caller's event loop; `finished` is emitted once per started
// transfer, never after `cancel`.
class HttpsTransfer : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kMaxBytes = 40 * 1024 * 1024;
    static constexpr int kMaxRedirects = 5;
    static constexpr int kDefaultTimeoutMs = 30000;

    struct Options
    {
        qint64 maxBytes = kMaxBytes;
        // Longest wait for the next bytes from the server.
        int timeoutMs = kDefaultTimeoutMs;
        // Longest time for the whole answer, redirects included; 0 for none. A server that sends a byte
        // now and then never meets the wait above.
        int totalTimeoutMs = 0;
        // The system's trust store when none is given.
        std::optional<QSslConfiguration> sslConfiguration;
    };

    HttpsTransfer(QNetworkAccessManager& manager, const Options& options, QObject* parent = nullptr);
    ~HttpsTransfer() override;

    // False, with the reason in errorString(), when the address is not an https URL with a host.
    bool start(const QUrl& url);
    // Ends the transfer without `finished`; the bytes are dropped.
    void cancel();

    bool isRunning() const { return mReply != nullptr; }
    bool succeeded() const { return mSucceeded; }
    const QByteArray& data() const { return mData; }
    const QString& errorString() const { return mError; }
    const QUrl& url() const { return mUrl; }
    // The server's "Last-Modified", invalid when it sent none.
    const QDateTime& lastModified() const { return mLastModified; }

    static bool isAcceptableUrl(const QUrl& url);
    // The address as logs and alerts show it: without the user name, password, query and fragment, which
    // may carry an access token.
    static QString displayedUrl(const QUrl& url);

Q_SIGNALS:
    // The 2xx response's announced length (-1 when it announced none) and content type.
    void responseStarted(qint64 expectedLength, const QString& mimeType);
    void progressed(qint64 received);
    void finished();

private:
    void sendRequest(const QUrl& url);
    void followRedirect();
    void onMetaDataChanged();
    void onReadyRead();
    void discardErrorBody();
    void onFinished();
    void fail(const QString& reason);
    void finish(bool succeeded);
    void dropReply();

    QNetworkAccessManager& mManager;
    Options mOptions;
    QPointer<QNetworkReply> mReply;
    QTimer mDeadline;
    QUrl mUrl;
    int mRedirects = 0;
    // The status of a response outside 2xx, whose body is read and dropped until the reply ends.
    int mRefusedStatus = 0;
    qint64 mDiscardedBytes = 0;
    QByteArray mData;
    QDateTime mLastModified;
    QString mError;
    bool mResponseStarted = false;
    bool mSucceeded = false;
};
