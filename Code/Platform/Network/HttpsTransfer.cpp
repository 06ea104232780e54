/*
 * Fetches one https address into memory, with limits on time, size and redirects. start() resets
 * the state and sends a request; the reply's signals then judge the status, follow a redirect with
 * a new request, or gather the body in mData. Failures go through fail() and success through
 * onFinished(), both ending in finish(), which drops the reply before emitting `finished`. mReply
 * is the state the handlers share: they look at it again after any call that may have ended or
 * replaced the reply.
 */
#include "Platform/Network/HttpsTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

bool isRedirection(int status)
{
    return status >= 300 && status < 400;
}

// Cuts the parameters off, so "text/html; charset=utf-8" gives "text/html"; a missing header gives
// an empty string.
QString contentType(const QNetworkReply& reply)
{
    return reply.header(QNetworkRequest::ContentTypeHeader).toString().section(';', 0, 0).trimmed();
}

} // namespace

// The manager is kept by reference and must outlive the requests made through it.
HttpsTransfer::HttpsTransfer(QNetworkAccessManager& manager, const Options& options, QObject* parent)
    : QObject(parent), mManager(manager), mOptions(options)
{
    mDeadline.setSingleShot(true);
    connect(&mDeadline, &QTimer::timeout, this,
            [this] { fail(tr("no complete answer within %1 ms").arg(mOptions.totalTimeoutMs)); });
}

HttpsTransfer::~HttpsTransfer()
{
    dropReply();
}

bool HttpsTransfer::isAcceptableUrl(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QString HttpsTransfer::displayedUrl(const QUrl& url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

bool HttpsTransfer::start(const QUrl& url)
{
    dropReply();
    // Stays the first address through all redirects, since followRedirect() compares each new host
    // with it.
    mUrl = url;
    mData.clear();
    mLastModified = QDateTime();
    mError.clear();
    mResponseStarted = false;
    mSucceeded = false;
    mRedirects = 0;
    mRefusedStatus = 0;
    mDiscardedBytes = 0;
    if (!isAcceptableUrl(url)) {
        mError = tr("not an https address: %1").arg(displayedUrl(url));
        return false;
    }
    // Started here and not in sendRequest(), so that one deadline covers all the hops; the
    // transfer time-out is set anew on each request.
    if (mOptions.totalTimeoutMs > 0)
        mDeadline.start(mOptions.totalTimeoutMs);
    sendRequest(url);
    return true;
}

void HttpsTransfer::sendRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Redirects are followed here, where every hop is checked against the first address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(mOptions.timeoutMs);
    if (mOptions.sslConfiguration)
        request.setSslConfiguration(*mOptions.sslConfiguration);

    mReply = mManager.get(request);
    connect(mReply, &QNetworkReply::metaDataChanged, this, &HttpsTransfer::onMetaDataChanged);
    connect(mReply, &QNetworkReply::readyRead, this, &HttpsTransfer::onReadyRead);
    connect(mReply, &QNetworkReply::finished, this, &HttpsTransfer::onFinished);
}

void HttpsTransfer::cancel()
{
    mDeadline.stop();
    dropReply();
    mData.clear();
}

void HttpsTransfer::followRedirect()
{
    const QUrl target = mReply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (target.isEmpty()) {
        fail(tr("the server answered %1 without a new address")
                 .arg(mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        return;
    }
    // A relative target such as "/b" has no scheme or host of its own, so it is resolved against
    // the current address before the check.
    const QUrl resolved = mReply->url().resolved(target);
    if (resolved.scheme() != QLatin1String("https") ||
        resolved.host().compare(mUrl.host(), Qt::CaseInsensitive) != 0) {
        fail(tr("redirect to %1 refused").arg(displayedUrl(resolved)));
        return;
    }
    // The fifth redirect is still followed and the sixth fails. Only start() sets the count back
    // to 0.
    if (++mRedirects > kMaxRedirects) {
        fail(tr("more than %1 redirects").arg(kMaxRedirects));
        return;
    }
    dropReply();
    sendRequest(resolved);
}

// Judges each response once: after a status is accepted or refused, later calls return at once. It
// may end or replace mReply, so callers must test it again afterwards.
void HttpsTransfer::onMetaDataChanged()
{
    if (mResponseStarted || mRefusedStatus != 0)
        return;
    const QVariant statusAttribute = mReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return;
    const int status = statusAttribute.toInt();
    if (isRedirection(status)) {
        followRedirect();
        return;
    }
    if (!isSuccess(status)) {
        // Failed when the reply ends: aborting a reply Qt already holds as failed only draws a warning.
        mRefusedStatus = status;
        return;
    }
    // An unannounced length becomes -1 and passes this check; onReadyRead() then holds the body to
    // the cap as it arrives.
    const QVariant lengthHeader = mReply->header(QNetworkRequest::ContentLengthHeader);
    const qint64 expected = lengthHeader.isValid() ? lengthHeader.toLongLong() : -1;
    if (expected > mOptions.maxBytes) {
        fail(tr("the server announced %1 bytes, more than the %2 accepted")
                 .arg(expected)
                 .arg(mOptions.maxBytes));
        return;
    }
    mResponseStarted = true;
    mLastModified = mReply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
    Q_EMIT responseStarted(expected, contentType(*mReply));
}

void HttpsTransfer::onReadyRead()
{
    // The status is judged before any byte is kept, in case the body is signalled first.
    if (!mResponseStarted)
        onMetaDataChanged();
    if (!mReply)
        return;
    if (!mResponseStarted) {
        if (mRefusedStatus != 0)
            discardErrorBody();
        return;
    }
    // Reached with nothing to read when onFinished() calls after the last bytes were taken; no
    // progress is reported then.
    if (mReply->bytesAvailable() == 0)
        return;
    // Checked before reading, so mData never grows past the cap: with a cap of 100 and 90 bytes
    // held, 10 more are taken and 11 fail.
    if (mReply->bytesAvailable() > mOptions.maxBytes - mData.size()) {
        fail(tr("the server sent more than the %1 bytes accepted").arg(mOptions.maxBytes));
        return;
    }
    mData.append(mReply->readAll());
    Q_EMIT progressed(mData.size());
}

// Skipped bytes are counted but not stored, and the cap bounds them too, so a refused response
// cannot go on without end.
void HttpsTransfer::discardErrorBody()
{
    mDiscardedBytes += mReply->skip(mReply->bytesAvailable());
    if (mDiscardedBytes > mOptions.maxBytes)
        fail(tr("the server answered %1 with more than %2 bytes").arg(mRefusedStatus).arg(mOptions.maxBytes));
}

void HttpsTransfer::onFinished()
{
    QNetworkReply* const reply = mReply;
    if (!reply)
        return;
    // Tested before the reply's error, because Qt also reports statuses such as 404 as errors and
    // the message should name the status.
    if (mRefusedStatus != 0) {
        fail(tr("the server answered %1").arg(mRefusedStatus));
        return;
    }
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::OperationCanceledError:
        // Our own cancels disconnect first, so only the transfer time-out ends up here.
        fail(tr("no answer within %1 ms").arg(mOptions.timeoutMs));
        return;
    default:
        fail(reply->errorString());
        return;
    }
    // Takes the bytes still unread, and for an answer without a body makes sure its status has
    // been judged.
    onReadyRead();
    // Ended meanwhile, or replaced by the request to a redirect's address.
    if (mReply != reply)
        return;
    // The reply ended without an error but no 2xx status was accepted; a missing status is shown
    // as 0.
    if (!mResponseStarted) {
        fail(tr("the server answered %1")
                 .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        return;
    }
    finish(true);
}

void HttpsTransfer::fail(const QString& reason)
{
    mError = reason;
    finish(false);
}

void HttpsTransfer::finish(bool succeeded)
{
    mDeadline.stop();
    mSucceeded = succeeded;
    if (!succeeded)
        mData.clear();
    // Dropped before the signal, so that a listener finds the transfer no longer running and may
    // call start() again from its slot.
    dropReply();
    Q_EMIT finished();
}

void HttpsTransfer::dropReply()
{
    if (!mReply)
        return;
    QNetworkReply* reply = mReply;
    // Cleared and disconnected before the abort, which emits the reply's `finished` at once and
    // would otherwise lead back into onFinished().
    mReply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    // A reply that already failed is ending by itself; aborting it again only draws a warning from Qt.
    if (reply->isRunning() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    // Deleted later, not here, because this often runs inside a slot called by one of the reply's
    // own signals.
    reply->deleteLater();
}
