/*
 * Applies on/off, lock and rename edits to tree nodes and refreshes the views that show them. The
 * on/off and lock clicks share one path: the clicked node fixes the new value, the target rows are
 * collected, those that differ are registered for undo and set, and the outline is reloaded once.
 * The entry points then refresh what the flag affects beyond the outline. When gUndoObj is null
 * the edits still go through, unrecorded.
 */
#include "Animation/SpriteItemCommands.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString spriteItemCommandsText(const char* text)
{
    return QCoreApplication::translate("SpriteItemCommands", text);
}

} // namespace

int SpriteItemCommands::SetSpriteOnOffFromCheckBox(ZTTreeNode* node)
{
    const int changed = toggle(node, Flag::OnOff);
    if (changed > 0)
        SpriteTreeViews::current().RedrawBars();
    return changed;
}

int SpriteItemCommands::ToggleSpriteLock(ZTTreeNode* node)
{
    const int changed = toggle(node, Flag::Lock);
    // Locked sprites ignore edits, so the inspector enables its controls again.
    if (changed > 0)
        SpriteTreeViews::current().EnableOutlets();
    return changed;
}

int SpriteItemCommands::toggle(ZTTreeNode* node, Flag flag)
{
    // Returning 0 here also makes the entry points skip their own view refresh.
    if (!node || !node->sprite())
        return 0;
    // The clicked row decides for the whole selection, so mixed rows end up uniform: with rows on,
    // off, on and a click on the first, the value is off and rows one and three change.
    const bool value = !flagOf(*node, flag);
    std::vector<ZTTreeNode*> changed;
    for (ZTTreeNode* target : targetsOf(*node)) {
        if (flagOf(*target, flag) == value)
            continue;
        // Registered while the node still holds its old value; after setFlag that value could no
        // longer be read from it.
        if (gUndoObj)
            gUndoObj->RegisterUndoItemActionName(*target);
        setFlag(*target, flag, value);
        changed.push_back(target);
    }
    if (changed.empty())
        return 0;
    // Named after the loop because the wording depends on the rows that really changed, not on the
    // rows selected.
    if (gUndoObj)
        gUndoObj->undoManager().setActionName(actionName(changed, flag, value));
    SpriteTreeViews::current().ReloadOutline();
    return static_cast<int>(changed.size());
}

std::vector<ZTTreeNode*> SpriteItemCommands::targetsOf(ZTTreeNode& node)
{
    // The selection holds sprites, not nodes, so the clicked row is matched by its sprite pointer.
    const bool inSelection = std::find(gMultiSelectedSprites.begin(), gMultiSelectedSprites.end(),
                                       node.sprite()) != gMultiSelectedSprites.end();
    if (!inSelection)
        return {&node};
    std::vector<ZTTreeNode*> nodes;
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        // A selected sprite without a tree item is skipped, so toggle can dereference every entry.
        if (ZTTreeNode* selected = sprite->mItem())
            nodes.push_back(selected);
    }
    return nodes;
}

bool SpriteItemCommands::flagOf(const ZTTreeNode& node, Flag flag)
{
    return flag == Flag::OnOff ? node.onOff() : node.locked();
}

void SpriteItemCommands::setFlag(ZTTreeNode& node, Flag flag, bool value)
{
    // The lock is written to the sprite when the node has one, otherwise to the node; flagOf reads
    // it through the node in both cases.
    if (flag == Flag::OnOff)
        node.SetOnOff(value);
    else if (ZTSprite* sprite = node.sprite())
        sprite->SetLocked(value);
    else
        node.SetLocked(value);
}

QString SpriteItemCommands::actionName(const std::vector<ZTTreeNode*>& changed, Flag flag, bool value)
{
    if (flag == Flag::OnOff) {
        const QString word = value ? spriteItemCommandsText("On") : spriteItemCommandsText("Off");
        // The list must not be empty, since front() is read. Both values go into one arg call, so
        // a name containing "%2" is not substituted again. Switching off one row named Cube gives
        // "Set Sprite Cube Off".
        if (changed.size() == 1)
            return spriteItemCommandsText("Set Sprite %1 %2").arg(changed.front()->name(), word);
        return spriteItemCommandsText("Set Sprites %1").arg(word);
    }
    const QString word = value ? spriteItemCommandsText("Lock") : spriteItemCommandsText("Unlock");
    if (changed.size() == 1)
        return spriteItemCommandsText("%1 Sprite %2").arg(word, changed.front()->name());
    return spriteItemCommandsText("%1 Sprites").arg(word);
}

bool SpriteItemCommands::SetSpriteName(ZTTreeNode* node, const QString& name)
{
    // An unchanged name leaves before anything is registered, so it adds no empty undo step.
    if (!node || node->IsRoot() || name == node->name())
        return false;
    if (gUndoObj)
        gUndoObj->RegisterUndoItemActionName(*node, spriteItemCommandsText("Set Sprite Name %1").arg(name));
    node->SetName(name);
    SpriteTreeViews& views = SpriteTreeViews::current();
    views.SetCurveWindowTitle(spriteItemCommandsText("Bezier") + " - " + name);
    views.SetSpriteNameInInspector(name);
    views.ReloadOutline();
    return true;
}
