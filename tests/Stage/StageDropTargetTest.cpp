/*
 * Takes drags through the stage's drop target and checks where their content ends up: on a face,
 * in the background, imported, or refused. The usual order is entered, updated, prepare, perform.
 * The update asks a callback for the face under the cursor, which the tests replace by a fixed
 * answer, and the drop acts on the face remembered from it. Results are read from the cube's
 * textures and colours, the recorded service calls and the undo manager.
 */
#include "Stage/StageDropTarget.h"

#include "Animation/SpriteLinkData.h"
#include "Objects/AnimationGlobals.h"
#include "Stage/SmallServices.h"
#include "StageDropFixture.h"

#include <QColor>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Differs from 0, so a texture put on the first face by mistake would be noticed.
constexpr int kFaceUnderCursor = 3;

// The files need not exist, since the kind is judged by the extension. An empty list gives data
// without URLs.
std::unique_ptr<QMimeData> filesData(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

std::unique_ptr<QMimeData> colorData(const QColor& color)
{
    auto data = std::make_unique<QMimeData>();
    data->setColorData(color);
    return data;
}

class StageDropTargetTest : public StageDropFixture
{
protected:
    void SetUp() override
    {
        StageDropFixture::SetUp();
        // The cube is loaded but not selected; tests that want a face to take the drop must select
        // it first.
        load({cube("Cube")});
    }

    // A drag that entered, moved over the cube's face (or beside it) and is dropped.
    bool drop(const QMimeData& data, bool overFace, int mode = 0, bool shift = false)
    {
        // -1 stands for no face. A new target is made for each drop, so nothing is carried over
        // from an earlier one.
        StageDropTarget target(
            [overFace](ZTSprite&, const QPointF&) { return overFace ? kFaceUnderCursor : -1; });
        if (!target.draggingEntered(false))
            return false;
        target.draggingUpdated(QPointF(40, 30));
        // A false result can come from any stage of the drag, so refusing tests also check that
        // nothing was changed.
        return target.prepareForDragOperation(false) &&
               target.performDragOperation(data, QPointF(40, 30), mode, shift);
    }
};

} // namespace

TEST_F(StageDropTargetTest, ImagesAndMoviesDroppedOnAFaceBecomeItsTexture)
{
    select({node({0})});
    ASSERT_TRUE(drop(*filesData({"/media/picture.png"}), true));
    ASSERT_TRUE(drop(*filesData({"/media/clip.mov"}), true));
    EXPECT_EQ(objectOf({0}).GetPathNameOfFaceOfTexture(kFaceUnderCursor, 0), "/media/picture.png");
    // The second drop adds texture 1 and leaves the picture at 0, so a drop on a face does not
    // replace what is there.
    EXPECT_EQ(objectOf({0}).GetPathNameOfFaceOfTexture(kFaceUnderCursor, 1), "/media/clip.mov");
    EXPECT_TRUE(objectOf({0}).GetPathNameOfFaceOfTexture(0, 0).isEmpty());
    EXPECT_TRUE(drops.imported.isEmpty());
}

TEST_F(StageDropTargetTest, OptionMakesTheFirstFileTheBackgroundWhateverIsUnderTheCursor)
{
    select({node({0})});
    ASSERT_TRUE(
        drop(*filesData({"/media/picture.png", "/media/other.png"}), true, StageDropTarget::kBackgroundDrop));
    EXPECT_EQ(drops.backgroundPaths, QStringList{"/media/picture.png"});
    // The face was under the cursor and its cube selected, yet the mode wins and the face gets
    // nothing.
    EXPECT_TRUE(objectOf({0}).GetPathNameOfFaceOfTexture(kFaceUnderCursor, 0).isEmpty());
}

TEST_F(StageDropTargetTest, FilesBesideTheSelectionOrOfOtherKindsAreImportedWithTheDropMode)
{
    // Nothing is selected yet, so being over a face is not enough and the file is imported.
    ASSERT_TRUE(drop(*filesData({"/media/picture.png"}), true));
    select({node({0})});
    ASSERT_TRUE(drop(*filesData({"/media/picture.png"}), false, StageDropTarget::kLayersDrop));
    // One sound among the files is enough to send the whole batch to import, including the picture
    // that could have been a texture.
    ASSERT_TRUE(drop(*filesData({"/media/song.aif", "/media/picture.png"}), true));
    EXPECT_EQ(drops.imported, (QStringList{"/media/picture.png", "/media/picture.png", "/media/song.aif",
                                           "/media/picture.png"}));
    // The mode travels in the X of the point: the cursor was at (40, 30), and only the 30 is left
    // of it.
    EXPECT_EQ(drops.importPoints.at(1), QPointF(StageDropTarget::kLayersDrop, 30));
}

TEST_F(StageDropTargetTest, AFileThatCannotEnterTheDocumentChangesNothing)
{
    select({node({0})});
    // An empty final path makes the drop fail before the texture, the background or the undo list
    // is touched.
    EXPECT_FALSE(drop(*filesData({"/media/refused.png"}), true));
    EXPECT_FALSE(drop(*filesData({"/media/refused.png"}), false, StageDropTarget::kBackgroundDrop));
    EXPECT_TRUE(objectOf({0}).GetPathNameOfFaceOfTexture(kFaceUnderCursor, 0).isEmpty());
    EXPECT_TRUE(drops.backgroundPaths.isEmpty());
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(StageDropTargetTest, AColourColoursTheFaceUnderTheCursorOrTheBackground)
{
    select({node({0})});
    ASSERT_TRUE(drop(*colorData(Qt::red), true));
    endEvent();
    EXPECT_EQ(objectOf({0}).GetColorFromFace(kFaceUnderCursor), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(undoManager.undoActionName(), "Set Color");
    ASSERT_TRUE(drop(*colorData(Qt::blue), false));
    // Exactly one background colour after two drops shows that the red one went to the face alone.
    ASSERT_EQ(drops.backgroundColors.size(), 1u);
    EXPECT_EQ(drops.backgroundColors[0], (RGBAColor{0, 0, 1, 1}));
}

TEST_F(StageDropTargetTest, NothingIsTakenWhileExportingOrWithoutKnownData)
{
    StageDropTarget target;
    gIsExporting = true;
    EXPECT_FALSE(target.draggingEntered(false));
    EXPECT_FALSE(target.prepareForDragOperation(false));
    // The flag is global and has to be put back, or the checks below and later tests would run as
    // if exporting.
    gIsExporting = false;
    // A true argument is refused even when no export is running, and the highlight stays off.
    EXPECT_FALSE(target.draggingEntered(true));
    EXPECT_FALSE(target.highlightView());
    ASSERT_TRUE(target.draggingEntered(false));
    EXPECT_TRUE(target.highlightView());
    target.draggingExited();
    EXPECT_FALSE(target.highlightView());
    QMimeData text;
    text.setText("words");
    // Performing directly, without the earlier stages, shows that the data itself is the reason:
    // plain text and an empty list of files offer nothing to take.
    EXPECT_FALSE(target.performDragOperation(text, QPointF(), 0, false));
    EXPECT_FALSE(target.performDragOperation(*filesData({}), QPointF(), 0, false));
}

// Rows dragged out of the timeline outline offer their sprite as a file for places outside the program: let
// go on the stage, that file brings in no copy of the sprite.
TEST_F(StageDropTargetTest, TimelineRowsLetGoOnTheStageBringInNoCopy)
{
    // The data holds a file URL like any file drag; the added sprite link is what marks it as
    // coming from the timeline. No cube is selected, so without that mark the file would count as
    // one to import.
    const std::unique_ptr<QMimeData> rows = filesData({"/tmp/drag/Cube.ovxobj"});
    rows->setData(SpriteLinkData::mimeType(), SpriteLinkData::encode(*sprite({0})));
    EXPECT_FALSE(drop(*rows, false));
    EXPECT_FALSE(drop(*rows, false, StageDropTarget::kLayersDrop));
    EXPECT_TRUE(drops.imported.isEmpty());
}

TEST_F(StageDropTargetTest, TheFaceIsTrackedOnlyOverASelectedObjectWithFaces)
{
    StageDropTarget target([](ZTSprite&, const QPointF&) { return kFaceUnderCursor; });
    target.draggingEntered(false);
    target.draggingUpdated(QPointF(1, 2));
    // The callback would name face 3 for anything, so -1 shows that the selection is checked as
    // well.
    EXPECT_EQ(target.importDraggedFileOntoSurface(), -1);
    select({node({0})});
    // The selection is looked at when the drag moves, so another update is needed after selecting.
    target.draggingUpdated(QPointF(1, 2));
    EXPECT_EQ(target.importDraggedFileOntoSurface(), kFaceUnderCursor);
    // Leaving forgets the face; otherwise the old one would remain marked after the drag had gone.
    target.draggingExited();
    EXPECT_EQ(target.importDraggedFileOntoSurface(), -1);
}

// A locked sprite keeps its faces: a texture or colour over one of them is refused while the drag moves and
// when it is let go, so the drag never shows a drop that changes nothing. Option's background drop still
// goes through.
TEST_F(StageDropTargetTest, ALockedSpritesFaceRefusesTexturesAndColours)
{
    select({node({0})});
    sprite({0})->SetLocked(true);
    // Empties the undo list after the preparation, so that canUndo() at the end speaks only of the
    // drops.
    undoManager.removeAllActions();
    const std::unique_ptr<QMimeData> picture = filesData({"/media/picture.png"});
    const std::unique_ptr<QMimeData> red = colorData(Qt::red);
    StageDropTarget target([](ZTSprite&, const QPointF&) { return kFaceUnderCursor; });
    target.draggingEntered(false);
    target.draggingUpdated(QPointF(1, 2));
    EXPECT_FALSE(target.acceptsDrop(*picture, 0));
    EXPECT_FALSE(target.acceptsDrop(*red, 0));
    EXPECT_TRUE(target.acceptsDrop(*picture, StageDropTarget::kBackgroundDrop));
    // A model is no texture for the face, so it would be imported and the lock does not concern
    // it.
    EXPECT_TRUE(target.acceptsDrop(*filesData({"/media/model.obj"}), 0));

    EXPECT_FALSE(drop(*picture, true));
    EXPECT_FALSE(drop(*red, true));
    EXPECT_TRUE(objectOf({0}).GetPathNameOfFaceOfTexture(kFaceUnderCursor, 0).isEmpty());
    EXPECT_NE(objectOf({0}).GetColorFromFace(kFaceUnderCursor), (RGBAColor{1, 0, 0, 1}));
    // A refused texture must not fall back to being imported as a new object.
    EXPECT_TRUE(drops.imported.isEmpty());
    EXPECT_FALSE(undoManager.canUndo());
    ASSERT_TRUE(drop(*picture, true, StageDropTarget::kBackgroundDrop));
    EXPECT_EQ(drops.backgroundPaths, QStringList{"/media/picture.png"});

    sprite({0})->SetLocked(false);
    // The same drag goes on after unlocking, and its next update finds the face open to textures
    // again.
    target.draggingUpdated(QPointF(1, 2));
    EXPECT_TRUE(target.acceptsDrop(*picture, 0));
}
