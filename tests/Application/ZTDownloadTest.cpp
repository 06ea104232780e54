/*
 * Exercises ZTDownload end to end against an HTTPS server that shares the test's thread, so
 * transfers advance while the event loop runs. A test registers answers under server paths, starts
 * a download into a temporary folder, then waits for both the downloadDone code and the owner's
 * close call. Results are judged from outside: the code, the folder's contents, the calls recorded
 * by the owner and, for failures, the captured log.
 */
#include "Application/ZTDownload.h"

#include "Application/DownloadOwner.h"
#include "EventLoopWait.h"
#include "LoopbackHttpsServer.h"
#include "Platform/System/LogCapture.h"
#include "QtTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>

#include <optional>

namespace {

// Registration happens during static initialisation, so the environment is in place before the
// tests run. GoogleTest takes ownership of the pointer, so it must not be deleted here.
[[maybe_unused]] auto* const gDownloadEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

using Response = LoopbackHttpsServer::Response;

// Keeps every reported size in order instead of a flag, so comparing opened with a one-element
// vector also catches a window opened twice.
class RecordingOwner : public DownloadOwner
{
public:
    void OpenDownloadProgressWindow(qint64 totalBytes) override { opened.push_back(totalBytes); }
    void UpdateDownloadProgressWindowOfBytes(qint64 receivedBytes, qint64) override
    {
        received.push_back(receivedBytes);
    }
    void CloseProgressWindow() override { ++closed; }

    std::vector<qint64> opened;
    std::vector<qint64> received;
    int closed = 0;
};

Response redirectTo(const QUrl& target)
{
    // The header needs the percent-encoded form of the URL, which toEncoded() returns as bytes.
    return Response{302, {{"Location", target.toEncoded()}}, {}};
}

class ZTDownloadTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that failed to start.
    void SetUp() override { ASSERT_TRUE(mServer.isListening()) << mServer.setupError().toStdString(); }

    HttpsTransfer::Options options() const
    {
        HttpsTransfer::Options options;
        options.sslConfiguration = mServer.clientConfiguration();
        // The server writes from this same thread, so a large body may keep the client waiting a while.
        options.timeoutMs = 20000;
        return options;
    }

    QString finalPath() const { return mFolder.filePath("Orvanti.dmg"); }

    // Runs a download to its end and answers its code (none when it never started).
    std::optional<int> download(const QString& path, const QString& link)
    {
        auto download =
            ZTDownload::DownloadFileToLocalPathSender(link, finalPath(), &mOwner, mNetwork, options());
        if (!download)
            return std::nullopt;
        std::optional<int> code;
        // Connected after the transfer has been started, so the helper relies on the signal coming
        // later, from the event loop. If the wait runs out, code stays empty and compares unequal
        // to any expected result.
        QObject::connect(download.get(), &ZTDownload::downloadDone, [&code](int done) { code = done; });
        EXPECT_TRUE(EventLoopWait::until([&] { return code.has_value(); })) << path.toStdString();
        // The owner is waited for separately because its close call need not have arrived along
        // with the code. The counter is not reset, so a second download within one test would pass
        // this wait at once.
        EXPECT_TRUE(EventLoopWait::until([&] { return mOwner.closed > 0; }));
        return code;
    }
    std::optional<int> download(const QString& path) { return download(path, mServer.url(path).toString()); }

    QStringList folderEntries() const
    {
        // Hidden and system entries are included so that a leftover partial file shows up whatever
        // its name looks like.
        return QDir(mFolder.path())
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name);
    }

    LoopbackHttpsServer mServer;
    QNetworkAccessManager mNetwork;
    RecordingOwner mOwner;
    QTemporaryDir mFolder;
};

TEST_F(ZTDownloadTest, WritesTheBodyUnderTheFinalNameAndReportsProgress)
{
    const QByteArray body(30000, 'o');
    mServer.route("/Orvanti.dmg", {200, {{"Last-Modified", "Tue, 03 Jun 2025 10:00:00 GMT"}}, body});

    EXPECT_EQ(download("/Orvanti.dmg"), ZTDownload::kDownloadSucceeded);

    QFile file(finalPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), body);
    EXPECT_EQ(folderEntries(), QStringList{"Orvanti.dmg"});
    // The file must carry the server's Last-Modified time, not the time of writing. Both sides are
    // compared in UTC, so the machine's time zone doesn't matter.
    EXPECT_EQ(QFileInfo(finalPath()).lastModified().toUTC(),
              QDateTime(QDate(2025, 6, 3), QTime(10, 0), Qt::UTC));
    EXPECT_FALSE(QFileInfo(finalPath()).isExecutable());
    EXPECT_EQ(mOwner.opened, std::vector<qint64>{body.size()});
    ASSERT_FALSE(mOwner.received.empty());
    // Just the last value is fixed, since how the body splits into chunks can vary.
    EXPECT_EQ(mOwner.received.back(), body.size());
}

TEST_F(ZTDownloadTest, BodyWithoutLengthIsWrittenWithoutProgressWindow)
{
    Response response{200, {}, QByteArray(5000, 'n')};
    response.sendContentLength = false;
    mServer.route("/Orvanti.dmg", response);

    EXPECT_EQ(download("/Orvanti.dmg"), ZTDownload::kDownloadSucceeded);

    EXPECT_EQ(QFileInfo(finalPath()).size(), 5000);
    // With no total there is nothing to open a window with, yet the helper has already seen the
    // close call, so owners must accept a close without an open.
    EXPECT_TRUE(mOwner.opened.empty());
}

TEST_F(ZTDownloadTest, BodyOfExactlyTheCapIsAccepted)
{
    mServer.route("/Orvanti.dmg", {200, {}, QByteArray(HttpsTransfer::kMaxBytes, 'c')});

    EXPECT_EQ(download("/Orvanti.dmg"), ZTDownload::kDownloadSucceeded);

    EXPECT_EQ(QFileInfo(finalPath()).size(), HttpsTransfer::kMaxBytes);
    EXPECT_EQ(mOwner.opened, std::vector<qint64>{HttpsTransfer::kMaxBytes});
}

TEST_F(ZTDownloadTest, RedirectsWithinTheLimitOnTheSameHostAreFollowed)
{
    const int hops = HttpsTransfer::kMaxRedirects;
    // With a limit of 5, /hop0 to /hop4 redirect and /hop5 delivers the payload: five redirects,
    // six requests.
    for (int hop = 0; hop < hops; ++hop)
        mServer.route(QString("/hop%1").arg(hop), redirectTo(mServer.url(QString("/hop%1").arg(hop + 1))));
    mServer.route(QString("/hop%1").arg(hops), {200, {}, "payload"});

    EXPECT_EQ(download("/hop0"), ZTDownload::kDownloadSucceeded);

    EXPECT_EQ(QFileInfo(finalPath()).size(), 7);
    EXPECT_EQ(mServer.requests().size(), hops + 1);
}

// Every refused answer ends the download as a failure and leaves the folder as it was.
TEST_F(ZTDownloadTest, RefusedAnswersWriteNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(LoopbackHttpsServer&)> setUp;
        // Text that must appear in the log, proving that the case failed for its intended reason
        // and not for some other one.
        const char* logged;
        int timeoutMs = 20000;
    };
    const QByteArray overCap(HttpsTransfer::kMaxBytes + 1, 'x');
    const std::vector<Case> cases = {
        {"not found", [](auto&) {}, "404"},
        {"server error",
         [](auto& s) {
             s.route("/file", Response{500, {}, "broken"});
         },
         "500"},
        {"too many redirects",
         [](auto& s) {
             // One redirect more than allowed: with a limit of 5, /file and /hop1 to /hop5 all
             // redirect. /hop6 has a real body, so following one hop too many would succeed and
             // fail the test.
             for (int hop = 0; hop <= HttpsTransfer::kMaxRedirects; ++hop)
                 s.route(hop == 0 ? QString("/file") : QString("/hop%1").arg(hop),
                         redirectTo(s.url(QString("/hop%1").arg(hop + 1))));
             s.route(QString("/hop%1").arg(HttpsTransfer::kMaxRedirects + 1), Response{200, {}, "payload"});
         },
         "more than 5 redirects"},
        {"redirect to another host",
         [](auto& s) { s.route("/file", redirectTo(s.url("/elsewhere", "localhost"))); }, "refused"},
        {"redirect to http",
         [](auto& s) {
             QUrl plain = s.url("/elsewhere");
             plain.setScheme("http");
             s.route("/file", redirectTo(plain));
         },
         "refused"},
        {"announced length over the cap",
         [](auto& s) {
             Response response{
                 200, {{"Content-Length", QByteArray::number(HttpsTransfer::kMaxBytes + 1)}}, "x"};
             // Keeps the server from adding its own length beside the handwritten one. The body is
             // a single byte, so the refusal must rest on the announced value.
             response.sendContentLength = false;
             s.route("/file", response);
         },
         "announced"},
        {"unannounced body over the cap",
         [&overCap](auto& s) {
             Response response{200, {}, overCap};
             // Without an announced length, the excess can be noticed only while the body arrives.
             response.sendContentLength = false;
             s.route("/file", response);
         },
         "more than"},
        {"server silent past the time-out",
         [](auto& s) {
             s.route("/file", Response{200, {}, {}, true, true});
         },
         "no answer", 300},
        {"tiny QuickTime movie",
         [](auto& s) {
             s.route("/file", Response{200, {{"Content-Type", "video/quicktime"}}, "<html>"});
         },
         "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Server, owner and log are new for each case, so counts and messages can't leak into the
        // next. The folder is shared, which works because each case must leave it empty.
        LoopbackHttpsServer server;
        ASSERT_TRUE(server.isListening());
        c.setUp(server);
        RecordingOwner owner;
        LogCapture log;
        auto download = ZTDownload::DownloadFileToLocalPathSender(
            server.url("/file").toString(), finalPath(), &owner, mNetwork, [&] {
                // The fixture's options() won't do here: it takes its TLS configuration from
                // mServer and has a fixed time-out.
                HttpsTransfer::Options options;
                options.sslConfiguration = server.clientConfiguration();
                options.timeoutMs = c.timeoutMs;
                return options;
            }());
        ASSERT_TRUE(download);
        std::optional<int> code;
        QObject::connect(download.get(), &ZTDownload::downloadDone, [&code](int done) { code = done; });

        ASSERT_TRUE(EventLoopWait::until([&] { return code.has_value() && owner.closed > 0; }));
        EXPECT_EQ(code, ZTDownload::kDownloadFailed);
        // Holds for the oversized announced length too, so that check must come before the window
        // is opened.
        EXPECT_TRUE(owner.opened.empty());
        EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(", ").toStdString();
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().join("\n").toStdString();
    }
}

TEST_F(ZTDownloadTest, PlainHttpAndEmptyArgumentsStartNothing)
{
    LogCapture log;
    // A refused start shows at once as a null result, so no event loop is needed. The other two
    // calls use a valid link, leaving the empty path or the null owner as the reason.
    EXPECT_FALSE(ZTDownload::DownloadFileToLocalPathSender("http://127.0.0.1/Orvanti.dmg", finalPath(),
                                                           &mOwner, mNetwork));
    EXPECT_TRUE(log.contains("ZTDownload: cannot download http://127.0.0.1/Orvanti.dmg"));
    EXPECT_FALSE(
        ZTDownload::DownloadFileToLocalPathSender(mServer.url("/a").toString(), "", &mOwner, mNetwork));
    EXPECT_FALSE(ZTDownload::DownloadFileToLocalPathSender(mServer.url("/a").toString(), finalPath(), nullptr,
                                                           mNetwork));
}

TEST_F(ZTDownloadTest, FileAppearingUnderTheFinalNameIsKeptAndTheDownloadFails)
{
    mServer.route("/Orvanti.dmg", {200, {}, "new"});
    QFile existing(finalPath());
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    LogCapture log;

    EXPECT_EQ(download("/Orvanti.dmg"), ZTDownload::kDownloadFailed);

    // Reading the old content back shows that the failed save neither replaced nor truncated the
    // file, and the folder check below that no second file stayed behind.
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "mine");
    EXPECT_EQ(folderEntries(), QStringList{"Orvanti.dmg"});
    EXPECT_TRUE(log.contains("Cannot save file " + finalPath()));
}

TEST_F(ZTDownloadTest, InterruptedDownloadWritesNothingAndClosesTheWindow)
{
    mServer.route("/Orvanti.dmg", Response{200, {}, {}, true, true});
    auto download = ZTDownload::DownloadFileToLocalPathSender(mServer.url("/Orvanti.dmg").toString(),
                                                              finalPath(), &mOwner, mNetwork, options());
    ASSERT_TRUE(download);
    // Waits until the request has reached the server, so that the interruption hits a transfer
    // under way.
    ASSERT_TRUE(EventLoopWait::until([&] { return !mServer.requests().isEmpty(); }));

    download->InterruptDownload();
    download.reset();

    // The download object is already gone here, so the close call must get through regardless of
    // its destruction. The owner is a fixture member and outlives it.
    EXPECT_TRUE(EventLoopWait::until([&] { return mOwner.closed == 1; }));
    EXPECT_TRUE(folderEntries().isEmpty());
}

} // namespace
