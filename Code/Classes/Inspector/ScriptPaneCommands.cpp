/*
 * Runs the script pane's edits on the selected sprites' scripts. Multi-sprite commands walk
 * gMultiSelectedSprites, find each script through scriptOf, call its setters and count the change
 * on a PaneCommandBracket, whose close() receives the one-sprite and many-sprite undo names.
 * Changing the event reuses the action command inside the same bracket. Committed text fields
 * touch gSpritesSelectedSprite only, and that path does not call mRefresh itself.
 */
#include "Inspector/ScriptPaneCommands.h"

#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Inspector/PaneCommandBracket.h"
#include "ObjectKinds/ZTGLScript.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tag = InspectorTag;

namespace {

// The class is no QObject and has no tr(), so the translation context is named explicitly.
QString scriptPaneCommandsText(const char* text)
{
    return QCoreApplication::translate("ScriptPaneCommands", text);
}

// The actions whose link field the layout resets, and which therefore take the field's text.
bool takesLinkText(int action)
{
    return action == ZTGLScript::kActionGoToFrame || action == ZTGLScript::kActionStageSize ||
           action == ZTGLScript::kActionOpenDocument;
}

} // namespace

// A null sprite, a sprite without an object and an object without a script all give null, so
// callers need a single test.
ZTGLScript* ScriptPaneCommands::scriptOf(const ZTSprite* sprite)
{
    ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
    if (!object)
        return nullptr;
    if (auto* own = dynamic_cast<ZTGLScript*>(object))
        return own;
    return dynamic_cast<ZTGLScript*>(object->GetCastScript());
}

bool ScriptPaneCommands::canChoose()
{
    return gSpritesSelectedSprite && !gIsExporting && !QApplication::activeModalWidget();
}

void ScriptPaneCommands::ChooseScriptEvent(int event, int action, const QString& linkText) const
{
    if (!canChoose())
        return;
    // Events are set on all objects before any action is applied, because an event can attach the
    // script that scriptOf must then find.
    PaneCommandBracket bracket(Tag::kScriptWhole);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLObject* object = sprite->gCastOfSprite()) {
            object->SetEvent(event);
            bracket.count();
        }
    }
    // Passing false keeps the action inside this bracket: the nested call opens no second undo
    // step and does not refresh.
    if (bracket.changed() > 0)
        ChooseScriptAction(action, linkText, false);
    bracket.close(scriptPaneCommandsText("Set Script Event"), scriptPaneCommandsText("Set Scripts Event"));
    mRefresh();
}

void ScriptPaneCommands::ChooseScriptAction(int action, const QString& linkText, bool bracketed) const
{
    if (!canChoose())
        return;
    std::optional<PaneCommandBracket> bracket;
    if (bracketed)
        bracket.emplace(Tag::kScriptWhole);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTGLScript* script = scriptOf(sprite);
        // The old action has to be read before SetAction overwrites it. If the event changes while
        // a script stays on kActionGoToFrame, newAction is false and its link survives; choosing
        // kActionGoToFrame directly replaces the link even when the action was already set.
        if (!script)
            continue;
        // A change of event applies the action again: a script that had it keeps its argument.
        const bool newAction = bracketed || script->GetAction() != action;
        script->SetAction(action);
        if (takesLinkText(action) && newAction)
            script->SetLink(linkText);
        if (bracket)
            bracket->count();
    }
    if (bracket) {
        bracket->close(scriptPaneCommandsText("Set Script Action"), scriptPaneCommandsText("Set Scripts Action"));
        mRefresh();
    }
}

void ScriptPaneCommands::ChooseScriptCheckBox(int tag, bool on) const
{
    if (!gSpritesSelectedSprite)
        return;
    PaneCommandBracket bracket(Tag::kScriptWhole);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLScript* script = scriptOf(sprite)) {
            script->SetExitParamTo(tag, on);
            bracket.count();
        }
    }
    if (bracket.close(scriptPaneCommandsText("Set Script Exit"), scriptPaneCommandsText("Set Scripts Exit")))
        mRefresh();
}

void ScriptPaneCommands::SetScriptField(int tag, const QString& text) const
{
    ZTGLScript* script = scriptOf(gSpritesSelectedSprite);
    if (!script)
        return;
    // The bracket is given the selected sprite explicitly, matching the one script changed below.
    PaneCommandBracket bracket(Tag::kScriptWhole, {gSpritesSelectedSprite});
    switch (tag) {
    case Tag::kScriptHotKeys:
        script->SetHotKeysString(text);
        break;
    case Tag::kScriptLink:
        script->SetLink(text);
        break;
    case Tag::kScriptExitHotKeys:
        script->SetExitHotKeysString(text);
        break;
    case Tag::kScriptExitAfterSeconds:
    case Tag::kScriptExitAfterRepetitions: {
        // What reads as no number changes nothing (the pane shows the value again); a number past the
        // limits stops at them, as the value fields do.
        bool ok = false;
        const double typed = text.toDouble(&ok);
        if (!ok || std::isnan(typed))
            return;
        if (tag == Tag::kScriptExitAfterSeconds)
            script->SetExitAfterSeconds(static_cast<float>(std::clamp(typed, 0.0, double(ZTGLScript::kMaxExitSeconds))));
        else
            script->SetExitAfterRepetitions(
                static_cast<int>(std::clamp(std::trunc(typed), 0.0, double(ZTGLScript::kMaxRepetitions))));
        break;
    }
    default:
        return;
    }
    bracket.count();
    bracket.close(scriptPaneCommandsText("Set Script"), scriptPaneCommandsText("Set Script"));
}

// The path is stored through SetLink, the same setter the link field uses, so it replaces whatever
// link the script had. Selected sprites without a script are skipped.
void ScriptPaneCommands::SetAnimationFile(const QString& path) const
{
    if (!canChoose())
        return;
    PaneCommandBracket bracket(Tag::kScriptWhole);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLScript* script = scriptOf(sprite)) {
            script->SetLink(path);
            bracket.count();
        }
    }
    if (bracket.close(scriptPaneCommandsText("Set Script Open File"), scriptPaneCommandsText("Set Scripts Open File")))
        mRefresh();
}

bool ScriptPaneCommands::LinkGoToSprite(ZTSprite* target) const
{
    if (!canChoose())
        return false;
    PaneCommandBracket bracket(Tag::kScriptWhole);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLScript* script = scriptOf(sprite); script) {
            script->LinkSpriteToGoToSprite(target);
            bracket.count();
        }
    }
    const bool linked = target != nullptr;
    // A null target is passed on as an unlink and only changes the undo names. When close()
    // answers false there is no refresh and the caller gets false.
    if (!bracket.close(linked ? scriptPaneCommandsText("Link Script Sprite") : scriptPaneCommandsText("Unlink Script Sprite"),
                       linked ? scriptPaneCommandsText("Link Scripts Sprite") : scriptPaneCommandsText("Unlink Scripts Sprite")))
        return false;
    mRefresh();
    return true;
}

bool ScriptPaneCommands::acceptsGoToDrop()
{
    return gSpritesSelectedSprite && !QApplication::activeModalWidget();
}

// Null is refused first because LinkGoToSprite would take it as an unlink. That call also applies
// canChoose, so a drop during an export changes nothing and answers false.
bool ScriptPaneCommands::DropGoToSprite(ZTSprite* dragged) const
{
    return dragged && acceptsGoToDrop() && LinkGoToSprite(dragged);
}
