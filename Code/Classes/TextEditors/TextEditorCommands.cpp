/*
 * Runs the text editors as modal windows and carries their result back into the sprite tree. An
 * entry point first turns away unsuitable or locked sprites, fills a window and hands it to
 * runModal; a result of 1 then leads to applyEdit for an existing sprite or to createText for a
 * new one. The modal loop lets other code run, so the sprite or its document may go before it
 * returns. mOpenWindow and mDocumentClosed carry that news between CloseTextEditorWindow, runModal
 * and the caller.
 */
#include "TextEditors/TextEditorCommands.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/StyledTextObject.h"
#include "Platform/System/AlertService.h"
#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"
#include "Platform/Text/VisibleText.h"
#include "TextEditors/EditedSpriteWatch.h"
#include "TextEditors/OVTextEditorTextView.h"
#include "TextEditors/OVTextEditorWindow.h"
#include "TextEditors/StageBackdrop.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/ZTGL3DText.h"

#include <QApplication>
#include <QFile>
#include <QTextDocument>

namespace {

QString textEditorCommandsText(const char* text)
{
    return QCoreApplication::translate("ZTMain", text);
}

// The runner is a function-local static, so one setting serves all TextEditorCommands objects;
// while it is empty, runModal uses the window's own exec().
std::function<int(OVTextEditorWindow&)>& modalRunner()
{
    static std::function<int(OVTextEditorWindow&)> runner;
    return runner;
}

QString kindName(int kind)
{
    switch (kind) {
    case kCastKind2DText:
        return textEditorCommandsText("2D Text");
    case kCastKindCounter:
        return textEditorCommandsText("2D Counter");
    case TextEditorCommands::kKindLettering:
        return textEditorCommandsText("2D Lettering");
    case kCastKind3DText:
        return textEditorCommandsText("3D Text");
    default:
        return {};
    }
}

// The result is not null even when the resource cannot be opened: the document is then just empty,
// so the caller may dereference it directly.
std::unique_ptr<QTextDocument> defaultNewText()
{
    auto text = std::make_unique<QTextDocument>();
    QFile resource(QString::fromLatin1(TextItemDicts::kDefaultTextResource));
    if (resource.open(QIODevice::ReadOnly))
        RtfReader().read(resource.readAll(), *text);
    return text;
}

// Null means either no sprite or a sprite whose object is not styled text. Callers that must tell
// the two apart test the sprite as well.
StyledTextObject* styledTextOf(ZTSprite* sprite)
{
    return sprite ? dynamic_cast<StyledTextObject*>(sprite->gCastOfSprite()) : nullptr;
}

} // namespace

TextEditorCommands::TextEditorCommands(ZTSprites& tree, QWidget* dialogParent,
                                       std::function<QRectF()> stageBounds)
    : mTree(tree), mDialogParent(dialogParent), mStageBounds(std::move(stageBounds))
{
}

void TextEditorCommands::setModalRunner(std::function<int(OVTextEditorWindow&)> runner)
{
    modalRunner() = std::move(runner);
}

void TextEditorCommands::setTransparency(std::function<bool()> query, std::function<void(bool)> store)
{
    mTransparentQuery = std::move(query);
    mTransparentStore = std::move(store);
}

// The fallback is looked up at each call, so a window belongs to whatever window is active when it
// is made.
QWidget* TextEditorCommands::dialogParent() const
{
    return mDialogParent ? mDialogParent : QApplication::activeWindow();
}

// Takes the sprite pointer by reference so that it can be cleared for the caller: after the loop,
// a sprite that went away must not be touched again.
int TextEditorCommands::runModal(OVTextEditorWindow& window, ZTSprite*& sprite)
{
    mOpenWindow = &window;
    // Reset for each run, because CloseTextEditorWindow may set it during the loop and
    // Open2DTextEditorWindowWithCast still reads it after this method returns.
    mDocumentClosed = false;
    // The edited sprite may go while the window is open (a script, a timer, its document closing): the
    // editor is then cancelled and forgets it.
    const EditedSpriteWatch watch(sprite, [&window] { window.done(0); });
    const int result = modalRunner() ? modalRunner()(window) : window.exec();
    mOpenWindow = nullptr;
    if (watch.isGone())
        sprite = nullptr;
    // A closed document or a lost sprite overrides even a result of 1, so the callers neither
    // apply the text nor create an object from it.
    return mDocumentClosed || watch.isGone() ? 0 : result;
}

QString TextEditorCommands::CounterTextProblem(const QString& text)
{
    if (text.isEmpty())
        return textEditorCommandsText("Cannot set an empty string.");
    const qsizetype opening = text.indexOf(u'[');
    if (opening < 0)
        return textEditorCommandsText("The [ is missed");
    const qsizetype closing = text.indexOf(u']');
    if (closing < 0)
        return textEditorCommandsText("The ] is missed");
    if (closing < opening)
        return textEditorCommandsText("The ] must go after the [");
    // The field needs one character more than the text has points: "[]" has 0 against 1 and "[.]"
    // has 1 against 2, so both are refused, while "[.0]" passes with 2 against 2.
    if (closing - opening - 1 < text.count(u'.') + 1)
        return textEditorCommandsText("You must enter a value between the brackets. E.g. [123] or [12.00]");
    return {};
}

QString TextEditorCommands::EditorTitle(int kind, const ZTSprite* sprite)
{
    QString title = (sprite ? textEditorCommandsText("Edit") : textEditorCommandsText("New")) + u' ' + kindName(kind);
    if (sprite)
        title += QStringLiteral(" \"") + VisibleText::name(sprite->name()) + u'"';
    return title;
}

ZTTreeNode* TextEditorCommands::Open2DTextEditorWindowWithCast(ZTSprite* sprite, int kind)
{
    if (kind != kCastKind2DText && kind != kCastKindCounter && kind != kKindLettering &&
        kind != kCastKind3DText) {
        AlertService::instance().beep();
        return nullptr;
    }
    StyledTextObject* object = styledTextOf(sprite);
    // A sprite without styled text ends here silently; a null sprite goes on, as it asks for a new
    // object.
    if (sprite && !object)
        return nullptr;
    if (refusesEdits(sprite))
        return nullptr;
    // The window title serves again below as the name of the undo step.
    const QString title = EditorTitle(kind, sprite);
    // Made before the window, so the window is not in the grabbed picture. Being declared first,
    // it is also destroyed last, which keeps the reference captured by the backdrop callback valid
    // for the window's whole life.
    const StageBackdrop stage;
    OVTextEditorWindow window(title, true, dialogParent());
    window.textView().setBackdrop([&stage](const QRect& area) { return stage.behind(area); });
    window.setText(object ? *object->GetString() : *defaultNewText());
    // Hidden until SetCanDraw(true) below; a new way out of this method between the two must show
    // the sprite again if it still exists.
    if (sprite)
        sprite->SetCanDraw(false);
    window.setTransparency(mTransparentQuery ? mTransparentQuery() : true, mTransparentStore);
    // Only a counter's text is checked: without a usable pair of brackets it would have no number
    // field to print.
    if (kind == kCastKindCounter)
        window.setTextCheck(textEditorCommandsText("Counter:"),
                            [](const QTextDocument& text) { return CounterTextProblem(text.toPlainText()); });
    window.setRulerShown(mRulerShown);
    const int result = runModal(window, sprite);
    mRulerShown = window.isRulerShown();
    // The sprite went with its document.
    if (mDocumentClosed)
        return nullptr;
    ZTTreeNode* created = nullptr;
    // A null sprite here does mean a new text: if an edited sprite had gone, runModal would have
    // answered 0, so the edit cannot turn into a new object.
    if (result == 1) {
        if (sprite)
            applyEdit(*sprite, QStringLiteral("textData"), title, *window.textView().document());
        else
            created = createText(kind, window);
    }
    // Reached after Cancel as well as after an edit. The pointer is null if the sprite went during
    // the loop.
    if (sprite)
        sprite->SetCanDraw(true);
    return created;
}

// A locked sprite keeps its text as every other value: its editor does not open.
bool TextEditorCommands::refusesEdits(const ZTSprite* sprite)
{
    if (!sprite || !sprite->GetLocked())
        return false;
    AlertService::instance().beep();
    return true;
}

// Adds an object for the 2D and 3D text kinds; a counter or lettering gets nullptr, even though
// its editor was accepted.
ZTTreeNode* TextEditorCommands::createText(int kind, const OVTextEditorWindow& window)
{
    const QTextDocument& text = *window.textView().document();
    const int duration = TimelineHooks::current().defaultSpriteDuration();
    if (kind == kCastKind2DText) {
        QRectF frame(QPointF(0, 0), QSizeF(window.textView().viewport()->size()));
        // Both rectangles start at (0, 0), so the frame gets the smaller width and the smaller
        // height: a 600 x 400 view on a 500 x 700 stage gives 500 x 400.
        if (mStageBounds)
            frame = frame.intersected(QRectF(QPointF(0, 0), mStageBounds().size()));
        return mTree.AddNewDataToSelection(TextItemDicts::newTextItem(
            RtfWriter().write(text), text.toPlainText(), frame, gPlayBackTime, duration));
    }
    if (kind == kCastKind3DText)
        return mTree.AddNewDataToSelection(TextItemDicts::new3DTextItem(
            RtfWriter().write(text), text.toPlainText(), gPlayBackTime, duration));
    return nullptr;
}

void TextEditorCommands::applyEdit(ZTSprite& sprite, const QString& key, const QString& actionName,
                                   const QTextDocument& text)
{
    StyledTextObject* object = styledTextOf(&sprite);
    if (!object)
        return;
    // The old value has to be memorized before SetString replaces it, or undo would have nothing
    // to return to. Without an undo object the text is still set, but no step is recorded.
    if (gUndoObj) {
        gUndoObj->MemorizeValuesForUndoWithCastsKeys({&sprite}, {key});
        gUndoObj->RegisterUndoCastsWithActionNameKeys(actionName, {key});
    }
    object->SetString(text);
    // What the inspector shows may hang on the text: its own fields, or the data table of the chart the
    // text labels.
    SpriteTreeViews::current().EnableOutlets();
}

// Returns a node just for a newly created text; an applied edit answers nullptr, the same as
// Cancel, so the result does not tell whether an edit took place.
ZTTreeNode* TextEditorCommands::New3DText(ZTSprite* sprite)
{
    StyledTextObject* object = styledTextOf(sprite);
    if (sprite && !dynamic_cast<ZTGL3DText*>(sprite->gCastOfSprite()))
        return nullptr;
    if (refusesEdits(sprite))
        return nullptr;
    OVTextEditorWindow window(textEditorCommandsText("3D Text"), false, dialogParent());
    // A 3D text is one line.
    window.textView().setLineWrapMode(QTextEdit::NoWrap);
    window.setText(object ? *object->GetString() : *ZTGL3DText::Default3DTextString(Qt::black));
    // Blank text is turned away first, so the face test sees only text with visible content to
    // judge; an empty message lets the text through.
    window.setTextCheck(textEditorCommandsText("3D Text:"), [](const QTextDocument& text) {
        if (text.toPlainText().trimmed().isEmpty())
            return textEditorCommandsText("Cannot set an empty string.");
        if (!ZTGL3DText::FacesCanBeFilled(text))
            return textEditorCommandsText("The text has too many outlines to fill its faces. Make it "
                                          "shorter, or split it into several texts.");
        return QString();
    });
    // This also covers a sprite lost during the loop, so the null test below separates a new text
    // from an edit.
    if (runModal(window, sprite) != 1)
        return nullptr;
    if (sprite) {
        applyEdit(*sprite, QStringLiteral("g3DStringData"), textEditorCommandsText("Edit 3DText"),
                  *window.textView().document());
        return nullptr;
    }
    return createText(kCastKind3DText, window);
}

// True says that the kind has an editor here, not that the text changed: a locked sprite beeps,
// opens nothing and still answers true.
bool TextEditorCommands::EditSprite(ZTSprite* sprite)
{
    if (!sprite)
        return false;
    switch (sprite->spriteKind()) {
    case kCastKind2DText:
    case kCastKindCounter:
        Open2DTextEditorWindowWithCast(sprite, sprite->spriteKind());
        return true;
    case kCastKind3DText:
        New3DText(sprite);
        return true;
    default:
        return false;
    }
}

// Does nothing while no editor runs, since runModal clears mOpenWindow when its loop ends.
void TextEditorCommands::CloseTextEditorWindow()
{
    if (!mOpenWindow)
        return;
    // Set before done(), which ends the modal loop: runModal and its caller must find the flag
    // when they resume.
    mDocumentClosed = true;
    mOpenWindow->done(0);
}
