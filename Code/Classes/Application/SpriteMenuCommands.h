#pragma once

#include "Animation/SpriteCommands.h"
#include "Application/CommandTarget.h"

#include <QString>
#include <Qt>

#include <functional>
#include <vector>

class QWidget;
class ZTSprite;
class ZTSprites;

// The menu commands that act on the timeline's sprites: importing a sprite file; grouping, ungrouping,
// duplicating once or many times, locking and unlocking, editing; going to the selected sprite's start or
// end; linking and unlinking its position; copying and pasting frame values and sprite values; inverting
// animations; the key-frame items that take the current value or the previous or next key's. The application
// controller hands these tags to it; the dialogs are its own.
class SpriteMenuCommands : public CommandTarget
{
public:
    SpriteMenuCommands(ZTSprites& tree, std::function<QString()> documentFolder, QWidget* dialogParent);

    static bool handlesTag(int tag);
    // The items of a key-frame parameter submenu for the selected sprite: the indexes of the parameters it
    // animates, in order, with kSeparator after each that closes a group of the parameter table.
    static constexpr int kSeparator = -1;
    static std::vector<int> KeyFrameParameterItems();
    // What the key-frame item at the current frame does, by the modifiers held.
    enum class KeyFrameAtCurrentFrame
    {
        Set,
        Delete,
        DeleteAll
    };
    static KeyFrameAtCurrentFrame KeyFrameAtCurrentFrameOf(Qt::KeyboardModifiers held);
    // Every selected sprite keys, or loses the keys of, each axis it animates.
    void keyFrameAtCurrentFrame(KeyFrameAtCurrentFrame action);

    bool respondsToCommand(int tag) const override { return handlesTag(tag); }
    MenuItemValidation validateCommand(int tag) const override;
    void performCommand(int tag) override;

    // Pastes the sprite file at the current frame (at the pending drop position, when one is set); the
    // reason it could not, naming the file, in an alert. False when nothing was pasted.
    static bool ImportSpriteFile(ZTSprites& tree, const QString& path, const QString& documentFolder);

    // Opens the editor of a text sprite (2D text, counter, 3D text); false for other kinds.
    void setTextEditorOpener(std::function<bool(ZTSprite*)> opener) { mOpenTextEditor = std::move(opener); }
    // The Edit item's title for the selection: the editor it opens, or the sprite's name.
    static QString EditItemTitle(const ZTSprite* selected);

private:
    void performKeyFrameItem(int tag);
    void duplicateMultiple();
    void pasteSpriteValues();
    void editSprite();
    // The current frame goes to the selected sprite's first or last frame.
    void goToSelectedSprite(bool end);
    // Links the selected sprites' positions to a sprite chosen from a menu of the tree, or unlinks them.
    void linkPosition(bool link);
    // The surfaces selected in the inspector move out of the selected 3DS model into a new one.
    void ChooseSurfaceToSprite();

    ZTSprites& mTree;
    SpriteCommands mCommands;
    std::function<QString()> mDocumentFolder;
    QWidget* mDialogParent;
    std::function<bool(ZTSprite*)> mOpenTextEditor;
};
