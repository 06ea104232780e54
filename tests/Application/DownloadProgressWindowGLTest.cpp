/*
 * Drives the download window as its owner does: open with a text and a total, update, then end by
 * the Cancel button or by the program. The cancel callback only counts, which shows that the
 * button reports a cancellation and a program-side close does not.
 */
#include "Application/DownloadProgressWindow.h"

#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Registered during static initialisation, before the tests run; the test framework takes
// ownership and deletes it.
auto* const gDownloadProgressWindowEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

TEST(DownloadProgressWindow, ShowsTheTextAndBytesAndCancelsFromItsButton)
{
    int cancels = 0;
    DownloadProgressWindow window([&cancels] { ++cancels; });

    // The bar counts bytes while the text speaks of kilobytes: 40 KB is 40 * 1024 = 40960.
    window.openProgress("Download version 1.7: 0 of 40 KB", 40960);
    auto* bar = window.findChild<QProgressBar*>();
    auto* label = window.findChild<QLabel*>();
    ASSERT_TRUE(bar && label);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(bar->maximum(), 40960);
    EXPECT_EQ(bar->value(), 0);

    window.updateProgress("Download version 1.7: 20 of 40 KB", 20480);
    EXPECT_EQ(bar->value(), 20480);
    EXPECT_EQ(label->text(), "Download version 1.7: 20 of 40 KB");

    // click() runs the connected slots before it returns, so the count and visibility can be
    // checked at once.
    window.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(window.isVisible());
}

TEST(DownloadProgressWindow, ClosingAfterTheEndCancelsNothing)
{
    int cancels = 0;
    DownloadProgressWindow window([&cancels] { ++cancels; });
    window.openProgress("Download version 1.7: 0 of 1 KB", 1024);

    window.closeProgress();

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(cancels, 0);
}

} // namespace
