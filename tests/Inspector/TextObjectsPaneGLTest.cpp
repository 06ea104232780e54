/*
 * These tests drive the inspector pane for text and counter sprites. Each one loads a small
 * document, selects sprites in it, acts through the pane's static commands, its menu and buttons
 * or a drop on its link field, then reads back both the sprite's own object and what the pane
 * shows. The undo manager is shared by the whole test, so an event group is closed between edits
 * wherever a later undo has to take them apart. After a change made past the widgets,
 * EnableOutlets has to run before the pane is read.
 */
#include "Animation/ZTSprite.h"
#include "ImageComparison.h"
#include "Inspector/OVSlider.h"
#include "Inspector/SpriteLinkField.h"
#include "Inspector/TextObjectsPane.h"
#include "InspectorFixture.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/CounterValueSource.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/ZTGL2DCounter.h"
#include "TextKinds/ZTGLText.h"
#include "WidgetTestEnvironment.h"

#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace Tag = InspectorTag;

namespace {

// The variable exists only so that the environment is registered while globals are initialised,
// before the test program's main runs. GoogleTest takes ownership of the object, so nothing here
// deletes it.
auto* const gTextObjectsPaneEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Turns plain text into RTF by way of a throwaway QTextDocument. Family and size are set
// explicitly, so the RTF does not depend on the default font of the machine running the tests.
QByteArray rtfOf(const QString& text)
{
    QTextDocument document;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(30);
    QTextCursor(&document).insertText(text, format);
    return RtfWriter().write(document);
}

class TextObjectsPaneGLTest : public InspectorFixture
{
protected:
    TextObjectsPane& pane() const { return inspector->textObjectsPane(); }
    // Gives nullptr when the top-level sprite at this position is not a counter. Callers use the
    // result at once, so the position must be that of a counter item in the loaded list.
    ZTGL2DCounter* counter(int position) const
    {
        return dynamic_cast<ZTGL2DCounter*>(node({position})->sprite()->gCastOfSprite());
    }
};

} // namespace

TEST_F(TextObjectsPaneGLTest, ACounterShowsItsSourceAndCountsALinkedSprite)
{
    load({TextItemDicts::newCounterItem(rtfOf("Speed [000]"), 0, 100), cube("Ball", 120)});
    select({{0}});
    EXPECT_FALSE(pane().isHidden());
    QComboBox* source = pane().counterSourcePopUp();
    EXPECT_EQ(source->currentData().toInt(), CounterValueSource::kLocalFrames);
    EXPECT_EQ(pane().counterLinkField()->text(), QStringLiteral("     me"));
    EXPECT_TRUE(pane().counterLinkButton()->icon().isNull()) << "without a link the button reads as a menu";

    // The command is static and takes no sprite: it works on the current selection, so the select
    // call above has to come first.
    TextObjectsPane::Choose2DCounterParameterPopUp(CounterValueSource::kAnimationSeconds);
    EXPECT_EQ(counter(0)->valueSource(), CounterValueSource::kAnimationSeconds);
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Set Counter Parameter"));
    // Closing the group makes the parameter change a step of its own. Left open, it could take in
    // the link made further down, and the undo here would not test the parameter alone.
    undoManager.closeEventGroup();
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(counter(0)->valueSource(), CounterValueSource::kLocalFrames);

    // Linked to a cube, the pop-up offers the cube's parameters; its size X reads 100.
    TextObjectsPane::LinkCounterToSprite(node({1})->sprite());
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Link Sprite Counter"));
    undoManager.closeEventGroup();
    // The link was made by a direct call and not through the field, so the pane is refreshed by
    // hand before its text and icon are read.
    inspector->EnableOutlets();
    EXPECT_EQ(pane().counterLinkField()->text(), QStringLiteral("     Ball"));
    // The resource is converted to premultiplied ARGB so that a mere difference of pixel format
    // does not count as a different picture.
    EXPECT_TRUE(
        ImageComparison::imagesMatch(pane().counterLinkButton()->icon().pixmap(QSize(16, 16)).toImage(),
                                     QImage(QStringLiteral(":/Timeline/icn_cube.png"))
                                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                     2))
        << "the button wears the counted sprite's kind";
    // findData gives -1 for a value the pop-up lacks, so zero or more means that parameter 6 is on
    // offer.
    EXPECT_GE(source->findData(6), 0);
    TextObjectsPane::Choose2DCounterParameterPopUp(6);
    undoManager.closeEventGroup();
    // The value is worked out on request here, since the test does not play or draw the document
    // before reading the string.
    counter(0)->CalculateParameterValue();
    EXPECT_EQ(counter(0)->valueString(), "100");
    // The first undo takes back the choice of parameter 6, the second the link itself. They are
    // two steps because each had its group closed.
    ASSERT_TRUE(undoManager.undo());
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(counter(0)->GetParameterLinkedSprite(), nullptr);
}

// The counter's link is made as the other links are: from a menu in which a sprite that would close a loop
// (or the counter itself) cannot be chosen, or by a sprite dropped on its field.
TEST_F(TextObjectsPaneGLTest, ACountersLinkComesFromTheMenuOrADropAndNeverClosesALoop)
{
    load({TextItemDicts::newCounterItem(rtfOf("Speed [000]"), 0, 100),
          TextItemDicts::newCounterItem(rtfOf("Lap [00]"), 0, 100), cube("Ball", 120), cube("Chaser")});
    // The chaser follows the first counter: counting it would close a loop.
    ASSERT_TRUE(node({3})->sprite()->gCastOfSprite()->LinkPositionsToSprite(node({0})->sprite()));
    select({{0}});
    inspector->EnableOutlets();
    std::unique_ptr<QMenu> menu = pane().counterLinkMenu();
    // A sprite with sprites inside (a counter's text) opens a submenu whose first item is its own.
    std::vector<bool> enabled;
    // Walks the menu in the order of the loaded sprites, leaving separators out so that positions
    // in the result match positions in the document. For an entry with a submenu the submenu's
    // first item is asked, because that is the one that would pick the sprite.
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            enabled.push_back(action->menu() ? action->menu()->actions().front()->isEnabled()
                                             : action->isEnabled());
    }
    // In order: the counter itself, refused; the second counter and the ball, allowed; the chaser,
    // refused because it already takes its position from this counter.
    EXPECT_EQ(enabled, (std::vector<bool>{false, true, true, false}))
        << "the counter itself and the chaser that follows it would close a loop";

    EXPECT_FALSE(dropOn(pane().counterLinkField(), SpriteLinkData::encode(*node({0})->sprite())))
        << "not the counter's own sprite";
    ASSERT_TRUE(dropOn(pane().counterLinkField(), SpriteLinkData::encode(*node({2})->sprite())));
    EXPECT_EQ(counter(0)->GetParameterLinkedSprite(), node({2})->sprite());
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Link Counter Sprite"));
    EXPECT_EQ(pane().counterLinkField()->text(), QStringLiteral("     Ball"));
    undoManager.closeEventGroup();

    // Only the first counter has a link at this point, yet the undo name is the plural one: the
    // wording follows the number of selected counters, not the number that had something to
    // unlink.
    select({{0}, {1}});
    inspector->EnableOutlets();
    ASSERT_TRUE(pane().counterUnlinkButton()->isEnabled());
    pane().counterUnlinkButton()->click();
    EXPECT_EQ(counter(0)->GetParameterLinkedSprite(), nullptr);
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Unlink Sprites Counter"))
        << "every counter counts, linked or not";
    undoManager.closeEventGroup();
    ASSERT_TRUE(dropOn(pane().counterLinkField(), SpriteLinkData::encode(*node({2})->sprite())));
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Link Counters Sprite"));
    // The second counter is the one checked, as it had no link before: the drop has to reach every
    // selected counter, not just the first.
    EXPECT_EQ(counter(1)->GetParameterLinkedSprite(), node({2})->sprite());
}

TEST_F(TextObjectsPaneGLTest, TheCountersOwnValueIsEditableOnlyWhileItIsTheSource)
{
    load({TextItemDicts::newCounterItem(rtfOf("Speed [000]"), 0, 100), cube("Ball", 120)});
    select({{0}});
    // The control is looked up by the parameter it edits. The assertion after it stops the test
    // before a missing control is used.
    OVSlider* ownValue = inspector->parameterControl(ZTGL2DCounter::kOwnValueParameter);
    ASSERT_NE(ownValue, nullptr);
    // The counter starts on another source, local frames, so its own value has no effect yet and
    // the slider is off.
    EXPECT_FALSE(ownValue->isEnabled());

    TextObjectsPane::Choose2DCounterParameterPopUp(ZTGL2DCounter::kOwnValueParameter);
    undoManager.closeEventGroup();
    inspector->EnableOutlets();
    EXPECT_TRUE(ownValue->isEnabled());

    // Linked to another sprite, parameter 64 is that sprite's, not the counter's own value.
    TextObjectsPane::LinkCounterToSprite(node({1})->sprite());
    undoManager.closeEventGroup();
    inspector->EnableOutlets();
    EXPECT_FALSE(ownValue->isEnabled());
}

TEST_F(TextObjectsPaneGLTest, ATextShowsItsScrollAndOtherKindsHideThePane)
{
    load({TextItemDicts::newTextItem(rtfOf("Roll"), QStringLiteral("Roll"), QRectF(0, 0, 200, 100), 0, 100),
          cube("Box")});
    select({{0}});
    EXPECT_FALSE(pane().isHidden());
    EXPECT_EQ(pane().directionPopUp()->currentData().toInt(), 0);
    EXPECT_TRUE(pane().control(Tag::kScrollSpeed)->isEnabled());
    // Direction 0 was shown before, so reading 1 from the sprite proves that the command wrote it.
    TextObjectsPane::ChooseScrollingTextDirectionPopUp(1);
    auto* text = dynamic_cast<ZTGLText*>(node({0})->sprite()->gCastOfSprite());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetScrollingTextDirection(), 1);
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Set Scrolling Direction"));
    // A cube is neither text nor counter, so selecting it has to hide the pane that the text had
    // opened.
    select({{1}});
    EXPECT_TRUE(pane().isHidden());
}
