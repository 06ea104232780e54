// Where the export's window opens and how large its monitor is, on screens of given free areas.
#include "ExportMovie/ExportProgressWindow.h"
#include "Export/ExportProgress.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

auto* const gProgressWindowEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

TEST(ExportProgressWindowTest, MonitorFitsFramesLargerThanTheScreenAtHalfItsSize)
{
    struct Case
    {
        QSize output;
        QSize available;
        QSize monitor;
    };
    const Case cases[] = {
        {{512, 320}, {1440, 900}, {512, 320}},
        {{4000, 3000}, {1440, 900}, {720, 540}},
        {{800, 2000}, {1440, 900}, {180, 450}},
        // Too wide and, at half the screen's width, still too tall: half the screen's height.
        {{4000, 8000}, {1440, 900}, {225, 450}},
        {{2000, 8192}, {1600, 800}, {97, 400}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportProgressWindow::MonitorSize(c.output, c.available), c.monitor) << c.output.width();
}

TEST(ExportProgressWindowTest, OpensCentredOnItsWindowAndInsideTheFreeArea)
{
    const QRect screen(0, 24, 1280, 1000);
    struct Case
    {
        const char* what;
        QRect over;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"centred on the stage window", QRect(100, 100, 800, 600), QPoint(299, 199)},
        {"no stage window: centred on the screen", QRect(), QPoint(439, 323)},
        {"stage window near the bottom right: kept on screen", QRect(900, 800, 600, 400), QPoint(880, 624)},
        {"stage window off the top left: kept on screen", QRect(-500, -400, 300, 200), QPoint(0, 24)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportProgressWindow::CentredPosition(QSize(400, 400), c.over, screen), c.topLeft)
            << c.what;
}

// The window's close button stops the run as Stop does, and the window stays open until the run has ended:
// a closed window would leave the export running, the program refusing every command, with no Stop.
TEST(ExportProgressWindowTest, ClosingTheWindowStopsTheExport)
{
    ExportProgressWindow window(nullptr);
    QSignalSpy stops(&window, &ExportProgressWindow::stopRequested);
    window.OpenExportSheet(ExportProgress(ExportFramePlan(0, 100, 30.0, 1)), QSize(64, 40));
    ASSERT_TRUE(window.isVisible());
    EXPECT_FALSE(window.close());
    EXPECT_EQ(stops.count(), 1);
    EXPECT_TRUE(window.isVisible());
    window.CloseExportSheet();
    EXPECT_FALSE(window.isVisible());
}

// The run waits for the window's first picture before drawing its own first frame: the window says so once
// per opening, not on every repaint of its progress.
TEST(ExportProgressWindowTest, TellsOncePerOpeningThatItIsOnTheScreen)
{
    ExportProgressWindow window(nullptr);
    QSignalSpy shown(&window, &ExportProgressWindow::shownToUser);
    const ExportProgress progress(ExportFramePlan(0, 100, 30.0, 1));
    for (int opening = 1; opening <= 2; ++opening) {
        window.OpenExportSheet(progress, QSize(64, 40));
        ASSERT_TRUE(shown.wait(5000)) << opening;
        window.repaint();
        QCoreApplication::processEvents();
        EXPECT_EQ(shown.count(), opening);
        window.CloseExportSheet();
    }
}

} // namespace
