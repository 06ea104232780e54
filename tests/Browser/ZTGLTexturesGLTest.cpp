/*
 * Drives a cast window with real picture files and synthetic drag events, and checks the member
 * list, the grid's selection and the textures behind the members. The fixture shows one window per
 * test and installs a file-kind service that decides which files may become members. Its helpers
 * write pictures to a temporary folder, add five of them, read the order back from the file names,
 * and replay a drag on the grid. The tests then cover placeholders, rebuilding from a stored
 * array, moving, refused drops and texture deletion.
 */
#include "Browser/ZTCastTableView.h"
#include "Browser/ZTGLTextures.h"
#include "GLTestContext.h"
#include "Objects/ObjectServices.h"
#include "Objects/ZTGLTexture.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "WidgetTestEnvironment.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include <GL/gl.h>

namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. Registering it from a
// static initialiser puts it in place before the tests run.
auto* const gGLTexturesEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// PNG files are pictures; nothing else is media.
class PictureKinds : public ObjectServices
{
public:
    // The comparison is case-sensitive and looks at the name only: "a.png" is a picture, while
    // "a.PNG" and "notes.txt" are unknown, and the file need not exist.
    int WhichFileKind(const QString& path) const override
    {
        return QFileInfo(path).suffix() == "png" ? kImageFile : kUnknownFile;
    }
};

class ZTGLTexturesTest : public testing::Test
{
protected:
    // The window member is already constructed when this runs, so the service is installed after
    // construction but before any file is added. Waiting for exposure matters because the drop and
    // click tests rely on the grid's cell geometry.
    void SetUp() override
    {
        ObjectServices::install(&kinds);
        window.resize(500, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Uninstalls the service while the fixture still holds it; otherwise the installed pointer
    // would outlive its object.
    void TearDown() override { ObjectServices::install(nullptr); }

    QString picture(const QString& name, const QColor& colour)
    {
        // A format without alpha keeps the fill colour opaque, so a thumbnail pixel can be
        // compared with it exactly.
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // Five pictures named 0 to 4.
    void fillFive()
    {
        QStringList paths;
        for (int index = 0; index < 5; ++index)
            paths << picture(QStringLiteral("%1.png").arg(index), QColor::fromHsv(index * 60, 255, 255));
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_EQ(window.addFiles(paths, 0), 5);
    }

    QStringList order() const
    {
        QStringList names;
        for (int index = 0; index < window.members().count(); ++index)
            names << QFileInfo(window.members().GetCastDictAtIndex(index)->filePath).baseName();
        return names;
    }

    // Replays a drag as the viewport sees it: an enter event five pixels inside the member's cell,
    // then the drop. The grid must mark the member as destination in between and clear the mark to
    // -1 afterwards. The result tells whether the drop was accepted, not whether anything moved.
    bool dropOn(int member, QMimeData& data)
    {
        ZTCastTableView& grid = window.grid();
        const QPoint point = grid.cellRect(member).topLeft() + QPoint(5, 5);
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid.viewport(), &enter);
        EXPECT_EQ(grid.destinationDragIndex(), member);
        QDropEvent drop(point, Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(grid.viewport(), &drop);
        EXPECT_EQ(grid.destinationDragIndex(), -1);
        return drop.isAccepted();
    }

    // Members are destroyed in reverse order, so the window goes first, while the folder, the
    // service and the GL context still exist.
    GLTestContext gl;
    PictureKinds kinds;
    QTemporaryDir folder;
    ZTGLTextures window;
};

TEST_F(ZTGLTexturesTest, PlaceholdersFillRowsOfAsManyColumnsAsFit)
{
    window.InitCastArray();
    EXPECT_EQ(window.members().count(), 256);
    EXPECT_EQ(window.members().maxId(), 256);
    EXPECT_EQ(CastMembers::columnsForWidth(500), 6);
    // 42 full rows of 6 hold 252 members; the remaining 4 need a 43rd row.
    EXPECT_EQ(CastMembers::rowsFor(256, 6), 43);
    EXPECT_EQ(CastMembers::rowsFor(0, 6), 0);
    EXPECT_EQ(window.members().GetCastKindAtIndex(0), 0);
    EXPECT_EQ(window.members().GetCastKindAtIndex(-1), -1);
    EXPECT_EQ(window.members().GetCastKindAtIndex(256), -1);
}

TEST_F(ZTGLTexturesTest, RebuildingKeepsMediaOfTheirKindAndNumbersOnFromTheLargest)
{
    Dict red, wrongKind, missing;
    red.set("castID", 7);
    red.set("filePath", picture("red.png", Qt::red));
    red.set("castKind", 1);
    wrongKind.set("castID", 9);
    // Points at a picture that exists, so only the recorded kind can be the reason for dropping
    // this entry.
    wrongKind.set("filePath", red.getString("filePath"));
    wrongKind.set("castKind", 2);
    missing.set("castID", 12);
    missing.set("filePath", folder.filePath("gone.png"));
    missing.set("castKind", 1);
    // Identifiers a document should not hold: one taken before, a negative one, and one with no next.
    Dict twice = red, negative = red, last = red;
    // A different picture under the same number 7 lets the thumbnail check below tell which of the
    // two entries was kept.
    twice.set("filePath", picture("green.png", Qt::green));
    negative.set("castID", -3);
    last.set("castID", std::numeric_limits<int>::max());
    window.SetCastArray(
        {Value(red), Value(wrongKind), Value(missing), Value(twice), Value(negative), Value(last)});

    ASSERT_EQ(window.members().count(), 1);
    EXPECT_EQ(window.members().GetCastWithID(7), window.members().GetCastObjAtIndex(0));
    EXPECT_EQ(window.members().GetCastThumbnailAtIndex(0).pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(window.members().GetCastArray(), ValueArray({Value(red)}));
    // The new member gets 8, one above the surviving 7, so the dropped entries with 9, 12 and the
    // largest int do not count. With index -1 it lands in front, and the text file is left out of
    // the returned count.
    ASSERT_EQ(window.addFiles({picture("blue.png", Qt::blue), folder.filePath("notes.txt")}, -1), 1);
    EXPECT_EQ(window.members().GetCastDictAtIndex(0)->castID, 8);
}

TEST_F(ZTGLTexturesTest, DraggedMembersLandBeforeTheDestinationInTheirOrder)
{
    fillFive();
    // The destination is an index in the order before the move: 0 and 2 land ahead of the member
    // that stood at 4, not at position 4 of the shortened list.
    EXPECT_EQ(window.members().move({0, 2}, 4), 2);
    EXPECT_EQ(order(), QStringList({"1", "3", "0", "2", "4"}));

    QMimeData members;
    members.setData(ZTCastTableView::kMembersMimeType, window.grid().membersData({4}));
    EXPECT_TRUE(dropOn(0, members));
    EXPECT_EQ(order(), QStringList({"4", "1", "3", "0", "2"}));
    // The selection follows the dragged member to its new place.
    EXPECT_EQ(window.grid().selectedRecord(), 0);
}

// Indexes name members of the window they were dragged from only: from another cast window or another
// program they would move whatever members happen to stand there.
TEST_F(ZTGLTexturesTest, MembersDraggedFromElsewhereAreRefused)
{
    fillFive();
    const ZTGLTextures other;
    QMimeData fromOther;
    fromOther.setData(ZTCastTableView::kMembersMimeType, other.grid().membersData({4}));
    QMimeData unmarked;
    // A bare index under the right type, with nothing to tell which window it came from.
    unmarked.setData(ZTCastTableView::kMembersMimeType, "4");
    for (QMimeData* data : {&fromOther, &unmarked}) {
        EXPECT_FALSE(dropOn(0, *data));
        EXPECT_EQ(order(), QStringList({"0", "1", "2", "3", "4"}));
    }
}

TEST_F(ZTGLTexturesTest, FilesDroppedOnTheGridBeepAndAddNothing)
{
    fillFive();
    ScriptedAlertService alerts;
    ScopedAlertService scoped(alerts);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(picture("new.png", Qt::green))});
    // The drop is accepted and selects the cell under it, although no member is added.
    EXPECT_TRUE(dropOn(3, files));
    EXPECT_EQ(alerts.beepCount(), 1);
    EXPECT_EQ(window.members().count(), 5);
    EXPECT_EQ(window.grid().selectedRecord(), 3);

    QTest::mouseClick(window.grid().viewport(), Qt::LeftButton, {}, window.grid().cellRect(1).center());
    EXPECT_EQ(window.grid().selectedRecord(), 1);
}

// Textures are made and deleted in the context every view shares, whichever context is current at the time.
TEST_F(ZTGLTexturesTest, TexturesOfMembersThatGoAreDeletedWithoutACurrentContext)
{
    fillFive();
    const unsigned replaced = window.members().GetCastObjAtIndex(0)->texBind();
    // Held in an optional so that the whole window can be destroyed in the middle of the test.
    std::optional<ZTGLTextures> other(std::in_place);
    ASSERT_EQ(other->addFiles({picture("red.png", Qt::red)}, 0), 1);
    const unsigned destroyed = other->members().GetCastObjAtIndex(0)->texBind();
    ASSERT_TRUE(glIsTexture(replaced));
    ASSERT_TRUE(glIsTexture(destroyed));

    // With no context current, one texture goes because its member is replaced and the other
    // because its window is destroyed.
    gl.context().doneCurrent();
    window.InitCastArray();
    other.reset();
    // glIsTexture needs a current context, so it is restored before asking.
    gl.makeCurrent();
    EXPECT_FALSE(glIsTexture(replaced));
    EXPECT_FALSE(glIsTexture(destroyed));
}

} // namespace
