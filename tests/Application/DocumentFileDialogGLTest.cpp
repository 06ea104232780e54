/*
 * Drives the document dialog and the alert and file panels through real Qt widgets. The document
 * dialog is shown without blocking and is typed into directly. The calls of WidgetAlertService
 * block until their box is answered, so a test first queues a zero-delay timer, which fires inside
 * the modal event loop, inspects the active modal widget and closes it. The timer has to be queued
 * before the call, because nothing after the call runs until the box is gone.
 */
#include "Application/DocumentFileDialog.h"
#include "Application/WidgetAlertService.h"
#include "Platform/System/NameOnlyFileIconProvider.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

auto* const gDocumentFileDialogEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class DocumentFileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // "walk1" holds a file named after the folder and so counts as a document, while "plain"
        // stays an empty ordinary folder. An empty file is enough, since these tests look at names
        // and not at contents.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("walk1")));
        ASSERT_TRUE(QDir().mkpath(dir.filePath("plain")));
        QFile document(dir.filePath("walk1/walk1.ovx"));
        ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    }

    // Puts the name in the panel's file name field and presses Return, as a user does (the name is set
    // whole, so that no completion list takes the key).
    static void choose(DocumentFileDialog& dialog, const QString& name)
    {
        // "fileNameEdit" is the object name of the name field in Qt's own file dialog. A native
        // panel has no such child, and the lookup would give null.
        auto* field = dialog.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DocumentFileDialogTest, ADocumentFolderIsChosenAsTheDocumentItHolds)
{
    DocumentFileDialog dialog(nullptr, "Open", dir.path(), {"ovx"});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    choose(dialog, "walk1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    // Typing the folder's name gives the path of the document inside it, so callers receive a file
    // and not a folder.
    EXPECT_EQ(dialog.chosenPath(), QDir(dir.path()).absoluteFilePath("walk1/walk1.ovx"));
}

TEST_F(DocumentFileDialogTest, AnOrdinaryFolderIsEnteredAndTheFileInsideCanStillBeChosen)
{
    DocumentFileDialog dialog(nullptr, "Open", dir.path(), {"ovx"});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    choose(dialog, "plain");
    EXPECT_TRUE(dialog.isVisible()) << "a folder that is no document is entered";
    EXPECT_EQ(QDir(dialog.directory()).dirName(), "plain");

    // The dialog is now inside "plain", so it is moved to "walk1" before the bare file name is
    // typed.
    dialog.setDirectory(dir.filePath("walk1"));
    choose(dialog, "walk1.ovx");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QFileInfo(dialog.chosenPath()).fileName(), "walk1.ovx");
}

// Each extension is listed in lower and upper case, so that on a case-sensitive file system a file
// ending in OVX is shown too. A folder that does not exist holds no document and gives an empty
// path.
TEST(DocumentPanelFilterTest, FiltersNameTheDocumentTypeInBothCases)
{
    EXPECT_EQ(WidgetAlertService::nameFilter("Orvanti Documents", {"ovx"}),
              "Orvanti Documents (*.ovx *.OVX)");
    EXPECT_EQ(DocumentFileDialog::documentFileOfFolder("/nonexistent/walk1", {"ovx"}), QString());
}

TEST(WidgetAlertTest, ShortAlertsKeepAReadableWidth)
{
    WidgetAlertService alerts;
    int width = 0;
    QTimer::singleShot(0, [&width] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The width is read while the box is still open. The click then ends the modal loop, and
        // runAlert returns 0, the index of the first button.
        width = box->width();
        box->buttons().first()->click();
    });
    EXPECT_EQ(alerts.runAlert("Oops", "No.", {"OK"}), 0);
    EXPECT_GE(width, 420) << "the window manager's title bar shows the whole title";
}

// Alerts name files of strangers: markup in a name is shown as written, never drawn (nor its picture looked
// up), and an escape sequence as its characters.
TEST(WidgetAlertTest, NamesAreShownAsWrittenNotAsMarkup)
{
    WidgetAlertService alerts;
    QStringList shown;
    QList<Qt::TextFormat> formats;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The box has labels besides its two texts. Empty ones and one showing the application's
        // name are passed over, which leaves the title and the message.
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text().isEmpty() || label->text() == QApplication::applicationName())
                continue;
            shown << label->text();
            formats << label->textFormat();
        }
        box->buttons().first()->click();
    });
    // The newline is kept as a line break, while the single escape character is shown as the four
    // characters \x1b.
    alerts.runAlert("<b>Walk</b>.ovx could not be opened.", "<img src=\"/tmp/x.png\">\n\x1b[2Jsky.png", {"OK"});
    EXPECT_EQ(shown, (QStringList{"<b>Walk</b>.ovx could not be opened.",
                                  "<img src=\"/tmp/x.png\">\n\\x1b[2Jsky.png"}));
    // A label left at Qt's automatic format would take the tags for rich text, so both labels have
    // to be set to plain text.
    EXPECT_EQ(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}

// A panel choosing a file to import opens where the last one was left, else in the home folder: never in the
// folder the program happened to be started from. A folder the caller names still wins.
TEST(WidgetAlertTest, ImportPanelsStartAtHomeThenWhereTheLastOneWasLeft)
{
    QTemporaryDir startedIn;
    QTemporaryDir pictures;
    QFile picture(pictures.filePath("sky.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    const QString previousCurrent = QDir::currentPath();
    // The current folder is set to one that differs from both expected folders, so that a panel
    // which opens there by default is noticed.
    QDir::setCurrent(startedIn.path());
    WidgetAlertService alerts;
    QStringList openedIn;
    const auto answerNextPanel = [&openedIn](const QString& choice) {
        // The choice is captured by value, because the timer fires after answerNextPanel has
        // returned. An empty choice cancels the panel, and any other is typed into the name field.
        QTimer::singleShot(0, [&openedIn, choice] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            openedIn << dialog->directory().absolutePath();
            if (choice.isEmpty()) {
                dialog->reject();
                return;
            }
            auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(field, nullptr);
            field->setText(choice);
            QTest::keyClick(field, Qt::Key_Return);
        });
    };
    // The first panel opens at home and picks the picture. The second, with no folder named, opens
    // in the picture's folder and is cancelled. The third is given a folder and opens there.
    answerNextPanel(picture.fileName());
    EXPECT_EQ(alerts.runOpenPanel("Import", {}, QString()), picture.fileName());
    answerNextPanel({});
    EXPECT_EQ(alerts.runOpenPanel("Import", {}, QString()), QString());
    answerNextPanel({});
    alerts.runOpenPanel("Import", {}, startedIn.path());
    // The old current folder is restored before the temporary one is removed at the end of the
    // test.
    QDir::setCurrent(previousCurrent);
    const QStringList expected{QDir::homePath(), pictures.path(), startedIn.path()};
    EXPECT_EQ(openedIn.join(" | ").toStdString(), expected.join(" | ").toStdString());
}

// Listing a folder never opens its files: every panel tells icons and types from the names, so that a tree
// whose reads wait (as /proc's do for root) cannot hang it.
TEST(WidgetAlertTest, EveryPanelTellsFileTypesFromTheirNames)
{
    QTemporaryDir dir;
    WidgetAlertService alerts;
    const PanelDocumentType documents{"Orvanti Documents", {"ovx"}};
    const std::vector<std::function<void()>> panels = {
        [&] { alerts.runOpenPanel("Import", {}, dir.path()); },
        [&] { alerts.runSavePanel("Export", "walk.png", dir.path()); },
        [&] { alerts.runChooseFolderPanel("Folder", dir.path()); },
        [&] { alerts.runOpenDocumentPanel("Open", documents, dir.path()); },
        [&] { alerts.runSaveDocumentPanel("Save As", "walk", documents, dir.path()); },
    };
    for (std::size_t index = 0; index < panels.size(); ++index) {
        bool nameOnly = false;
        QTimer::singleShot(0, [&nameOnly] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Comparing with the one shared provider shows that the panel got its icons and types
            // from it. The reject that follows lets the blocking call return.
            nameOnly = dialog->iconProvider() == NameOnlyFileIconProvider::shared();
            dialog->reject();
        });
        panels[index]();
        EXPECT_TRUE(nameOnly) << "panel " << index;
    }
}
