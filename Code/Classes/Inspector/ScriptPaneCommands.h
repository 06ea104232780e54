#pragma once

#include <QString>

#include <functional>

class ZTGLScript;
class ZTSprite;

// The commands of the script pane over the selected sprites: the event (which attaches a script to an
// object, or removes it), the action, the text fields (hot keys, link, exit keys, seconds, repetitions), the
// exit check boxes, the document to open and the go-to sprite. Each command is one undo step over the
// sprites' whole scripts, named for one or several sprites, none when nothing changed. The event, action,
// document and go-to commands do nothing during an export or under a modal window.
class ScriptPaneCommands
{
public:
    // `refresh` shows the selection again after a command changed it.
    explicit ScriptPaneCommands(std::function<void()> refresh) : mRefresh(std::move(refresh)) {}

    // The script a sprite carries: its object when that is a script object, else the object's attached
    // script, else none.
    static ZTGLScript* scriptOf(const ZTSprite* sprite);
    // Whether the commands that choose may run now.
    static bool canChoose();

    void ChooseScriptEvent(int event, int action, const QString& linkText) const;
    // `bracketed` is false when the event command applies the action inside its own step; a script whose
    // action stays then keeps its link.
    void ChooseScriptAction(int action, const QString& linkText, bool bracketed = true) const;
    void ChooseScriptCheckBox(int tag, bool on) const;
    // A text field (201 hot keys, 203 link, 207 exit keys, 208 seconds, 209 repetitions) was committed.
    // Only the selected sprite's script changes.
    void SetScriptField(int tag, const QString& text) const;
    void SetAnimationFile(const QString& path) const;
    // Null unlinks. Any sprite may be the target, the script's own too; answers whether a script changed.
    bool LinkGoToSprite(ZTSprite* target) const;
    // A sprite dragged from the timeline onto the go-to field.
    static bool acceptsGoToDrop();
    bool DropGoToSprite(ZTSprite* dragged) const;

private:
    std::function<void()> mRefresh;
};
