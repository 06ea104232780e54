#pragma once

#include <QString>

#include <vector>

class ZTTreeNode;

// The outline's own edits of a row: its on/off check box, its lock and its name, each one undo step.
// A check-box or lock click on a row of the multi-selection switches every selected row; on any other row,
// that row alone. Rows already in the new state are left out, and a click that changes nothing records
// nothing.
class SpriteItemCommands
{
public:
    // The number of rows switched.
    static int SetSpriteOnOffFromCheckBox(ZTTreeNode* node);
    static int ToggleSpriteLock(ZTTreeNode* node);
    // Renames the row; the same name again records nothing. False when nothing changed.
    static bool SetSpriteName(ZTTreeNode* node, const QString& name);

private:
    enum class Flag
    {
        OnOff,
        Lock
    };

    static int toggle(ZTTreeNode* node, Flag flag);
    static std::vector<ZTTreeNode*> targetsOf(ZTTreeNode& node);
    static bool flagOf(const ZTTreeNode& node, Flag flag);
    static void setFlag(ZTTreeNode& node, Flag flag, bool value);
    static QString actionName(const std::vector<ZTTreeNode*>& changed, Flag flag, bool value);
};
