// The built program as a user starts it: a process of its own with a fresh home and runtime folder, its
// window driven over X as a window manager and a keyboard would.
#include "Application/DocumentMetadata.h"
#include "Application/OVWindowAbout.h"
#include "EventLoopWait.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "X11WindowDriver.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

#include <signal.h>

namespace {

// Start-up under the sanitizers with a software renderer takes its time.
constexpr int kStartMs = 120000;
constexpr int kEndMs = 60000;
// Long enough for a launch that hands over to have ended.
constexpr int kHandOverMs = 5000;

const QString kUntitledTitle = "Untitled - Stage";

// A home and a runtime folder of their own, as a new user in a graphical session of their own has.
class Session
{
public:
    Session()
    {
        QDir(mDir.path()).mkpath("home");
        QDir(mDir.path()).mkpath("run");
        QFile::setPermissions(path("run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString path(const QString& relative) const { return mDir.path() + "/" + relative; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* inherited : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(inherited);
        environment.insert("HOME", path("home"));
        environment.insert("XDG_RUNTIME_DIR", path("run"));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        // Under the sanitizers the program's exit unloads the GL driver, whose remaining allocations can then
        // be neither named nor suppressed; the leak check would turn the exit status this test reads into 1.
        const QString asan = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "detect_leaks=0");
        return environment;
    }

    // A file under the home folder named `name`; empty when there is none.
    QString findInHome(const QString& name) const
    {
        QDirIterator files(path("home"), {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        return files.hasNext() ? files.next() : QString();
    }

private:
    QTemporaryDir mDir;
};

class Program
{
public:
    // With a launcher (a program and its options), the launcher starts the program.
    explicit Program(const QProcessEnvironment& environment, const QStringList& arguments = {},
                     const QStringList& launcher = {})
    {
        mProcess.setProcessEnvironment(environment);
        if (launcher.isEmpty())
            mProcess.start(ORVANTI_EXECUTABLE, arguments);
        else
            mProcess.start(launcher.front(), launcher.mid(1) + QStringList{ORVANTI_EXECUTABLE} + arguments);
    }
    ~Program()
    {
        if (mProcess.state() != QProcess::NotRunning) {
            mProcess.kill();
            mProcess.waitForFinished();
        }
    }

    qint64 pid() const { return mProcess.processId(); }
    bool hasEnded() const { return mProcess.state() == QProcess::NotRunning; }
    bool endsWithin(int ms)
    {
        return EventLoopWait::until([this] { return hasEnded(); }, ms);
    }
    int exitCode() const { return mProcess.exitStatus() == QProcess::NormalExit ? mProcess.exitCode() : -1; }
    QString output() { return QString::fromUtf8(mProcess.readAllStandardOutput()); }
    QString errors() { return QString::fromUtf8(mProcess.readAllStandardError()); }

    // Waits for the program's window with that title.
    X11WindowDriver::Window window(X11WindowDriver& x, const QString& title, int ms = kStartMs)
    {
        X11WindowDriver::Window found = 0;
        EventLoopWait::until([&] { return hasEnded() || (found = x.findWindow(pid(), title)) != 0; }, ms);
        return found;
    }

private:
    QProcess mProcess;
};

class ProgramLifeCycleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!x.isConnected())
            GTEST_SKIP() << "no X display";
    }

    X11WindowDriver x;
};

TEST_F(ProgramLifeCycleTest, QuitCloseAndTheCloseBoxEndTheProgramInOrderWithStatusZero)
{
    struct Way
    {
        const char* name;
        std::function<void(X11WindowDriver&, X11WindowDriver::Window)> act;
    };
    const Way ways[] = {
        {"Ctrl+Q", [](X11WindowDriver& x, X11WindowDriver::Window w) { x.typeKey(w, 'q', true); }},
        {"Ctrl+W", [](X11WindowDriver& x, X11WindowDriver::Window w) { x.typeKey(w, 'w', true); }},
        {"close box", [](X11WindowDriver& x, X11WindowDriver::Window w) { x.requestClose(w); }},
    };
    for (const Way& way : ways) {
        Session session;
        Program program(session.environment());
        const X11WindowDriver::Window window = program.window(x, kUntitledTitle);
        ASSERT_NE(window, 0u) << way.name << ": " << program.errors().toStdString();
        x.focus(window);
        EventLoopWait::runFor(200);

        way.act(x, window);

        ASSERT_TRUE(program.endsWithin(kEndMs)) << way.name << " left the program running";
        EXPECT_EQ(program.exitCode(), 0) << way.name << ": " << program.errors().toStdString();
        // The ordered quit ran: the preferences are saved and the untitled document's folder is gone.
        EXPECT_FALSE(session.findInHome("org.orvanti.Orvanti.plist").isEmpty()) << way.name;
        EXPECT_TRUE(session.findInHome("OrvantiTempFile.ovx").isEmpty()) << way.name;
    }
}

TEST_F(ProgramLifeCycleTest, ALaunchHandsItsDocumentOverOnlyWithinItsOwnSession)
{
    Session session;
    Program running(session.environment());
    const X11WindowDriver::Window window = running.window(x, kUntitledTitle);
    ASSERT_NE(window, 0u) << running.errors().toStdString();
    // A document to hand over: a copy of the untitled one, saved at start-up.
    const QString document = session.path("walk/walk.ovx");
    QDir().mkpath(session.path("walk"));
    ASSERT_TRUE(QFile::copy(session.findInHome("OrvantiTempFile.ovx"), document));

    Program second(session.environment(), {document});
    ASSERT_TRUE(second.endsWithin(kEndMs));
    EXPECT_EQ(second.exitCode(), 0);
    const QString said = second.output();
    EXPECT_EQ(said.count('\n'), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(document)) << said.toStdString();
    EXPECT_NE(running.window(x, "walk - Stage", kEndMs), 0u) << "the running instance opened it";

    // The same user in another session (its own runtime folder) runs an instance of its own.
    Session other;
    QProcessEnvironment elsewhere = other.environment();
    Program third(elsewhere, {document});
    EXPECT_FALSE(third.endsWithin(kHandOverMs)) << third.output().toStdString();
    const X11WindowDriver::Window own = third.window(x, "walk - Stage");
    ASSERT_NE(own, 0u) << third.errors().toStdString();

    x.requestClose(own);
    ASSERT_TRUE(third.endsWithin(kEndMs));
    EXPECT_EQ(third.exitCode(), 0);
    x.requestClose(running.window(x, "walk - Stage"));
    ASSERT_TRUE(running.endsWithin(kEndMs));
    EXPECT_EQ(running.exitCode(), 0);
}

// The peak memory /usr/bin/time reports for the program started on the arguments, once its window of that
// title shows; -1 when it could not be measured.
qint64 peakKilobytes(X11WindowDriver& x, const Session& session, const QStringList& arguments,
                     const QString& title)
{
    Program timed(session.environment(), arguments, {"/usr/bin/time", "-v"});
    // The window belongs to the program, the child of the launcher.
    qint64 program = 0;
    EventLoopWait::until(
        [&] {
            QFile children(QString("/proc/%1/task/%1/children").arg(timed.pid()));
            if (children.open(QIODevice::ReadOnly))
                program = children.readAll().split(' ').front().toLongLong();
            return program > 0 || timed.hasEnded();
        },
        kStartMs);
    X11WindowDriver::Window window = 0;
    EventLoopWait::until([&] { return timed.hasEnded() || (window = x.findWindow(program, title)) != 0; },
                         kStartMs);
    if (window == 0)
        return -1;
    // A few frames drawn with the document open; then the program ends at once, with no question about
    // the document, and the launcher reports.
    EventLoopWait::runFor(1000);
    ::kill(pid_t(program), SIGKILL);
    if (!timed.endsWithin(kEndMs))
        return -1;
    const QString report = timed.errors();
    const QString key = "Maximum resident set size (kbytes): ";
    const qsizetype at = report.indexOf(key);
    return at < 0 ? -1 : report.mid(at + key.size()).section('\n', 0, 0).toLongLong();
}

// The document of one group sprite an hour long, placed a hundred times: a file of a few hundred bytes that
// must not take gigabytes.
TEST_F(ProgramLifeCycleTest, TheHundredPlacementDocumentTakesLittleMoreMemoryThanTheEmptyProgram)
{
    if (!QFileInfo("/usr/bin/time").isExecutable())
        GTEST_SKIP() << "/usr/bin/time is not installed";
    Session session;
    const Dict group{
        {"kind", 0},
        {"name", "Hour"},
        {"subItems", ValueArray()},
        {"spriteDict",
         Dict{{"start", 0}, {"duration", 216000}, {"castDict", Dict{{"className", "ZTGLGroup"}}}}}};
    const Dict root{{"kind", -2}, {"name", "Root"}, {"subItems", ValueArray(100, Value(group))}};
    QDir().mkpath(session.path("Hour"));
    const QString document = session.path("Hour/Hour.ovx");
    ASSERT_TRUE(PropertyListCodec::writeFile(
        document, Dict{{"fileVersion", 160000}, {"spritesDict", Archive::archive(root)}},
        PropertyListCodec::Format::Xml, nullptr));

    const qint64 empty = peakKilobytes(x, session, {}, kUntitledTitle);
    const qint64 opened = peakKilobytes(x, session, {document}, "Hour - Stage");
    ASSERT_GT(empty, 0);
    ASSERT_GT(opened, 0);
    std::cout << "peak memory: empty program " << empty / 1024 << " MB, with the document " << opened / 1024
              << " MB\n";
    EXPECT_LT(opened - empty, 300 * 1024);
}

TEST(ProgramCommandLine, HelpAndVersionAnswerWithoutStartingTheGui)
{
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    noDisplay.remove("DISPLAY");
    noDisplay.remove("WAYLAND_DISPLAY");
    noDisplay.insert("QT_QPA_PLATFORM", "xcb");
    const std::pair<const char*, const char*> cases[] = {{"--version", "Orvanti 1.6.6\n"},
                                                         {"-v", "Orvanti 1.6.6\n"},
                                                         {"--help", "Usage: "},
                                                         {"-h", "Usage: "}};
    for (const auto& [argument, expected] : cases) {
        Program program(noDisplay, {argument});
        ASSERT_TRUE(program.endsWithin(kEndMs)) << argument;
        EXPECT_EQ(program.exitCode(), 0) << argument << ": " << program.errors().toStdString();
        EXPECT_TRUE(program.output().startsWith(expected)) << argument;
    }
}

TEST(ProgramVersion, AboutShowsTheVersionThatSavedDocumentsRecord)
{
    Dict metadata;
    DocumentMetadata::AddThisFileMetadataTo(metadata, DocumentMetadata::Facts{});
    OVWindowAbout about;
    QStringList texts;
    for (const QLabel* label : about.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Version " + metadata.getString("version")))
        << texts.join(" | ").toStdString();
}

} // namespace
