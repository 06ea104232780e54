/*
 * Runs the text editor commands on a document tree, with the modal loop replaced by a function
 * that plays the user: it types into the editor window, applies or cancels, and returns the
 * result. The command tests load a tree from dictionaries, call a command, and then look at the
 * sprites, the undo state and the alerts and beeps recorded by a scripted service. The last three
 * tests need no command: they build an editor window themselves and check its outline controls,
 * its ruler and its transparent view.
 */
#include "Animation/ZTTreeNode.h"
#include "DocumentTreeFixture.h"
#include "Objects/CastKind.h"
#include "Objects/StyledTextObject.h"
#include "Platform/Text/RichTextAttributes.h"
#include "Platform/Text/RtfWriter.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "TextEditors/OVTextEditorTextView.h"
#include "TextEditors/OVTextEditorWindow.h"
#include "TextEditors/OVTextRuler.h"
#include "TextEditors/TextEditorCommands.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/ZTGL2DCounter.h"
#include "TextKinds/ZTGLText.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <initializer_list>

using namespace SpriteFixtures;

namespace {

// Static initialization registers the environment before main() runs. Googletest owns the object
// from then on and deletes it.
auto* const gTextEditorCommandsEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The whole text gets one explicit format, so the fixture's font and size do not depend on the
// application's default font.
QByteArray rtfOf(const QString& text)
{
    QTextDocument document;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(24);
    QTextCursor(&document).insertText(text, format);
    return RtfWriter().write(document);
}

// A press at the first point, moves through the others and a release at the last, with the left button.
void drag(QWidget& widget, std::initializer_list<QPointF> path)
{
    // `button` is the button that changed, none for a move, while `held` is the state after the
    // event, so it is empty for the release.
    const auto send = [&widget](QEvent::Type type, QPointF at, Qt::MouseButton button,
                                Qt::MouseButtons held) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    };
    send(QEvent::MouseButtonPress, *path.begin(), Qt::LeftButton, Qt::LeftButton);
    // The loop includes the first point, so a path of one point is a press, a move on the spot and
    // a release, which amounts to a click. The path must not be empty.
    for (const QPointF& at : path)
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, *(path.end() - 1), Qt::LeftButton, Qt::NoButton);
}

// Types `text` over the whole content of the editor's view.
void typeText(OVTextEditorWindow& window, const QString& text)
{
    window.textView().selectAll();
    window.textView().insertPlainText(text);
}

class TextEditorCommandsGLTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // The callback gives the commands a stage rectangle of 300 by 200, the size
        // NewTextsAreMadeFromTheEditorsText expects of a new text.
        commands =
            std::make_unique<TextEditorCommands>(*tree, nullptr, [] { return QRectF(0, 0, 300, 200); });
    }
    void TearDown() override
    {
        // The runner is static and would outlive the test, keeping a lambda that refers to its
        // finished locals. The commands were built on *tree, so they go before the base class
        // tears down.
        TextEditorCommands::setModalRunner({});
        commands.reset();
        DocumentTreeFixture::TearDown();
    }
    // The editor's window is run by `user`, which answers its result.
    void runEditorsWith(std::function<int(OVTextEditorWindow&)> user)
    {
        TextEditorCommands::setModalRunner(std::move(user));
    }

    // The order of these two matters: members are destroyed in reverse, so `installed` goes first,
    // while the service it was given still exists.
    ScriptedAlertService alerts;
    ScopedAlertService installed{alerts};
    std::unique_ptr<TextEditorCommands> commands;
};

TEST_F(TextEditorCommandsGLTest, EditingATextIsOneUndoStepNamedByTheWindow)
{
    load(
        {TextItemDicts::newTextItem(rtfOf("Hello"), QStringLiteral("Hello"), QRectF(0, 0, 200, 80), 0, 100)});
    ZTSprite* hello = sprite({0});
    ASSERT_TRUE(hello);
    QString title;
    bool hiddenWhileOpen = false;
    // This runs inside Open2DTextEditorWindowWithCast(), so it sees the state while the editor is
    // open. The values it captures are checked after the call.
    runEditorsWith([&](OVTextEditorWindow& window) {
        title = window.windowTitle();
        hiddenWhileOpen = !hello->gCastOfSprite()->canDraw();
        EXPECT_EQ(window.textView().toPlainText(), QStringLiteral("Hello"));
        typeText(window, QStringLiteral("Goodbye"));
        window.ChooseApply();
        return window.result();
    });
    // Editing an existing sprite makes no tree node, so the result is null even though the text
    // was applied.
    EXPECT_EQ(commands->Open2DTextEditorWindowWithCast(hello, kCastKind2DText), nullptr);
    EXPECT_EQ(title, QStringLiteral("Edit 2D Text \"Hello\""));
    EXPECT_TRUE(hiddenWhileOpen);
    auto* text = dynamic_cast<ZTGLText*>(hello->gCastOfSprite());
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->canDraw());
    EXPECT_EQ(text->plainTextContent(), QStringLiteral("Goodbye"));
    // endEvent() comes before the undo checks, as in the deletion test below. A single undo() must
    // then restore the old text.
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), title);
    undoManager.undo();
    EXPECT_EQ(text->plainTextContent(), QStringLiteral("Hello"));

    // Cancel changes nothing and shows the text again.
    runEditorsWith([](OVTextEditorWindow& window) {
        // ChooseApply() is not called and the result is 0, so the command drops what was typed.
        typeText(window, QStringLiteral("Lost"));
        return 0;
    });
    commands->Open2DTextEditorWindowWithCast(hello, kCastKind2DText);
    EXPECT_EQ(text->plainTextContent(), QStringLiteral("Hello"));
    EXPECT_TRUE(text->canDraw());
}

TEST_F(TextEditorCommandsGLTest, ACounterTextIsCheckedBeforeTheEditorCloses)
{
    load({TextItemDicts::newCounterItem(rtfOf("Speed [00.0]"), 0, 100)});
    ZTSprite* speed = sprite({0});
    ASSERT_TRUE(speed);
    // The window title quotes the item's name, so the test sets one it can compare with.
    speed->mItem()->SetName(QStringLiteral("Speed"));
    // One answer for exactly one expected alert: a second alert would find none left and fail the
    // test, and an unused answer would fail it too.
    alerts.answerAlert(0);
    runEditorsWith([](OVTextEditorWindow& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Edit 2D Counter \"Speed\""));
        typeText(window, QStringLiteral("Speed"));
        window.ChooseApply();
        // A result of 1 means accepted. The refused text leaves the window usable, so the second
        // text is typed into the same one.
        EXPECT_NE(window.result(), 1);
        typeText(window, QStringLiteral("Height [0000] m"));
        window.ChooseApply();
        return window.result();
    });
    commands->Open2DTextEditorWindowWithCast(speed, kCastKindCounter);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, QStringLiteral("Counter:"));
    EXPECT_EQ(alerts.alerts()[0].text, QStringLiteral("The [ is missed"));
    auto* counter = dynamic_cast<ZTGL2DCounter*>(speed->gCastOfSprite());
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->GetString()->toPlainText(), QStringLiteral("Height [0000] m"));
    // The field follows the placeholder between the brackets: four digits and no full stop give
    // width 4 and no decimals.
    EXPECT_EQ(counter->fieldFormat().formatter(), "%04.00f");
}

// A new 2D text takes the part of the editor's view inside the stage as its frame; a new 3D text is sized
// to its outlines.
TEST_F(TextEditorCommandsGLTest, NewTextsAreMadeFromTheEditorsText)
{
    load({});
    runEditorsWith([](OVTextEditorWindow& window) {
        // The frame depends on the view's real geometry, so the window is made larger than the 300
        // by 200 stage and shown. The part of the view inside the stage is then the whole stage.
        window.resize(900, 600);
        window.show();
        typeText(window, QStringLiteral("Title"));
        window.ChooseApply();
        return window.result();
    });
    ZTTreeNode* node = commands->Open2DTextEditorWindowWithCast(nullptr, kCastKind2DText);
    ASSERT_TRUE(node && node->sprite());
    EXPECT_EQ(node->sprite()->spriteKind(), kCastKind2DText);
    EXPECT_EQ(node->name(), QStringLiteral("Title"));
    EXPECT_EQ(node->sprite()->mParametersCode()[6].front(), 300.0f);
    EXPECT_EQ(node->sprite()->mParametersCode()[7].front(), 200.0f);

    // The runner set above is still in place, so the 3D text is made from "Title" too.
    ZTTreeNode* solid = commands->New3DText(nullptr);
    ASSERT_TRUE(solid && solid->sprite());
    EXPECT_EQ(solid->sprite()->spriteKind(), kCastKind3DText);
    EXPECT_EQ(solid->sprite()->mParametersCode()[8].front(), 50.0f);

    // A counter is never created by its editor, and kinds without an editor beep.
    runEditorsWith([](OVTextEditorWindow&) { return 1; });
    // The runner reports acceptance, so the null results come from the commands and not from a
    // cancelled window.
    EXPECT_EQ(commands->Open2DTextEditorWindowWithCast(nullptr, kCastKindCounter), nullptr);
    EXPECT_EQ(commands->Open2DTextEditorWindowWithCast(nullptr, kCastKindCube), nullptr);
    // Two calls returned null but one beep is counted: the counter has an editor and is refused
    // silently, while the cube has none.
    EXPECT_EQ(alerts.beepCount(), 1);
}

// A sprite deleted while its editor is open (by a script or a window that still runs) cancels the editor: OK
// pressed at that moment reaches no sprite, and undoing the deletion brings the text back as it was.
TEST_F(TextEditorCommandsGLTest, ASpriteDeletedWhileItsEditorIsOpenIsLeftAlone)
{
    for (const int kind : {kCastKind2DText, kCastKindCounter, kCastKind3DText}) {
        SCOPED_TRACE(kind);
        const QByteArray rtf = rtfOf("Old [00]");
        load({kind == kCastKind2DText
                  ? TextItemDicts::newTextItem(rtf, QStringLiteral("Old"), QRectF(0, 0, 200, 80), 0, 100)
              : kind == kCastKindCounter ? TextItemDicts::newCounterItem(rtf, 0, 100)
                                         : TextItemDicts::new3DTextItem(rtf, QStringLiteral("Old"), 0, 100)});
        ZTSprite* edited = sprite({0});
        ASSERT_TRUE(edited);
        runEditorsWith([&](OVTextEditorWindow& window) {
            // The brackets keep the text acceptable for a counter as well. No alert answer is
            // scripted, so a complaint about the text would fail the test.
            typeText(window, QStringLiteral("New [00]"));
            // The deletion happens while EditSprite() is still waiting for the window, so the
            // command comes back to a sprite that has left the tree.
            tree->DeleteItem(node({0}));
            window.ChooseApply();
            return window.result();
        });
        // EditSprite() returns true although nothing was stored, as it also does for a locked
        // sprite.
        EXPECT_EQ(commands->EditSprite(edited), true);
        EXPECT_EQ(tree->rootNode()->numberOfChildren(), 0);
        endEvent();
        undoManager.undo();
        // The sprite is looked up again, because `edited` was obtained before the deletion and the
        // undo.
        ZTSprite* back = sprite({0});
        ASSERT_TRUE(back);
        auto* object = dynamic_cast<StyledTextObject*>(back->gCastOfSprite());
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetString()->toPlainText(), QStringLiteral("Old [00]"));
        // One undo() has emptied the stack, so the deletion was the only step and the cancelled
        // edit recorded none.
        EXPECT_FALSE(undoManager.canUndo());
    }
}

// A locked sprite keeps its text: its editor does not open, with a beep.
TEST_F(TextEditorCommandsGLTest, ALockedSpriteOpensNoEditor)
{
    const QByteArray rtf = rtfOf("Kept [00]");
    load({TextItemDicts::newTextItem(rtf, QStringLiteral("Kept"), QRectF(0, 0, 200, 80), 0, 100),
          TextItemDicts::newCounterItem(rtf, 0, 100),
          TextItemDicts::new3DTextItem(rtf, QStringLiteral("Kept"), 0, 100)});
    // Counts the runs of the editor. The runner would change and apply the text, so a window
    // opened by mistake shows in the content too.
    int opened = 0;
    runEditorsWith([&opened](OVTextEditorWindow& window) {
        ++opened;
        typeText(window, QStringLiteral("Changed [00]"));
        window.ChooseApply();
        return window.result();
    });
    for (int position = 0; position < 3; ++position) {
        ZTSprite* locked = sprite({position});
        ASSERT_TRUE(locked);
        locked->SetLocked(true);
        EXPECT_EQ(commands->EditSprite(locked), true);
        EXPECT_EQ(dynamic_cast<StyledTextObject*>(locked->gCastOfSprite())->GetString()->toPlainText(),
                  QStringLiteral("Kept [00]"));
        // Opening an editor hides the object, as the first test shows, so a refused one must leave
        // it drawable.
        EXPECT_TRUE(locked->gCastOfSprite()->canDraw());
    }
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(alerts.beepCount(), 3);
    EXPECT_FALSE(undoManager.canUndo());
}

// Blanks have no outlines: a 3D text of them would be an object that draws nothing.
TEST_F(TextEditorCommandsGLTest, AnEmptyOrBlank3DTextIsRefused)
{
    load({});
    // The last text mixes a tab, a space, a line break and a no-break space, so blanks other than
    // plain spaces are covered.
    const QString texts[] = {QString(), QStringLiteral("   "), QStringLiteral("\t \n\u00a0")};
    for (const QString& text : texts) {
        // Each pass raises one alert and uses up the answer scripted for it.
        alerts.answerAlert(0);
        runEditorsWith([&text](OVTextEditorWindow& window) {
            typeText(window, text);
            window.ChooseApply();
            EXPECT_NE(window.result(), 1) << text.toStdString();
            // The refused window is then cancelled, so New3DText() has nothing to create.
            return 0;
        });
        EXPECT_EQ(commands->New3DText(nullptr), nullptr);
    }
    ASSERT_EQ(alerts.alerts().size(), std::size(texts));
    for (const ScriptedAlertService::Alert& alert : alerts.alerts()) {
        EXPECT_EQ(alert.title, QStringLiteral("3D Text:"));
        EXPECT_EQ(alert.text, QStringLiteral("Cannot set an empty string."));
    }
    EXPECT_EQ(tree->rootNode()->numberOfChildren(), 0);
}

// A text too long for its faces to be filled would show its walls alone: the editor says so and stays open.
TEST_F(TextEditorCommandsGLTest, A3DTextWhoseFacesCannotBeFilledIsRefused)
{
    load({});
    // Four characters repeated 600 times make 2400. The same four typed once are accepted below,
    // so it is the length that is refused and not the characters.
    const QString tooLong = QStringLiteral("@#%&").repeated(600);
    alerts.answerAlert(0);
    runEditorsWith([&tooLong](OVTextEditorWindow& window) {
        typeText(window, tooLong);
        window.ChooseApply();
        EXPECT_NE(window.result(), 1);
        typeText(window, QStringLiteral("@#%&"));
        window.ChooseApply();
        EXPECT_EQ(window.result(), 1);
        return window.result();
    });
    EXPECT_NE(commands->New3DText(nullptr), nullptr);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, QStringLiteral("3D Text:"));
    EXPECT_TRUE(alerts.alerts()[0].text.contains("too many outlines"));
    // The refused attempt and the accepted one belong to one command call, which adds a single
    // sprite.
    EXPECT_EQ(tree->rootNode()->numberOfChildren(), 1);
}

// The outline slider stores minus its width as the stroke of the selection; 0 removes it. While the well is
// pressed, the colour panel sets the outline's colour and leaves the text's.
TEST_F(TextEditorCommandsGLTest, TheOutlineControlsSetTheStrokeOfTheSelection)
{
    OVTextEditorWindow window(QStringLiteral("Outline"), true);
    QTextDocument text;
    QTextCursor(&text).insertText(QStringLiteral("Stroke"));
    window.setText(text);
    OVTextEditorTextView& view = window.textView();
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // wanted one: strokeAt(0) puts it at 1 and reads the "S".
    auto strokeAt = [&view](int position) {
        QTextCursor cursor(view.document());
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    };
    // The test makes no selection of its own after setText(), yet the value must reach both ends
    // of the text: positions 0 and 5 are the first and last letters of "Stroke".
    view.strokeWidthSlider()->setValue(3);
    EXPECT_EQ(strokeAt(0).doubleProperty(RichTextAttributes::kStrokeWidth), -3.0);
    EXPECT_EQ(strokeAt(5).doubleProperty(RichTextAttributes::kStrokeWidth), -3.0);

    // Read before the change, to show that the panel's colour went to the outline and not to the
    // letters.
    const QColor textColour = view.textColor();
    view.oStrokeColorWell()->setChecked(true);
    view.changeColor(Qt::red);
    EXPECT_EQ(strokeAt(2).colorProperty(RichTextAttributes::kStrokeColor), QColor(Qt::red));
    EXPECT_EQ(strokeAt(2).foreground().color(), textColour);

    // Width 0 must remove both properties, so no stroke colour stays behind without a stroke.
    view.strokeWidthSlider()->setValue(0);
    EXPECT_FALSE(strokeAt(2).hasProperty(RichTextAttributes::kStrokeWidth));
    EXPECT_FALSE(strokeAt(2).hasProperty(RichTextAttributes::kStrokeColor));
}

// The ruler's markers set the selected paragraphs, each gesture one undo step: the left indent moves without
// the first line, a click on the scale adds a tab stop, and a tab stop dragged off the ruler goes away.
TEST_F(TextEditorCommandsGLTest, TheRulerSetsIndentsAndTabStopsOfTheSelectedParagraphs)
{
    OVTextEditorWindow window(QStringLiteral("Ruler"), true);
    QTextDocument text;
    QTextCursor(&text).insertText(QStringLiteral("One\nTwo\nThree"));
    window.setText(text);
    window.resize(700, 400);
    window.show();
    window.ChooseToggleTextRuler();
    ASSERT_TRUE(window.isRulerShown());
    // Lets the pending layout run, since the points below are computed from the ruler's height and
    // its scale.
    QApplication::processEvents();
    OVTextRuler* ruler = &window.ruler();
    OVTextEditorTextView& view = window.textView();
    QTextCursor firstTwo(view.document());
    // "Two" starts at position 4 and "Three" at 8, so a selection from 0 to 5 ends inside the
    // second paragraph and leaves the third out.
    firstTwo.setPosition(5, QTextCursor::KeepAnchor);
    view.setTextCursor(firstTwo);
    // The height of the press picks the marker: near the top edge it takes the first line's
    // indent, near the bottom edge the left indent.
    const double top = 3;
    const double bottom = ruler->height() - 4;
    auto block = [&view](int index) { return view.document()->findBlockByNumber(index).blockFormat(); };

    // A block's text indent is relative to its left margin. Moving the margin from 0 to 40
    // therefore needs an indent of -40 to keep the first line at 0.
    drag(*ruler, {{ruler->rulerX(0), bottom}, {ruler->rulerX(20), bottom}, {ruler->rulerX(40), bottom}});
    EXPECT_EQ(block(0).leftMargin(), 40.0);
    EXPECT_EQ(block(0).textIndent(), -40.0) << "the first line stays where it was";
    EXPECT_EQ(block(1).leftMargin(), 40.0);
    EXPECT_EQ(block(2).leftMargin(), 0.0) << "the third paragraph is not selected";
    view.undo();
    EXPECT_EQ(block(0).leftMargin(), 0.0) << "the whole drag is one undo step";
    EXPECT_EQ(block(1).leftMargin(), 0.0);
    view.redo();
    EXPECT_EQ(block(1).leftMargin(), 40.0);
    // Undo and redo move the view's cursor, so the two paragraphs are selected again for the next
    // gesture.
    view.setTextCursor(firstTwo);

    // The first line now stands at 40 - 40 = 0, which is where the press takes its marker. Its new
    // place is again margin plus indent, so the sum is checked.
    drag(*ruler, {{ruler->rulerX(0), top}, {ruler->rulerX(60), top}});
    EXPECT_EQ(block(1).leftMargin() + block(1).textIndent(), 60.0);

    // A path of one point is a click, here at a place on the scale without a marker.
    drag(*ruler, {{ruler->rulerX(150), bottom}});
    const QList<QTextOption::Tab> oneTab{QTextOption::Tab(150, QTextOption::LeftTab)};
    EXPECT_EQ(block(0).tabPositions(), oneTab);
    EXPECT_EQ(block(1).tabPositions(), oneTab);
    // Four times the ruler's height lies well below it, so the tab stop is released outside the
    // ruler.
    drag(*ruler, {{ruler->rulerX(150), bottom}, {ruler->rulerX(150), 4.0 * ruler->height()}});
    EXPECT_TRUE(block(0).tabPositions().isEmpty());
    view.undo();
    EXPECT_EQ(block(0).tabPositions(), oneTab);
    window.ChooseToggleTextRuler();
    EXPECT_FALSE(window.isRulerShown());
}

// See-through, the view shows what lies behind it under a white veil of 5 %, so a white title still reads
// as it will on the stage; otherwise the view is white.
TEST_F(TextEditorCommandsGLTest, TheTransparentViewShowsWhatLiesBehindItUnderAWhiteVeil)
{
    OVTextEditorWindow window(QStringLiteral("See through"), true);
    OVTextEditorTextView& view = window.textView();
    // Stands in for the stage with an even red of the requested size, so the expected colour is
    // the same at every pixel.
    view.setBackdrop([](const QRect& area) {
        QImage stage(area.size(), QImage::Format_RGB32);
        stage.fill(QColor(200, 0, 0));
        return stage;
    });
    window.show();
    // Samples a pixel near the bottom right corner of the viewport. The window was given no text,
    // so there are no letters to hit.
    auto cornerColour = [&view] {
        const QImage shown = view.viewport()->grab().toImage();
        return shown.pixelColor(shown.width() - 4, shown.height() - 4);
    };
    view.setTransparent(true);
    const QColor seen = cornerColour();
    // 5 % white over (200, 0, 0) gives 200 * 0.95 + 255 * 0.05 = 202.75 for red and 255 * 0.05 =
    // 12.75 for green and blue. The tolerance of 1 allows for rounding.
    EXPECT_NEAR(seen.red(), 203, 1);
    EXPECT_NEAR(seen.green(), 13, 1);
    EXPECT_NEAR(seen.blue(), 13, 1);
    view.setTransparent(false);
    EXPECT_EQ(cornerColour(), QColor(Qt::white));
}

} // namespace
