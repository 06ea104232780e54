/*
 * Runs the sprite library widget against a real folder in a temporary directory and checks both
 * what the list shows and what ends up on disk. Input reaches the widget as synthetic drag, drop
 * and key events, while the test services decide which drags carry a sprite and what gets written
 * for it. The fixture opens a fresh, empty library for each test, so row numbers depend only on
 * what that test dropped. Tests that expect an alert install a scripted alert service and give its
 * answers before the action that raises it.
 */
#include "Browser/OVSpriteLibrary.h"
#include "Browser/OVSpriteLibraryTableView.h"
#include "Browser/SpriteLibraryServices.h"
#include "PinnedFile.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "WidgetTestEnvironment.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The initialiser is what registers the environment, before any test runs. googletest takes
// ownership of the object, so nothing here may delete it.
auto* const gSpriteLibraryEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

const QString kSpriteMime = QStringLiteral("application/x-test-sprite");

// A drag from the timeline names the sprite "Ball" of kind 2, with a red preview.
class TestLibraryServices : public SpriteLibraryServices
{
public:
    // Looks at the format only, not at the name, so a drag of "Gone" still counts as a sprite drag
    // and is turned down later, when spriteOfDrag() gives no sprite.
    bool carriesSprite(const QMimeData& data) const override { return data.hasFormat(kSpriteMime); }
    std::optional<SpriteLibrarySprite> spriteOfDrag(const QMimeData& data) const override
    {
        if (data.data(kSpriteMime) != "Ball")
            return std::nullopt;
        SpriteLibrarySprite sprite;
        sprite.name = "Ball";
        sprite.kind = 2;
        // The red covers the whole 252 by 156 image without margins, so a test may probe a pixel
        // near the corner, such as (10, 10), and still expect red.
        sprite.preview = QImage(252, 156, QImage::Format_RGB32);
        sprite.preview.fill(Qt::red);
        // The lambda holds a pointer to the services and reads blockPreview when it runs, not when
        // the sprite is made. The services must therefore outlive the sprite.
        sprite.writeSpriteFile = [this](const QString& path, QString*) {
            // A folder where the preview goes makes its writing fail.
            if (blockPreview)
                QDir(QFileInfo(path).path()).mkdir("preview.tiff");
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("ball") == 4;
        };
        return sprite;
    }
    QIcon iconForSpriteKind(int) const override { return QIcon(); }

    bool blockPreview = false;
};

// Members are destroyed in reverse order, so the library, declared last, goes while its services
// and its folder still exist. Keep it below them.
class OVSpriteLibraryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        library = std::make_unique<OVSpriteLibrary>(services, home.filePath("Sprites Library"));
        library->resize(300, 500);
        library->show();
        // A fatal failure in SetUp() keeps the test body from running, so no test sends events to
        // a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(library.get()));
    }

    // Plays a whole drag: the enter event first, then the drop, and the drop only if the enter was
    // accepted. True means that both were accepted. Events go to the viewport, which is where Qt
    // delivers them for scrolling item views. sendEvent() returns after handling, so the caller's
    // mime data may live on the stack.
    bool drop(QMimeData& data)
    {
        QWidget* viewport = library->list().viewport();
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &event);
        return event.isAccepted();
    }

    bool dropFiles(const QStringList& paths)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        return drop(data);
    }

    bool dropSprite(const QByteArray& name)
    {
        QMimeData data;
        data.setData(kSpriteMime, name);
        return drop(data);
    }

    // Goes from the first selected item to its row and reads the name in column 1, so it does not
    // matter which column was selected. Gives an empty string when nothing is selected.
    QString selectedName() const
    {
        const QList<QTableWidgetItem*> items = library->list().selectedItems();
        return items.isEmpty() ? QString() : library->list().item(items.first()->row(), 1)->text();
    }

    // Makes a file outside the library with the same bytes whatever its suffix, so a refused
    // "notes.txt" differs from an accepted file by name alone. The check is EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    QString spriteFile(const QString& name)
    {
        const QString path = outside.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("sprite");
        return path;
    }

    TestLibraryServices services;
    QTemporaryDir home;
    QTemporaryDir outside;
    std::unique_ptr<OVSpriteLibrary> library;
};

TEST_F(OVSpriteLibraryTest, TimelineSpritesComeInWithTheirPreviewAndOthersAreRefused)
{
    ASSERT_TRUE(library->isOpen());
    EXPECT_TRUE(dropSprite("Ball"));
    EXPECT_TRUE(dropSprite("Ball"));
    EXPECT_FALSE(dropSprite("Gone"));
    EXPECT_EQ(library->list().rowCount(), 2);
    // The second "Ball" finds its name taken and becomes "Ball_1". The refused "Gone" must leave
    // that selection and the two rows as they were.
    EXPECT_EQ(selectedName(), "Ball_1");
    EXPECT_EQ(library->previewView().pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    EXPECT_FALSE(dropFiles({spriteFile("notes.txt")}));
}

TEST_F(OVSpriteLibraryTest, AFileDropAddsItsSpriteFilesAndSelectsTheLastAdded)
{
    // The order b, a tells two rules apart: rows are sorted, so "a" is in row 0, yet the selection
    // follows the drop order, where "a" is the last sprite file. Selecting the last row would give
    // "b".
    EXPECT_TRUE(dropFiles({spriteFile("b.ovxobj"), spriteFile("a.ovxobj"), spriteFile("notes.txt")}));
    EXPECT_EQ(library->list().rowCount(), 2);
    EXPECT_EQ(library->list().item(0, 1)->text(), "a");
    EXPECT_EQ(selectedName(), "a");
    // A package without a preview shows none.
    EXPECT_TRUE(library->previewView().pixmap().isNull());
}

TEST_F(OVSpriteLibraryTest, ArrowsMoveWithinTheRowsAndRenamingInPlaceMovesThePackage)
{
    dropFiles({spriteFile("a.ovxobj"), spriteFile("b.ovxobj")});
    // The drop left "b", the last added, selected. With the selection cleared, Down has to start
    // at the first row, and Up from there has to stay on it.
    library->list().clearSelection();
    QTest::keyClick(&library->list(), Qt::Key_Down);
    EXPECT_EQ(selectedName(), "a");
    QTest::keyClick(&library->list(), Qt::Key_Up);
    EXPECT_EQ(selectedName(), "a");

    // Setting the item's text takes the place of typing in the cell. "b" belongs to the other
    // package, so the cell must go back to "a"; "Globe" is free, so the folder on disk is renamed
    // with the sprite file in it.
    library->list().item(0, 1)->setText("b");
    EXPECT_EQ(library->list().item(0, 1)->text(), "a");
    library->list().item(0, 1)->setText("Globe");
    EXPECT_TRUE(QFileInfo(library->folder().path() + "/Globe.ovxslo/sprite.ovxobj").isFile());
    // Dragging out carries the package under its new name.
    QMimeData* data = library->list().model()->mimeData({library->list().model()->index(0, 1)});
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile(library->folder().path() + "/Globe.ovxslo")}));
    EXPECT_TRUE(data->hasFormat(OVSpriteLibraryTableView::kSpritesMimeType));
    // mimeData() hands its object over to the caller, which has to free it.
    delete data;
    // Only as a copy: a move (Shift over the stage, or a file manager) would blank the row and could take
    // the package out of the library.
    EXPECT_EQ(library->list().model()->supportedDragActions(), Qt::CopyAction);
}

// The names are the packages' file names, which may hold control characters: the list shows them
// escaped and keeps the names as they are.
TEST_F(OVSpriteLibraryTest, ANameWithControlCharactersIsShownEscaped)
{
    // The hex escape ends at the bracket, which is no hex digit, so the name holds the single byte
    // 0x1B followed by "[31m" and a newline.
    ASSERT_TRUE(dropFiles({spriteFile("Walk\x1b[31m\n.ovxobj")}));
    const QTableWidgetItem* item = library->list().item(0, OVSpriteLibraryTableView::kNameColumn);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Walk\x1b[31m\n");
    const auto* delegate = qobject_cast<const QStyledItemDelegate*>(
        library->list().itemDelegateForColumn(OVSpriteLibraryTableView::kNameColumn));
    ASSERT_NE(delegate, nullptr);
    // Only the delegate's text is escaped: the one escape byte becomes the four characters \x1b,
    // and the newline becomes a backslash and an n.
    EXPECT_EQ(delegate->displayText(item->text(), QLocale()), "Walk\\x1b[31m\\n");
}

TEST_F(OVSpriteLibraryTest, ASpriteKeptWithoutItsPreviewIsSaidToBeKept)
{
    services.blockPreview = true;
    ScriptedAlertService alerts;
    ScopedAlertService scoped(alerts);
    alerts.answerAlert(0);

    // The missing preview does not undo the drop: it is still accepted, the row is there, and the
    // sprite file has the four bytes of "ball".
    EXPECT_TRUE(dropSprite("Ball"));
    EXPECT_EQ(library->list().rowCount(), 1);
    EXPECT_EQ(QFileInfo(library->folder().path() + "/Ball.ovxslo/sprite.ovxobj").size(), 4);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title,
              "The sprite “Ball” was stored in the library without all of its files.");
    EXPECT_TRUE(alerts.alerts()[0].text.contains("preview.tiff"));
}

TEST_F(OVSpriteLibraryTest, DeletingAsksFirst)
{
    dropFiles({spriteFile("a.ovxobj"), spriteFile("b.ovxobj")});
    library->list().selectRow(0);
    ScriptedAlertService alerts;
    ScopedAlertService scoped(alerts);

    alerts.answerAlert("Cancel");
    QTest::keyClick(&library->list(), Qt::Key_Delete);
    EXPECT_EQ(library->list().rowCount(), 2);
    // The row is not selected again, so this also relies on Cancel leaving the selection alone.
    alerts.answerAlert("Delete");
    QTest::keyClick(&library->list(), Qt::Key_Delete);
    EXPECT_EQ(library->list().rowCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(library->folder().path() + "/a.ovxslo"));
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_EQ(alerts.alerts()[0].title, "Deletions of Sprite Library Objects");
}

TEST_F(OVSpriteLibraryTest, PackagesNotListedForTheirNamesAreCountedAboveTheList)
{
    EXPECT_TRUE(library->undecodableLine().isHidden());
    // A name in bytes that are not UTF-8 ("\xE9" alone is not).
    const QByteArray package = QFile::encodeName(library->folder().path()) + "/Caf\xe9.ovxslo";
    // Made with the system call because a QString cannot carry the lone byte 0xE9 through to the
    // file name.
    ASSERT_EQ(::mkdir(package.constData(), 0700), 0);

    // A second widget is opened on the same folder, since the first one listed it before the
    // package was there.
    const OVSpriteLibrary reopened(services, library->folder().path());
    EXPECT_FALSE(reopened.undecodableLine().isHidden());
    EXPECT_EQ(reopened.undecodableLine().text(), "1 package is not shown: its name is not valid UTF-8.");
    ::rmdir(package.constData());
}

// A package the system will not let go (a file in it that may not be removed) stays listed, and the alert
// names it and gives the system's reason.
TEST_F(OVSpriteLibraryTest, APackageThatCannotBeDeletedIsNamedWithTheReason)
{
    dropFiles({spriteFile("a.ovxobj")});
    const QString pinned = library->folder().path() + "/a.ovxslo/sprite.ovxobj";
    // Pinned only after the drop, because the file does not exist until the library has written
    // it.
    const PinnedFile pin(pinned);
    if (!pin.pinned())
        GTEST_SKIP() << "this system lets every file of the package go";
    library->list().selectRow(0);
    ScriptedAlertService alerts;
    ScopedAlertService scoped(alerts);
    // Two answers for one key press: "Delete" for the question, then button 0 for the alert that
    // reports the failure. That second alert is the one checked below, at index 1.
    alerts.answerAlert("Delete");
    alerts.answerAlert(0);
    QTest::keyClick(&library->list(), Qt::Key_Delete);

    EXPECT_EQ(library->list().rowCount(), 1);
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_TRUE(alerts.alerts()[1].title.contains("“a”")) << alerts.alerts()[1].title.toStdString();
    EXPECT_TRUE(alerts.alerts()[1].text.contains(pin.reason())) << alerts.alerts()[1].text.toStdString();
}

} // namespace
