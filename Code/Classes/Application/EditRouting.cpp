/*
 * Decides whether an edit command acts on surfaces or on whole sprites, then hands the work to
 * EditTargets. It keeps no state: each command asks the targets afresh about the selection and the
 * pasteboard.
 */
#include "Application/EditRouting.h"

#include "Application/EditTargets.h"
#include "Objects/CastKind.h"

bool EditRouting::hasSelectedSprite() const
{
    return mTargets.selectedSpriteKind().has_value();
}

bool EditRouting::is3DSModelSelected() const
{
    // Without a selection the optional is empty and compares unequal to the kind, so the answer is
    // false.
    return mTargets.selectedSpriteKind() == kCastKind3DSModel;
}

bool EditRouting::surfacesOfSelectedObject() const
{
    return mTargets.objectCopiesSurfaces() && mTargets.selectedSurfaceCount() > 0;
}

bool EditRouting::surfacesOfSelected3DSModel() const
{
    return is3DSModelSelected() && mTargets.selectedSurfaceCount() > 0;
}

bool EditRouting::hasSpriteClipboard() const
{
    return mTargets.hasSpriteClipboard();
}

void EditRouting::copy()
{
    if (!hasSelectedSprite())
        return;
    if (surfacesOfSelectedObject())
        mTargets.editSurfaces(EditTargets::SurfaceEdit::Copy);
    else
        mTargets.CopySprite();
}

void EditRouting::cut()
{
    if (!hasSelectedSprite())
        return;
    // Narrower than the test in copy: an object that only copies surfaces is cut as a whole
    // sprite.
    if (surfacesOfSelected3DSModel()) {
        mTargets.editSurfaces(EditTargets::SurfaceEdit::Cut);
        return;
    }
    if (mTargets.CopySprite())
        mTargets.DeleteSelectedItems();
}

void EditRouting::paste()
{
    // Surfaces must be the first type offered; otherwise sprite data is looked for, which needs no
    // selected sprite.
    if (mTargets.firstPasteboardType() == QLatin1String(kSurfacePboardType) && is3DSModelSelected()) {
        mTargets.editSurfaces(EditTargets::SurfaceEdit::Paste);
        return;
    }
    if (const std::optional<QByteArray> archive = mTargets.spritePasteboardData())
        mTargets.PasteSprite(*archive);
}

void EditRouting::del()
{
    if (!hasSelectedSprite())
        return;
    if (surfacesOfSelected3DSModel())
        mTargets.editSurfaces(EditTargets::SurfaceEdit::Delete);
    else
        mTargets.DeleteSelectedItems();
}
