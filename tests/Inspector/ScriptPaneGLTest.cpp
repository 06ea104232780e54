/*
 * Checks the inspector's script pane against the scripts it edits: which views an action and event
 * show, what gets written to each selected script, and how undo names and reverses it. The tests
 * share three sprites, two plain cubes that gain a script once an event is chosen and one that is
 * a script object itself. A typical test selects, refreshes the pane with EnableOutlets, chooses
 * an event and then an action, and compares the pane with the script. Scripts can come and go
 * through undo and reloading, so they are looked up again by position after such steps.
 */
#include "ImageComparison.h"
#include "Inspector/InspectorWindow.h"
#include "Inspector/ScriptPane.h"
#include "InspectorFixture.h"
#include "ObjectKinds/ZTGLScript.h"
#include "WidgetTestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace Tag = InspectorTag;

namespace {

// Registered while statics are initialized, ahead of the tests. googletest owns the environment
// and deletes it.
auto* const gScriptPaneEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class ScriptPaneGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        // Positions used throughout: 0 and 1 are cubes without a script, 2 is the script object.
        load({cube("Box"), cube("Other"), item("Script", kCastKindScript, "ZTGLScript")});
        inspector->SelectTabViewWithTag(ZTInspector::kScriptPane);
        // The window must really be shown, since the layout and scroll bar checks depend on
        // widgets that are laid out and visible.
        pane().window()->show();
    }

    ScriptPane& pane() const { return inspector->scriptPane(); }
    // Finds the script attached to an object as well as the one a script object is. It gives null
    // for a cube whose event has not been chosen yet.
    ZTGLScript* scriptOf(std::initializer_list<int> position) const
    {
        return ScriptPaneCommands::scriptOf(sprite(position));
    }
    // As the user chooses an item of a pop-up.
    static void choose(QComboBox* popUp, int tag)
    {
        popUp->setCurrentIndex(popUp->findData(tag));
        // Setting the index alone does not emit activated, so the pane would never hear of the
        // choice.
        Q_EMIT popUp->activated(popUp->currentIndex());
    }
    static void type(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        // setText clears the modified flag and does not emit editingFinished. Both are supplied
        // here so that the change looks typed and committed.
        field->setModified(true);
        Q_EMIT field->editingFinished();
    }
    // Asks whether the widget would be visible if the pane were, so hidden ancestors above the
    // pane do not affect the answer.
    bool shown(QWidget* widget) const { return widget->isVisibleTo(&pane()); }
};

TEST_F(ScriptPaneGLTest, NothingSelectedLeavesEveryControlDisabledAndEmpty)
{
    tree->selection().Clear();
    // The pane is refreshed explicitly after the selection is cleared, so that the checks below
    // read its state for an empty selection.
    inspector->EnableOutlets();
    EXPECT_FALSE(pane().eventPopUp()->isEnabled());
    EXPECT_EQ(pane().eventPopUp()->currentData().toInt(), ZTGLScript::kEventNone);
    EXPECT_FALSE(pane().actionPopUp()->isEnabled());
    for (int tag : {Tag::kScriptHotKeys, Tag::kScriptLink, Tag::kScriptExitHotKeys}) {
        EXPECT_FALSE(pane().field(tag)->isEnabled()) << tag;
        EXPECT_TRUE(pane().field(tag)->text().isEmpty()) << tag;
    }
    for (int tag : {Tag::kScriptAppendHotKey, Tag::kScriptExitOnClick, Tag::kScriptExitAfterSeconds})
        EXPECT_FALSE(pane().checkBox(tag)->isEnabled() || pane().checkBox(tag)->isChecked()) << tag;
}

TEST_F(ScriptPaneGLTest, ChoosingAnEventAttachesAScriptThatUndoTakesAway)
{
    select({{0}});
    inspector->EnableOutlets();
    ASSERT_EQ(scriptOf({0}), nullptr);
    EXPECT_FALSE(pane().actionPopUp()->isEnabled());
    // The wording depends on what owns the script: an attached script says "on me", while a script
    // object says "on the Stage" for the same item.
    EXPECT_EQ(pane().eventPopUp()->itemText(pane().eventPopUp()->findData(1)), "User clicks on me");

    choose(pane().eventPopUp(), ZTGLScript::kEventKey);
    ASSERT_NE(scriptOf({0}), nullptr);
    EXPECT_EQ(scriptOf({0})->GetEvent(), ZTGLScript::kEventKey);
    // The hot key field is enabled for the key event and disabled again once the event becomes a
    // click.
    EXPECT_TRUE(pane().field(Tag::kScriptHotKeys)->isEnabled());
    EXPECT_TRUE(pane().actionPopUp()->isEnabled());
    EXPECT_EQ(undoManager.undoActionName(), "Set Script Event");

    choose(pane().eventPopUp(), ZTGLScript::kEventClick);
    EXPECT_FALSE(pane().field(Tag::kScriptHotKeys)->isEnabled());
    // The first undo returns the event from click to key. The second removes the script, so
    // attaching it and setting its first event count as one step.
    undoManager.undo();
    undoManager.undo();
    EXPECT_EQ(scriptOf({0}), nullptr);
}

TEST_F(ScriptPaneGLTest, TheActionLaysOutTheViewsItNeeds)
{
    select({{2}});
    inspector->EnableOutlets();
    EXPECT_EQ(pane().eventPopUp()->itemText(pane().eventPopUp()->findData(1)), "User clicks on the Stage");
    choose(pane().eventPopUp(), ZTGLScript::kEventKey);
    choose(pane().actionPopUp(), ZTGLScript::kActionOpenUrl);
    EXPECT_TRUE(shown(pane().linkView()));
    EXPECT_EQ(pane().linkLabel()->text(), "Link");
    // The check box needs both the key event and the URL action. Changing just the event to a
    // click hides it again below.
    EXPECT_TRUE(shown(pane().checkBox(Tag::kScriptAppendHotKey)));
    EXPECT_TRUE(pane().checkBox(Tag::kScriptAppendHotKey)->isEnabled());
    EXPECT_FALSE(shown(pane().exitView()));

    choose(pane().eventPopUp(), ZTGLScript::kEventClick);
    EXPECT_FALSE(shown(pane().checkBox(Tag::kScriptAppendHotKey)));

    choose(pane().eventPopUp(), ZTGLScript::kEventLastFrame);
    choose(pane().actionPopUp(), ZTGLScript::kActionGoToFrame);
    EXPECT_EQ(pane().linkLabel()->text(), "Frame Number");
    // Choosing the frame action gives the script a default argument as well as showing it, so the
    // field and the script both hold "0".
    EXPECT_EQ(pane().field(Tag::kScriptLink)->text(), "0");
    EXPECT_EQ(scriptOf({2})->GetLink(), "0");
    // The exit controls appear for the first and last frame events, but not for the key event used
    // above.
    ASSERT_TRUE(shown(pane().exitView()));
    // The layout settles when pending events are handled; before that the positions compared below
    // could be stale.
    QCoreApplication::processEvents();
    EXPECT_EQ(pane().exitView()->y() - (pane().linkView()->y() + pane().linkView()->height()), 12);

    choose(pane().eventPopUp(), ZTGLScript::kEventFirstFrame);
    choose(pane().actionPopUp(), ZTGLScript::kActionQuit);
    EXPECT_FALSE(shown(pane().linkView()));
    EXPECT_TRUE(shown(pane().exitView()));

    choose(pane().actionPopUp(), ZTGLScript::kActionStay);
    // Staying on the frame has no use for repetitions, so both the box and its field are hidden
    // while that action is chosen.
    EXPECT_FALSE(shown(pane().checkBox(Tag::kScriptExitAfterRepetitions)));
    EXPECT_FALSE(shown(pane().field(Tag::kScriptExitAfterRepetitions)));

    choose(pane().actionPopUp(), ZTGLScript::kActionGoToSpriteStart);
    EXPECT_TRUE(shown(pane().spriteView()));
    choose(pane().actionPopUp(), ZTGLScript::kActionOpenDocument);
    EXPECT_TRUE(shown(pane().fileView()));
    EXPECT_EQ(pane().linkLabel()->text(), "File Path:");
}

// Whatever views the action shows, the pane fits the inspector's width: no sideways scrolling.
TEST_F(ScriptPaneGLTest, EveryActionsLayoutFitsTheInspectorsWidth)
{
    select({{2}});
    inspector->EnableOutlets();
    QScrollArea* scroll = nullptr;
    // A scroll area parents its content to an inner viewport, so the search has to climb more than
    // one level.
    for (QWidget* up = pane().parentWidget(); up && !scroll; up = up->parentWidget())
        scroll = qobject_cast<QScrollArea*>(up);
    ASSERT_TRUE(scroll);
    inspector->window().resize(InspectorWindow::kDetachedWidth, 720);
    for (int action = 0; action < pane().actionPopUp()->count(); ++action) {
        // The action comes from the item's data, as the position in the menu need not equal the
        // action's value.
        choose(pane().actionPopUp(), pane().actionPopUp()->itemData(action).toInt());
        QApplication::processEvents();
        // The hint is compared as well as the scroll bar, so that a failure tells how wide the
        // pane wanted to be.
        EXPECT_LE(pane().minimumSizeHint().width(), scroll->viewport()->width()) << "action " << action;
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "action " << action;
    }
}

TEST_F(ScriptPaneGLTest, TheStageSizeActionGivesEverySelectedScriptItsDefaultLink)
{
    select({{0}, {1}});
    inspector->EnableOutlets();
    // Neither cube has a script yet, so this attaches one to each. With two sprites selected the
    // undo name becomes plural.
    choose(pane().eventPopUp(), ZTGLScript::kEventClick);
    EXPECT_EQ(undoManager.undoActionName(), "Set Scripts Event");
    choose(pane().actionPopUp(), ZTGLScript::kActionStageSize);
    for (auto position : {std::initializer_list<int>{0}, std::initializer_list<int>{1}}) {
        ASSERT_NE(scriptOf(position), nullptr);
        EXPECT_EQ(scriptOf(position)->GetLink(), "1000 x 500");
        // The width is read out of the link text: "1000 x 500" gives 1000.
        EXPECT_EQ(scriptOf(position)->stageWidth(), 1000);
    }
    EXPECT_EQ(undoManager.undoActionName(), "Set Scripts Action");
}

// A change of event applies the shown action again; the argument the script has for it stays shown, stays
// in the script and is saved with the document. Scripts attached to an object and script objects alike.
TEST_F(ScriptPaneGLTest, AChangeOfEventKeepsTheActionsArgument)
{
    const struct
    {
        int position;
        int action;
        QString link;
    } rows[] = {
        {0, ZTGLScript::kActionOpenDocument, "/animations/next scene.ovx"},
        {2, ZTGLScript::kActionOpenDocument, "/animations/next scene.ovx"},
        {1, ZTGLScript::kActionGoToFrame, "25"},
        {2, ZTGLScript::kActionStageSize, "800 x 600"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.action);
        select({{row.position}});
        inspector->EnableOutlets();
        choose(pane().eventPopUp(), ZTGLScript::kEventClick);
        choose(pane().actionPopUp(), row.action);
        if (row.action == ZTGLScript::kActionOpenDocument)
            pane().ChooseAnimationFile(row.link);
        else
            type(pane().field(Tag::kScriptLink), row.link);
        // Checked before the event changes, so that a later mismatch can be blamed on that change.
        ASSERT_EQ(scriptOf({row.position})->GetLink(), row.link);

        choose(pane().eventPopUp(), ZTGLScript::kEventLastFrame);
        EXPECT_EQ(undoManager.undoActionName(), "Set Script Event");
        EXPECT_EQ(pane().field(Tag::kScriptLink)->text(), row.link);
        EXPECT_EQ(scriptOf({row.position})->GetAction(), row.action);
        EXPECT_EQ(scriptOf({row.position})->GetLink(), row.link);
    }

    // Stands in for saving and opening. Scripts and the selection are looked up afresh afterwards
    // rather than carried across the load.
    ASSERT_TRUE(tree->LoadSpritesDict(tree->GetSpritesDict()));
    // The second row is left out because the last row used the same sprite and overwrote its
    // action and link.
    for (const auto& row : {rows[0], rows[2], rows[3]}) {
        ASSERT_NE(scriptOf({row.position}), nullptr);
        EXPECT_EQ(scriptOf({row.position})->GetEvent(), ZTGLScript::kEventLastFrame);
        EXPECT_EQ(scriptOf({row.position})->GetLink(), row.link) << "saved and opened again";
        select({{row.position}});
        inspector->EnableOutlets();
        EXPECT_EQ(pane().field(Tag::kScriptLink)->text(), row.link);
    }
}

// With several sprites selected each script that has the action keeps its own file; one that takes the
// action anew takes the file shown.
TEST_F(ScriptPaneGLTest, AChangeOfEventKeepsEachSelectedScriptsFile)
{
    select({{0}, {1}, {2}});
    inspector->EnableOutlets();
    choose(pane().eventPopUp(), ZTGLScript::kEventClick);
    // Written straight to the scripts, bypassing the pane, and only for two of the three. The
    // third lacks the action, so it is the one that takes it anew.
    for (int position : {0, 1})
        scriptOf({position})->SetAction(ZTGLScript::kActionOpenDocument);
    scriptOf({0})->SetLink("/animations/a.ovx");
    scriptOf({1})->SetLink("/animations/b.ovx");
    // Selecting again and refreshing makes the pane pick up the values set behind its back. It
    // shows the link of the first selected script, a.ovx.
    select({{0}, {1}, {2}});
    inspector->EnableOutlets();
    ASSERT_EQ(pane().field(Tag::kScriptLink)->text(), "/animations/a.ovx");

    // The event change applies the shown action to all three scripts. The first two already have
    // it and keep a.ovx and b.ovx, while the third receives the action together with the shown
    // a.ovx.
    choose(pane().eventPopUp(), ZTGLScript::kEventFirstFrame);
    EXPECT_EQ(undoManager.undoActionName(), "Set Scripts Event");
    EXPECT_EQ(scriptOf({0})->GetLink(), "/animations/a.ovx");
    EXPECT_EQ(scriptOf({1})->GetLink(), "/animations/b.ovx");
    EXPECT_EQ(scriptOf({2})->GetAction(), ZTGLScript::kActionOpenDocument);
    EXPECT_EQ(scriptOf({2})->GetLink(), "/animations/a.ovx");
    EXPECT_EQ(pane().field(Tag::kScriptLink)->text(), "/animations/a.ovx");
}

TEST_F(ScriptPaneGLTest, FieldsAndBoxesWriteTheSelectedScriptWithUndo)
{
    select({{2}});
    inspector->EnableOutlets();
    choose(pane().eventPopUp(), ZTGLScript::kEventKey);
    ZTGLScript* script = scriptOf({2});
    type(pane().field(Tag::kScriptHotKeys), "a,B,leftArrow");
    EXPECT_EQ(script->GetHotKeysString(), "a,B,leftArrow");
    // Entries are split at commas and a named key counts as one, so "a,B,leftArrow" gives 3.
    EXPECT_EQ(script->hotKeys().keys().size(), 3u);

    pane().checkBox(Tag::kScriptExitAfterRepetitions)->click();
    // The exit flag is looked up by the same tag as its check box.
    EXPECT_TRUE(script->GetExitParam(Tag::kScriptExitAfterRepetitions));
    EXPECT_EQ(undoManager.undoActionName(), "Set Script Exit");
    EXPECT_TRUE(pane().field(Tag::kScriptExitAfterRepetitions)->isEnabled());
    type(pane().field(Tag::kScriptExitAfterRepetitions), "3");
    EXPECT_EQ(script->GetExitAfterRepetitions(), 3);
    type(pane().field(Tag::kScriptExitAfterSeconds), "2.5");
    EXPECT_FLOAT_EQ(script->GetExitAfterSeconds(), 2.5f);

    // Undo runs backwards through the edits: first the seconds, from 2.5 to the default 10, then
    // the repetitions, from 3 to the default 1, then the box, then the hot keys. Each edit is its
    // own step.
    undoManager.undo();
    undoManager.undo();
    // The script is fetched again rather than read through the earlier pointer, as undo may change
    // which object holds it.
    EXPECT_EQ(scriptOf({2})->GetExitAfterRepetitions(), 1);
    EXPECT_FLOAT_EQ(scriptOf({2})->GetExitAfterSeconds(), 10.0f);
    undoManager.undo();
    EXPECT_FALSE(scriptOf({2})->GetExitParam(Tag::kScriptExitAfterRepetitions));
    undoManager.undo();
    EXPECT_TRUE(scriptOf({2})->GetHotKeysString().isEmpty());
}

TEST_F(ScriptPaneGLTest, TheGoToSpriteIsShownAndUnlinked)
{
    select({{2}});
    inspector->EnableOutlets();
    choose(pane().eventPopUp(), ZTGLScript::kEventClick);
    choose(pane().actionPopUp(), ZTGLScript::kActionGoToSpriteEnd);
    pane().commands().LinkGoToSprite(sprite({1}));
    EXPECT_EQ(scriptOf({2})->GetSpriteToGoStartOrEnd(), sprite({1}));
    EXPECT_EQ(pane().goToSpriteField()->text(), "     Other");
    EXPECT_TRUE(ImageComparison::imagesMatch(
        pane().goToLinkButton()->icon().pixmap(QSize(16, 16)).toImage(),
        QImage(":/Timeline/icn_cube.png").convertToFormat(QImage::Format_ARGB32_Premultiplied), 2))
        << "the button wears the sprite's kind";
    EXPECT_EQ(undoManager.undoActionName(), "Link Script Sprite");
    // Passing null is how the link is removed.
    pane().commands().LinkGoToSprite(nullptr);
    EXPECT_EQ(scriptOf({2})->GetSpriteToGoStartOrEnd(), nullptr);
    EXPECT_EQ(pane().goToSpriteField()->text(), "     me") << "without a sprite the script goes to its own";
    EXPECT_TRUE(pane().goToLinkButton()->icon().isNull()) << "without a sprite the button reads as a menu";
}

// The go-to field takes a sprite dragged from the timeline, the script's own sprite too; every selected
// script goes there.
TEST_F(ScriptPaneGLTest, TheGoToFieldTakesADroppedSpriteItsOwnToo)
{
    select({{0}});
    inspector->EnableOutlets();
    choose(pane().eventPopUp(), ZTGLScript::kEventClick);
    choose(pane().actionPopUp(), ZTGLScript::kActionGoToSpriteStart);
    // Ends the undo group holding the event and action choices. The undo further down then takes
    // back the drop alone and leaves the script attached, which the lookup after it relies on.
    undoManager.closeEventGroup();
    ASSERT_TRUE(dropOn(pane().goToSpriteField(), SpriteLinkData::encode(*sprite({1}))));
    EXPECT_EQ(scriptOf({0})->GetSpriteToGoStartOrEnd(), sprite({1}));
    EXPECT_EQ(undoManager.undoActionName(), "Link Script Sprite");
    EXPECT_EQ(pane().goToSpriteField()->text(), "     Other");
    // Data that does not describe a sprite is refused, and the drop reports false.
    EXPECT_FALSE(dropOn(pane().goToSpriteField(), QByteArray("not a sprite")));
    undoManager.closeEventGroup();
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(scriptOf({0})->GetSpriteToGoStartOrEnd(), nullptr);
    // Its own sprite is where a script without a link goes: "me".
    EXPECT_TRUE(dropOn(pane().goToSpriteField(), SpriteLinkData::encode(*sprite({0}))));
    EXPECT_EQ(pane().goToSpriteField()->text(), "     me");
}

} // namespace

// Text that reads as no number leaves the exit values as they were, shown again; numbers past the limits stop
// at them. Each row types into a script whose seconds are 2.5 and repetitions 3.
TEST_F(ScriptPaneGLTest, ExitValuesTypedOutOfReachStopAtTheirLimitsAndWordsChangeNothing)
{
    select({{2}});
    inspector->EnableOutlets();
    // Both boxes are ticked first so that their fields are in use before anything is typed.
    pane().checkBox(Tag::kScriptExitAfterSeconds)->click();
    pane().checkBox(Tag::kScriptExitAfterRepetitions)->click();
    ZTGLScript* script = scriptOf({2});
    // "1e308" is too large for a float and "99999999999" for a 32-bit integer, so both must be
    // limited before they are narrowed. "inf" counts as a number past the limit, while "nan"
    // counts as no number. Repetitions drop the fraction instead of rounding, so "7.9" gives 7.
    const struct
    {
        QString typed;
        float seconds;
        int repetitions;
    } rows[] = {
        {"abc", 2.5f, 3},
        {"nan", 2.5f, 3},
        {"", 2.5f, 3},
        {"1e308", ZTGLScript::kMaxExitSeconds, ZTGLScript::kMaxRepetitions},
        {"99999999999", ZTGLScript::kMaxExitSeconds, ZTGLScript::kMaxRepetitions},
        {"inf", ZTGLScript::kMaxExitSeconds, ZTGLScript::kMaxRepetitions},
        {"-4", 0.0f, 0},
        {"7.9", 7.9f, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed.toStdString());
        // Both values are put back to 2.5 and 3 for each row. Otherwise a row that should change
        // nothing would be compared with what the row before it left.
        type(pane().field(Tag::kScriptExitAfterSeconds), "2.5");
        type(pane().field(Tag::kScriptExitAfterRepetitions), "3");
        type(pane().field(Tag::kScriptExitAfterSeconds), row.typed);
        type(pane().field(Tag::kScriptExitAfterRepetitions), row.typed);
        EXPECT_FLOAT_EQ(script->GetExitAfterSeconds(), row.seconds);
        EXPECT_EQ(script->GetExitAfterRepetitions(), row.repetitions);
        // The fields show the stored value, not the typed text: "abc" turns back into 2.5 and 3,
        // and "7.9" reads 7 under repetitions.
        EXPECT_EQ(pane().field(Tag::kScriptExitAfterSeconds)->text(), QString::number(row.seconds));
        EXPECT_EQ(pane().field(Tag::kScriptExitAfterRepetitions)->text(), QString::number(row.repetitions));
    }
}
