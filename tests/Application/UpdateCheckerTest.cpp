/*
 * Runs the update checker against a local HTTPS server, with alert answers queued in advance, a
 * progress view that records its calls, and temporary folders in place of the preferences and the
 * Desktop. The rules for schedule, file name and request address are checked first, as static
 * calls that need no server. The fixture's tests then follow one path: set the server's routes,
 * queue the alert answers, run check(), which turns the event loop until checkFinished, and read
 * alerts, folder and log. A download can outlast the check that started it, so tests of downloads
 * wait for its end separately.
 */
#include "Application/UpdateChecker.h"

#include "Application/DownloadProgressView.h"
#include "Application/ZTDownload.h"
#include "Application/ZTPreferences.h"
#include "EventLoopWait.h"
#include "LoopbackHttpsServer.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/LogCapture.h"
#include "QtTestEnvironment.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. It is registered
// during static initialisation, because that has to happen before RUN_ALL_TESTS.
[[maybe_unused]] auto* const gUpdateCheckerEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Core));

using Response = LoopbackHttpsServer::Response;

// A fixed present in UTC, handed to the schedule as an argument, keeps these results free of the
// machine's clock and time zone.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);

Dict schedule(int frequency, double daysSinceLastCheck)
{
    Dict preferences;
    preferences.set("updatesFrequency", frequency);
    preferences.set("updatesLastCheckDate", kNow.addMSecs(-qint64(daysSinceLastCheck * 24 * 3600 * 1000)));
    return preferences;
}

// The limit itself is not yet due: at frequency 2 exactly 7.0 days give no check and 7.5 do, and
// frequency 6 turns between 180 and 181. Frequency 0 checks at no age. The value 9 still comes
// due, somewhere between 0.5 and 1.5 days. A last check in the future counts as due unless the
// frequency is 0.
TEST(UpdateCheckerSchedule, ChecksWhenMoreDaysThanTheFrequencyHavePassed)
{
    struct Case
    {
        int frequency;
        double days;
        bool check;
    };
    // The last two were stored by a clock that ran years ahead.
    const Case cases[] = {{0, 1000, false}, {1, 0.9, false},  {1, 1.1, true},   {2, 7.0, false},
                          {2, 7.5, true},   {3, 29, false},   {4, 61, true},    {5, 89, false},
                          {6, 180, false},  {6, 181, true},   {9, 1.5, true},   {9, 0.5, false},
                          {-3, 1.5, true},  {2, -1000, true}, {0, -1000, false}};
    // The installation is much older than the limits tested, so counting from it although a check
    // date is stored would turn rows such as frequency 1 with 0.9 days to true.
    const QDateTime installed = kNow.addDays(-1000);
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateChecker::IsTimeToCheckForUpdates(schedule(c.frequency, c.days), installed, kNow),
                  c.check)
            << "frequency " << c.frequency << ", " << c.days << " days";
    }
    // Without a stored frequency there is no check, even 1000 days after the installation.
    EXPECT_FALSE(UpdateChecker::IsTimeToCheckForUpdates(Dict(), installed, kNow));
}

TEST(UpdateCheckerSchedule, WithoutACheckYetTheDaysCountFromTheInstallation)
{
    // Only the frequency is set, so the installation date stands in for the missing check date: at
    // the limit of 7 days, 6 days are too few and 8 are enough.
    Dict weekly;
    weekly.set("updatesFrequency", 2);
    EXPECT_FALSE(UpdateChecker::IsTimeToCheckForUpdates(weekly, kNow.addDays(-6), kNow));
    EXPECT_TRUE(UpdateChecker::IsTimeToCheckForUpdates(weekly, kNow.addDays(-8), kNow));
}

// The server names the file: only the name of an archive is kept, as any other extension could make it a
// launcher or a script on the Desktop; the program names the rest itself, with an extension nothing runs.
TEST(UpdateCheckerNames, DownloadNameKeepsOnlyAnArchivesNameAndIsSafe)
{
    // The rows cover percent decoding, a query that is dropped, and extensions matched in either
    // case. A leading dot goes and a line break becomes an underscore. A name that is nothing but
    // an extension, such as .zip, counts as no name. In the last row the version is cleaned too:
    // the slash in ../1.7.desktop turns into an underscore, and .download still ends the name.
    const struct
    {
        const char* url;
        const char* version;
        const char* name;
    } cases[] = {
        {"https://h.example/dl/Orvanti%201.7.dmg", "1.7", "Orvanti 1.7.dmg"},
        {"https://h.example/dl/Orvanti.zip?session=3", "1.7", "Orvanti.zip"},
        {"https://h.example/dl/orvanti-1.7.TAR.GZ", "1.7", "orvanti-1.7.TAR.GZ"},
        {"https://h.example/dl/orvanti-1.7.tar.xz", "1.7", "orvanti-1.7.tar.xz"},
        {"https://h.example/dl/.hidden.dmg", "1.7", "hidden.dmg"},
        {"https://h.example/dl/a%0Ab.dmg", "1.7", "a_b.dmg"},
        {"https://h.example/dl/Orvanti.desktop", "1.7", "Orvanti 1.7.download"},
        {"https://h.example/dl/Orvanti.zip.desktop", "1.7", "Orvanti 1.7.download"},
        {"https://h.example/dl/update.sh", "1.7", "Orvanti 1.7.download"},
        {"https://h.example/dl/Orvanti.AppImage", "1.7", "Orvanti 1.7.download"},
        {"https://h.example/dl/Orvanti", "1.7", "Orvanti 1.7.download"},
        {"https://h.example/dl/..%2F..%2F.profile", "1.7", "Orvanti 1.7.download"},
        {"https://h.example/dl/.zip", "1.7", "Orvanti 1.7.download"},
        {"https://h.example/dl/..", "", "Orvanti Update.download"},
        {"https://h.example/", "", "Orvanti Update.download"},
        {"https://h.example/dl/x.desktop", "../1.7.desktop", "Orvanti .._1.7.desktop.download"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpdateChecker::DownloadName(QUrl(c.url), c.version), QString(c.name)) << c.url;

    // The limit is in bytes, not characters: é takes two bytes in UTF-8, so this name starts at
    // over 800. The cut has to come out of the stem, as the extension must survive whole.
    const QString longName =
        UpdateChecker::DownloadName(QUrl("https://h.example/" + QString(400, u'é') + ".tar.gz"), "1.7");
    EXPECT_LE(longName.toUtf8().size(), 200);
    EXPECT_TRUE(longName.endsWith(".tar.gz"));
    // Here the address gives no archive name, so the long version goes into the program's own
    // name, which keeps to the same limit and keeps its ending.
    const QString longVersion =
        UpdateChecker::DownloadName(QUrl("https://h.example/x.sh"), QString(300, 'v'));
    EXPECT_LE(longVersion.toUtf8().size(), 200);
    EXPECT_TRUE(longVersion.endsWith(".download"));
}

TEST(UpdateCheckerNames, RequestCarriesTheVersionAndARandomNumber)
{
    // The number is an argument, so the result can be compared exactly. A second question mark is
    // legal inside a query, which makes VE=166000?42 the whole query.
    EXPECT_EQ(
        UpdateChecker::RequestURL(QUrl("https://u.example/products/orvanti/updates.plist"), 42).toString(),
        "https://u.example/products/orvanti/updates.plist?VE=166000?42");
}

// Keeps the opening text and the updates in one list, so the first entry is the text the view
// opened with and the last is the final progress.
class RecordingProgressView : public DownloadProgressView
{
public:
    void openProgress(const QString& text, qint64 totalBytes) override
    {
        texts.append(text);
        total = totalBytes;
    }
    void updateProgress(const QString& text, qint64) override { texts.append(text); }
    void closeProgress() override { ++closed; }

    QStringList texts;
    // Stays at -1 until the view is opened, which tells a view that was not opened from one opened
    // with a size of 0.
    qint64 total = -1;
    int closed = 0;
};

class UpdateCheckerTest : public ::testing::Test
{
protected:
    // The checker reads the server's address from the preferences, so the tests redirect it there.
    // The temporary download folder keeps the files off the real Desktop.
    UpdateCheckerTest()
        : mPreferences(mConfig.filePath("prefs.plist"),
                       {"/home/tester", QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC), "Ada", "ada"})
    {
        mPreferences.gPrefDict().set("updatesServerURL",
                                     mServer.url("/products/orvanti/updates.plist").toString());
        HttpsTransfer::Options options;
        options.sslConfiguration = mServer.clientConfiguration();
        options.timeoutMs = 2000;
        mChecker.setTransferOptions(options);
        mChecker.setDownloadFolder(mDesktop.path());
        mChecker.setProgressView(&mView);
    }

    // A fatal assertion cannot be used in a constructor, so the server is checked here; a failure
    // also keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(mServer.isListening()) << mServer.setupError().toStdString(); }

    // The route is given by path alone, although the checker's request adds a query. Calling this
    // again replaces the earlier answer, which the loops over several cases rely on.
    void serveUpdateInfo(const Dict& info)
    {
        mServer.route("/products/orvanti/updates.plist", {200, {}, PropertyListCodec::toXml(Value(info))});
    }

    // 166001 is one above the program's own 166000, so it is the smallest number that counts as an
    // update.
    Dict newerVersion(const QString& downloadPath = "/files/Orvanti 1.7.dmg") const
    {
        Dict info;
        info.set("latestVersion", 166001);
        info.set("latestVersionString", "1.7");
        info.set("latestVersionURLPath", mServer.url(downloadPath).toString());
        return info;
    }

    void check(bool userAsked)
    {
        bool finished = false;
        // Connected before the check starts, so that a check that ends at once is not missed.
        const auto connection =
            QObject::connect(&mChecker, &UpdateChecker::checkFinished, [&finished] { finished = true; });
        mChecker.CheckForUpdates(userAsked);
        // EXPECT rather than ASSERT: after a time-out the function must still reach the
        // disconnect, or a later signal would write to a local variable that is gone.
        EXPECT_TRUE(EventLoopWait::until([&] { return finished; }));
        QObject::disconnect(connection);
    }

    void waitForDownloadEnd()
    {
        ASSERT_NE(mChecker.gDownloadManager(), nullptr);
        // The count of closings is not reset between downloads, so this wait suits a test with a
        // single download.
        EXPECT_TRUE(EventLoopWait::until(
            [&] { return !mChecker.gDownloadManager()->isDownloading() && mView.closed > 0; }));
    }

    QStringList desktopEntries() const
    {
        return QDir(mDesktop.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
    }

    // The order matters, as members are built from the top and destroyed from the bottom. The
    // preferences take their path from mConfig, the checker needs the preferences, and it is
    // destroyed before the view whose address it was given.
    QTemporaryDir mConfig;
    QTemporaryDir mDesktop;
    LoopbackHttpsServer mServer;
    ZTPreferences mPreferences;
    RecordingProgressView mView;
    UpdateChecker mChecker{mPreferences};
    ScriptedAlertService mAlerts;
    ScopedAlertService mScopedAlerts{mAlerts};
};

TEST_F(UpdateCheckerTest, UserAskedCheckShowsWhyThereIsNoUpdate)
{
    struct Case
    {
        const char* name;
        std::optional<Response> infoResponse;
        QString title;
        QString text;
    };
    Dict sameVersion;
    sameVersion.set("latestVersion", 166000);
    Dict noVersion;
    noVersion.set("latestVersionString", "1.7");
    const QString noInfo = "Cannot find the update info. Verify you are connected to internet.";
    const std::vector<Case> cases = {
        {"same version", Response{200, {}, PropertyListCodec::toXml(Value(sameVersion))},
         "No updates found (3)", "Your version (v.1.6.6) is the latest version."},
        {"no latest version", Response{200, {}, PropertyListCodec::toXml(Value(noVersion))},
         "No updates found (2)", "Cannot find the update info about the latest version."},
        {"not found", std::nullopt, "No updates found", noInfo},
        {"server error", Response{500, {}, "oops"}, "No updates found", noInfo},
        {"not a property list", Response{200, {}, "<html>hello</html>"}, "No updates found", noInfo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Routes outlast a case, so the missing page has to be set as a 404; otherwise the
        // previous case's answer would be served again.
        if (c.infoResponse)
            mServer.route("/products/orvanti/updates.plist", *c.infoResponse);
        else
            mServer.route("/products/orvanti/updates.plist", Response{404, {}, "gone"});
        // Alerts pile up over the cases, so each case counts from where the last one ended.
        const size_t alertsBefore = mAlerts.alerts().size();
        // Queued first because the alert appears, and takes its answer, while check() is still
        // running.
        mAlerts.answerAlert(0);

        check(true);

        ASSERT_EQ(mAlerts.alerts().size(), alertsBefore + 1);
        EXPECT_EQ(mAlerts.alerts().back().title, c.title);
        EXPECT_EQ(mAlerts.alerts().back().text, c.text);
        EXPECT_EQ(mAlerts.alerts().back().buttons, QStringList{"OK"});
    }
    EXPECT_TRUE(desktopEntries().isEmpty());
    EXPECT_TRUE(mServer.requests().last().startsWith("/products/orvanti/updates.plist?VE=166000?"));
}

TEST_F(UpdateCheckerTest, AutomaticCheckIsQuietWithoutUpdateAndRecordsTheDate)
{
    Dict sameVersion;
    sameVersion.set("latestVersion", 166000);
    serveUpdateInfo(sameVersion);
    // A second of slack lets the comparison hold if the stored date has lost its fraction of a
    // second.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    check(false);

    EXPECT_TRUE(mAlerts.alerts().empty());
    EXPECT_GE(mPreferences.gPrefDict().getDate("updatesLastCheckDate"), before);
}

TEST_F(UpdateCheckerTest, ScheduledCheckRunsOnlyWhenDue)
{
    serveUpdateInfo(newerVersion());
    mPreferences.gPrefDict().set("updatesFrequency", 2);
    mPreferences.gPrefDict().set("updatesLastCheckDate", QDateTime::currentDateTimeUtc().addDays(-3));
    EXPECT_FALSE(mChecker.VerifyIsTimeToCheckForUpdates());
    EXPECT_FALSE(mChecker.isChecking());

    mPreferences.gPrefDict().set("updatesLastCheckDate", QDateTime::currentDateTimeUtc().addDays(-8));
    mAlerts.answerAlert("Cancel");
    // check() would call CheckForUpdates directly and pass over the schedule, so this test listens
    // for the signal itself.
    bool finished = false;
    QObject::connect(&mChecker, &UpdateChecker::checkFinished, [&finished] { finished = true; });
    EXPECT_TRUE(mChecker.VerifyIsTimeToCheckForUpdates());
    ASSERT_TRUE(EventLoopWait::until([&] { return finished; }));

    ASSERT_EQ(mAlerts.alerts().size(), 1u);
    EXPECT_EQ(mAlerts.alerts()[0].title, "New update.");
    EXPECT_EQ(mAlerts.alerts()[0].text,
              "A new version of Orvanti is available (v.1.7). Do you want to update to this version?");
    EXPECT_EQ(mChecker.gDownloadManager(), nullptr);
}

TEST_F(UpdateCheckerTest, PlainHttpUpdateAddressIsNeverAsked)
{
    // Only the scheme differs from the address that works. The refusal reaches the user as an
    // ordinary missing update, and its reason goes to the log.
    QUrl plain = mServer.url("/products/orvanti/updates.plist");
    plain.setScheme("http");
    mPreferences.gPrefDict().set("updatesServerURL", plain.toString());
    mAlerts.answerAlert(0);
    LogCapture log;

    check(true);

    EXPECT_TRUE(mServer.requests().isEmpty());
    ASSERT_EQ(mAlerts.alerts().size(), 1u);
    EXPECT_EQ(mAlerts.alerts()[0].title, "No updates found");
    EXPECT_TRUE(log.contains("not an https address"));
}

TEST_F(UpdateCheckerTest, UpdateInfoSentAByteNowAndThenEndsAtTheTotalTimeOut)
{
    // At 250 ms a byte, about six bytes arrive in the 1500 ms allowed in total. The 2000 ms limit
    // cannot end this transfer, so only the total one can.
    Response slow{200, {}, PropertyListCodec::toXml(Value(newerVersion()))};
    // Each byte comes well within the wait for the next one; the whole would take minutes.
    slow.trickleIntervalMs = 250;
    mServer.route("/products/orvanti/updates.plist", slow);
    HttpsTransfer::Options options;
    options.sslConfiguration = mServer.clientConfiguration();
    options.timeoutMs = 2000;
    options.totalTimeoutMs = 1500;
    mChecker.setTransferOptions(options);
    mAlerts.answerAlert(0);
    LogCapture log;

    check(true);

    EXPECT_FALSE(mChecker.isChecking());
    ASSERT_EQ(mAlerts.alerts().size(), 1u);
    EXPECT_EQ(mAlerts.alerts()[0].title, "No updates found");
    EXPECT_TRUE(log.contains("no complete answer within 1500 ms"));
}

TEST_F(UpdateCheckerTest, AcceptedUpdateLandsOnTheDesktopUnderAUniqueName)
{
    serveUpdateInfo(newerVersion());
    const QByteArray body(50 * 1024, 'u');
    mServer.route("/files/Orvanti 1.7.dmg", {200, {}, body});
    // An empty file already holds the name, so the download must leave it alone and put _1 before
    // the extension.
    QFile taken(mDesktop.filePath("Orvanti 1.7.dmg"));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    mAlerts.answerAlert("OK");

    check(true);
    waitForDownloadEnd();

    EXPECT_EQ(desktopEntries(), (QStringList{"Orvanti 1.7.dmg", "Orvanti 1.7_1.dmg"}));
    QFile written(mDesktop.filePath("Orvanti 1.7_1.dmg"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), body);
    EXPECT_EQ(mView.total, body.size());
    ASSERT_FALSE(mView.texts.isEmpty());
    // The body of 50 * 1024 bytes is reported as 50 KB, starting from a text at 0 before data is
    // counted.
    EXPECT_EQ(mView.texts.first(), "Download version 1.7: 0 of 50 KB");
    EXPECT_EQ(mView.texts.last(), "Download version 1.7: 50 of 50 KB");
}

TEST_F(UpdateCheckerTest, ALauncherNamedByTheServerLandsUnderTheProgramsOwnName)
{
    serveUpdateInfo(newerVersion("/files/Orvanti.desktop"));
    const QByteArray body(20 * 1024, 'u');
    mServer.route("/files/Orvanti.desktop", {200, {}, body});
    mAlerts.answerAlert("OK");

    check(true);
    waitForDownloadEnd();

    // The server's name is dropped for its extension, but the bytes are saved unchanged.
    EXPECT_EQ(desktopEntries(), QStringList{"Orvanti 1.7.download"});
    QFile written(mDesktop.filePath("Orvanti 1.7.download"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), body);
}

TEST_F(UpdateCheckerTest, FailedDownloadLeavesTheDesktopEmptyAndSaysWhy)
{
    // The progress window closes as it does after a download that worked: only the alert tells them apart.
    struct Case
    {
        const char* name;
        QString link;
        std::optional<Response> fileResponse;
        QString reason;
    };
    QUrl plain = mServer.url("/files/plain.dmg");
    plain.setScheme("http");
    const std::vector<Case> cases = {
        {"not found", mServer.url("/files/missing.dmg").toString(), std::nullopt, "the server answered 404"},
        {"no bytes", mServer.url("/files/empty.dmg").toString(), Response{200, {}, {}},
         "the server sent no bytes"},
        {"plain http", plain.toString(), std::nullopt, "is not an https address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dict info = newerVersion();
        info.set("latestVersionURLPath", c.link);
        serveUpdateInfo(info);
        if (c.fileResponse)
            mServer.route(QUrl(c.link).path(), *c.fileResponse);
        const size_t alertsBefore = mAlerts.alerts().size();
        // Two answers are needed: the first accepts the update, the second closes the alert about
        // the failure.
        mAlerts.answerAlert("OK");
        mAlerts.answerAlert("OK");

        check(true);

        // The failure is told after the check has finished, so the test waits for the second alert
        // instead of relying on check().
        ASSERT_TRUE(EventLoopWait::until([&] { return mAlerts.alerts().size() == alertsBefore + 2; }));
        const auto& alert = mAlerts.alerts().back();
        EXPECT_EQ(alert.title, "The update could not be downloaded.");
        const QString name = QFileInfo(QUrl(c.link).path()).fileName();
        EXPECT_TRUE(alert.text.contains("Version 1.7 was not saved as " + mDesktop.filePath(name)))
            << alert.text.toStdString();
        EXPECT_TRUE(alert.text.contains(c.reason)) << alert.text.toStdString();
        EXPECT_TRUE(desktopEntries().isEmpty());
    }
    EXPECT_FALSE(mServer.requests().contains("/files/plain.dmg"));
}

TEST_F(UpdateCheckerTest, CredentialsInTheDownloadAddressStayOutOfTheLogAndTheAlerts)
{
    QUrl missing = mServer.url("/files/missing.dmg");
    QUrl plain = mServer.url("/files/plain.dmg");
    plain.setScheme("http");
    // The two links fail in different places, one by the server's 404 and one by its scheme before
    // a request, and each message must leave the credentials out.
    for (QUrl link : {missing, plain}) {
        SCOPED_TRACE(link.scheme().toStdString());
        link.setUserName("ada");
        link.setPassword("s3cret");
        link.setQuery("token=t0ken");
        Dict info = newerVersion();
        info.set("latestVersionURLPath", link.toString());
        serveUpdateInfo(info);
        const size_t alertsBefore = mAlerts.alerts().size();
        mAlerts.answerAlert("OK");
        mAlerts.answerAlert("OK");
        LogCapture log;

        check(true);

        ASSERT_TRUE(EventLoopWait::until([&] { return mAlerts.alerts().size() == alertsBefore + 2; }));
        const QString shown = log.lines().join('\n') + mAlerts.alerts().back().text;
        // The user name is searched with its @, the form it has inside an address, so the same
        // letters elsewhere do not count.
        for (const char* secret : {"s3cret", "t0ken", "ada@"})
            EXPECT_FALSE(shown.contains(secret)) << secret << " in " << shown.toStdString();
    }
}

TEST_F(UpdateCheckerTest, ServerVersionStringIsShownOnOneShortLine)
{
    Dict info = newerVersion();
    info.set("latestVersionString", "1.7\n" + QString(5000, 'x'));
    serveUpdateInfo(info);
    mServer.route("/files/Orvanti 1.7.dmg", {200, {}, QByteArray(2048, 'u')});
    mAlerts.answerAlert("OK");

    check(true);
    waitForDownloadEnd();

    ASSERT_EQ(mAlerts.alerts().size(), 1u);
    // The first 40 characters of the server's text are kept: 1.7, the line break and 36 of the x.
    // The break is then shown as a backslash and an n, and an ellipsis marks the cut.
    const QString shown = "1.7\\n" + QString(36, 'x') + QChar(0x2026);
    EXPECT_EQ(mAlerts.alerts()[0].text, "A new version of Orvanti is available (v." + shown +
                                            "). Do you want to update to this version?");
    ASSERT_FALSE(mView.texts.isEmpty());
    EXPECT_EQ(mView.texts.last(), "Download version " + shown + ": 2 of 2 KB");
    EXPECT_EQ(UpdateChecker::DisplayedVersionString("1.7.2 (build 12)"), "1.7.2 (build 12)");
}

TEST_F(UpdateCheckerTest, CancelStopsTheDownload)
{
    serveUpdateInfo(newerVersion());
    mServer.route("/files/Orvanti 1.7.dmg", Response{200, {}, {}, true, true});
    mAlerts.answerAlert("OK");
    check(true);
    ASSERT_NE(mChecker.gDownloadManager(), nullptr);

    mChecker.CancelDownload();

    // The download manager is gone as soon as the cancel returns, while the closing of the view
    // may need a turn of the event loop.
    EXPECT_EQ(mChecker.gDownloadManager(), nullptr);
    EXPECT_TRUE(EventLoopWait::until([&] { return mView.closed == 1; }));
    EXPECT_TRUE(desktopEntries().isEmpty());
    // The user's own cancel is no failure to be told about.
    EXPECT_EQ(mAlerts.alerts().size(), 1u);
}

} // namespace
