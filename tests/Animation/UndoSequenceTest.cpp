/*
 * Runs a script of tree, timing and key-frame edits, then undoes and redoes the whole of it,
 * comparing the document's bytes at each stop. An edit makes its change and the fixture then ends
 * the user event, which should leave exactly one named undo step. The edits build on one another,
 * so their order and the row positions they use belong together.
 */
#include "Animation/KeyFrameEditor.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SpriteFixtures;

namespace {

class UndoSequenceTest : public DocumentTreeFixture
{
protected:
    // actionName is the title the undo manager must show once the edit's event has ended;
    // runScript does not set it.
    struct Edit
    {
        QString actionName;
        std::function<void()> perform;
    };

    // Performs each edit as one user event; then undoes to exhaustion, checking that every undo gives
    // back the tree's bytes from before its edit, and redoes to exhaustion, checking the bytes after it.
    void runScript(const std::vector<Edit>& edits)
    {
        // states[i] is the document before edit i and states[i + 1] the one after it, so there is
        // one more state than there are edits.
        std::vector<QByteArray> states{xml()};
        for (const Edit& edit : edits) {
            edit.perform();
            endEvent();
            EXPECT_EQ(undoManager.undoActionName(), edit.actionName);
            states.push_back(xml());
            // An edit that changed nothing would make its undo and redo checks pass for no reason.
            EXPECT_NE(states.back(), states[states.size() - 2]) << edit.actionName.toStdString();
        }
        for (size_t step = edits.size(); step > 0; --step) {
            EXPECT_EQ(undoManager.undoActionName(), edits[step - 1].actionName);
            ASSERT_TRUE(undoManager.undo());
            EXPECT_EQ(xml(), states[step - 1]) << "undo of " << edits[step - 1].actionName.toStdString();
        }
        EXPECT_FALSE(undoManager.canUndo());
        for (size_t step = 0; step < edits.size(); ++step) {
            EXPECT_EQ(undoManager.redoActionName(), edits[step].actionName);
            ASSERT_TRUE(undoManager.redo());
            EXPECT_EQ(xml(), states[step + 1]) << "redo of " << edits[step].actionName.toStdString();
        }
        EXPECT_FALSE(undoManager.canRedo());
        EXPECT_TRUE(undoManager.isUndoRegistrationEnabled());
    }
};

TEST_F(UndoSequenceTest, EditsOfTheTreeValuesAndKeyFramesUndoAndRedoExactly)
{
    load({leaf("A", 0, 120), folder("F", {leaf("f1", 10, 50), leaf("f2", 20, 40)}), leaf("B", 30, 90)});
    // Nodes are looked up afresh for every edit: undo and redo rebuild them.
    const std::vector<Edit> script = {
        {"Add Ball",
         [&] {
             tree->selection().SelectNodes({node({1, 0})});
             tree->AddNewDataToSelection(leaf("Ball", 5, 60));
         }},
        {"Set Start",
         [&] {
             OVUndoBracket bracket(gUndoObj, {sprite({1, 1})}, ZTSprite::kTagStart);
             sprite({1, 1})->SetTimingTo(ZTSprite::kTagStart, 15);
             bracket.commit("Set Start");
         }},
        {"Add Key Frame",
         [&] {
             gPlayBackTime = 40;
             KeyFrameEditor(*sprite({0})).AddKeyFrames(7103);
         }},
        {"Add Key Frame",
         [&] {
             gPlayBackTime = 90;
             KeyFrameEditor(*sprite({0})).AddKeyFrames(0);
         }},
        {"Remove Key Frame",
         [&] {
             gPlayBackTime = 40;
             KeyFrameEditor(*sprite({0})).RemoveKeyFrames(1);
         }},
        {"Move B", [&] { tree->MoveItemToParentIndex(node({2}), node({1}), 1); }},
        {"Paste Frame Values",
         [&] {
             // Values are copied from A at frame 90 and pasted at frame 50 into F's first two
             // rows; the two pastes within one event must undo as one step.
             gPlayBackTime = 90;
             KeyFrameEditor(*sprite({0})).CopyPositions();
             gPlayBackTime = 50;
             for (ZTSprite* target : {sprite({1, 0}), sprite({1, 1})})
                 KeyFrameEditor(*target).PastePositions();
             undoManager.setActionName("Paste Frame Values");
         }},
        {"Delete F",
         [&] {
             // B was moved into F earlier, so this takes B too and leaves A as the one root row. A
             // child is selected along with its folder, so the deletion has to cope with a row
             // that goes with its parent anyway.
             tree->selection().SelectNodes({node({1}), node({1, 2})});
             tree->DeleteSelectedItems();
         }},
        {"Remove All Key Frames",
         [&] {
             gPlayBackTime = 60;
             KeyFrameEditor(*sprite({0})).RemoveAllKeyFramesFromAllAxes();
         }},
    };
    runScript(script);
}

} // namespace
