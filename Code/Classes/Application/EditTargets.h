#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// What Copy, Cut, Paste and Delete can act on: the surfaces selected in the inspector's surfaces table and
// the sprites selected in the timeline. Each answer says what exists; a part of the program that is not
// there answers "nothing selected" or "cannot", and the routing then leaves it alone.
class EditTargets
{
public:
    enum class SurfaceEdit
    {
        Copy,
        Cut,
        Paste,
        Delete
    };

    virtual ~EditTargets() = default;

    // The kind of the timeline's selected sprite (gSpritesSelectedSprite); none without a selection.
    virtual std::optional<int> selectedSpriteKind() const;
    // The selected sprite's scene object can put surfaces on the pasteboard.
    virtual bool objectCopiesSurfaces() const;
    // The rows selected in the inspector's surfaces table.
    virtual int selectedSurfaceCount() const;
    // On the selected 3DS model (ModelSurfaceCommands).
    virtual void editSurfaces(SurfaceEdit edit);

    // The folder pasted media go into: the open document's.
    void setDocumentFolderProvider(std::function<QString()> provider)
    {
        mDocumentFolder = std::move(provider);
    }

    // Whether the timeline can put sprites on the pasteboard and take them back (it can while the program
    // has a document tree); Cut, Copy and Paste of sprites are disabled otherwise.
    virtual bool hasSpriteClipboard() const;
    // The selected sprites (without those inside another selected one) on the system clipboard under
    // "ZTSpritePboardType"; false during an export or without a selected sprite.
    virtual bool CopySprite();
    // The first type the pasteboard offers, and its sprite data when it holds "ZTSpritePboardType".
    virtual QString firstPasteboardType() const;
    virtual std::optional<QByteArray> spritePasteboardData() const;
    // Pastes the archive at the current frame; an archive that cannot be pasted, or media that could not
    // be brought along, are shown in an alert.
    virtual void PasteSprite(const QByteArray& archive);

    // The timeline deletes its selected items (gSpritesObj).
    virtual void DeleteSelectedItems();

private:
    std::function<QString()> mDocumentFolder;
};
