#pragma once

#include <QByteArray>
#include <QString>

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
    virtual bool objectCopiesSurfaces() const { return false; }
    virtual int selectedSurfaceCount() const { return 0; }
    virtual void editSurfaces(SurfaceEdit /*edit*/) {}

    // Whether the timeline can put sprites on the pasteboard and take them back; until it can, Cut, Copy
    // and Paste of sprites are disabled rather than doing nothing.
    virtual bool hasSpriteClipboard() const { return false; }
    // The timeline's sprite pasteboard commands; false when the sprites cannot be put on the pasteboard.
    virtual bool CopySprite() { return false; }
    // The first type the pasteboard offers, and its sprite data when it holds "ZTSpritePboardType".
    virtual QString firstPasteboardType() const { return QString(); }
    virtual std::optional<QByteArray> spritePasteboardData() const { return std::nullopt; }
    virtual void PasteSprite(const QByteArray& /*archive*/) {}

    // The timeline deletes its selected items (gSpritesObj).
    virtual void DeleteSelectedItems();
};
