/*
 * Checks what selecting rows does to the global selection, the current frame and the observer of
 * the tree. The fixture loads four rows: a camera that is on, one that is off, a sprite covering
 * frames 0 to 50 and one starting at 300. Tests select nodes through the tree's selection, or move
 * it by arrow steps, and then read the globals. The last test changes the tree itself and compares
 * the recorded notifications in order.
 */
#include "Animation/SpriteSelection.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteTreeObserver.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

Dict selectableCamera(const QString& name, bool on)
{
    Dict item = spriteItem(name, kCastKindCamera, spriteDict("ZTGLCamera", 0, 100));
    item.set("onOff", on);
    return item;
}

class SpriteSelectionTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        load({selectableCamera("On", true), selectableCamera("Off", false), leaf("Early", 0, 50), leaf("Late", 300, 100)});
    }
};

TEST_F(SpriteSelectionTest, RowsThatAreOffAreSelectedButShowNoHandles)
{
    tree->selection().SelectNodes({node({0}), node({1})});
    EXPECT_EQ(gMultiSelectedSprites, (std::vector<ZTSprite*>{sprite({0}), sprite({1})}));
    ASSERT_EQ(gMultiSelectedCasts.size(), 1u);
    EXPECT_EQ(gMultiSelectedCasts.front(), sprite({0})->gCastOfSprite());
}

// The selected sprite is the row last clicked, not the first of the rows.
TEST_F(SpriteSelectionTest, TheSelectedSpriteIsTheCurrentRow)
{
    tree->selection().SelectNodes({node({0}), node({2}), node({3})}, node({2}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({2}));
    EXPECT_EQ(gMultiSelectedSprites.front(), sprite({0}));
    // The node given as current is not among the selected rows, so the first selected row takes
    // its place.
    tree->selection().SelectNodes({node({0}), node({3})}, node({2}));
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0}));
}

TEST_F(SpriteSelectionTest, ASpriteOutsideTheCurrentFrameBringsTheFrameToItsStart)
{
    PlaybackClock clock;
    gPlaybackClock = &clock;
    struct Case
    {
        int row;
        int frameBefore;
        int frameAfter;
    };
    // The end frame still counts as inside: 50 stays, while 51 goes back to 0. The first three
    // cases select the same row, so selecting it again must also check the frame.
    for (const Case& c :
         {Case{2, 40, 40}, Case{2, 50, 50}, Case{2, 51, 0}, Case{3, 120, 300}, Case{3, 350, 350}}) {
        gPlayBackTime = c.frameBefore;
        tree->selection().SelectNodes({node({c.row})});
        EXPECT_EQ(gPlayBackTime, c.frameAfter) << "row " << c.row << " from " << c.frameBefore;
    }
    // The clock is local to the test, so the global pointer must not outlive it.
    gPlaybackClock = nullptr;
}

TEST_F(SpriteSelectionTest, ArrowsMoveTheSelectionOneRowWithinTheRows)
{
    tree->MoveSelectionRowTo(-1);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({3})) << "nothing selected: up takes the last row";
    tree->MoveSelectionRowTo(1);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({3})) << "no row after the last";
    tree->selection().SelectNodes({node({0}), node({2})}, node({2}));
    // The step is counted from the current row 2, not from the first selected row, and the
    // selection of two rows shrinks to row 1.
    tree->MoveSelectionRowTo(-1);
    EXPECT_EQ(gMultiSelectedSprites, std::vector<ZTSprite*>{sprite({1})});
    tree->selection().Clear();
    tree->MoveSelectionRowTo(1);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0}));
}

// What a view holding the tree's nodes is told, and when: the nodes exist while the view hears of them.
class RecordingObserver : public SpriteTreeObserver
{
public:
    void childrenWillBeInserted(const ZTTreeNode& parent, int first, int last) override
    {
        calls << QString("insert %1 %2-%3").arg(parent.name()).arg(first).arg(last);
    }
    void childrenInserted(const ZTTreeNode&) override { calls << "inserted"; }
    void childWillBeRemoved(const ZTTreeNode& parent, int index) override
    {
        // Reading the child's name here works only if the notice comes before the removal.
        calls << QString("remove %1 %2 %3")
                     .arg(parent.name())
                     .arg(index)
                     .arg(parent.childAtIndex(index)->name());
    }
    void childRemoved(const ZTTreeNode&) override { calls << "removed"; }
    void treeWillBeReplaced() override { calls << "replace"; }
    void treeReplaced() override { calls << "replaced"; }

    QStringList calls;
};

TEST_F(SpriteSelectionTest, ViewsHearOfEveryChangeOfTheDocumentTree)
{
    RecordingObserver observer;
    SpriteTreeObserver::install(&observer);
    tree->DeleteItem(node({2}));
    ZTTreeNode* added = tree->AddNewItemWithDictToParentIndex(leaf("New"), tree->rootNode(), 1);
    ASSERT_NE(added, nullptr);
    // A tree being built is nobody's business.
    std::unique_ptr<ZTTreeNode> loose = ZTTreeNode::TreeFromDictionary(folder("Loose", {}));
    loose->InsertChildDictAtIndex(leaf("x"), 0);
    load({leaf("Only")});
    tree->ReleaseRootNode();
    SpriteTreeObserver::install(nullptr);
    // The root's name is empty, hence the two spaces after "remove" and "insert". Nothing is
    // recorded for the loose tree, although a child was inserted into it.
    EXPECT_EQ(observer.calls, (QStringList{"remove  2 Early", "removed", "insert  1-1", "inserted", "replace",
                                           "replaced", "replace", "replaced", "replace", "replaced"}));
}

} // namespace
