/*
 * Empties the selected image or movie from faces of the selected sprites and tells the Delete
 * command whether it was used up. The selected sprite decides which kind of media and which faces
 * are meant, and those faces are then emptied on every sprite of the multiple selection. The old
 * values are memorized before the change and the undo step registered after it, and finally the
 * face is deselected.
 */
#include "Animation/FaceMediaDeletion.h"

#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Objects/ObjectServices.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The faces to empty: the inspector's selected surface rows in ascending order, else the selected face.
QList<int> facesToEmpty(const ZTSprite& selected, int face)
{
    QList<int> rows = ObjectServices::current().selectedSurfaceRowsOf(&selected);
    std::sort(rows.begin(), rows.end());
    return rows.isEmpty() ? QList<int>{face} : rows;
}

void emptyFaces(const QList<int>& faces, int unit)
{
    const QStringList keys{QStringLiteral("mSurfacesArray")};
    // A copy, so that the sprites memorized and the sprites changed are the same even if the
    // global selection changes meanwhile.
    const std::vector<ZTSprite*> sprites = gMultiSelectedSprites;
    // This has to run before the loop, while the surfaces still hold their textures; the same keys
    // are used again to register the step.
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithCastsKeys(sprites, keys);
    for (ZTSprite* sprite : sprites) {
        ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
        if (!object)
            continue;
        // Sprites in the selection may have different objects, so a face that one of them cannot
        // map is skipped for that object only. The empty path is what clears the unit.
        for (int f : faces)
            if (object->CanMapFace(f))
                object->SetTexPathFaceIndexTexIndex(QString(), f, unit);
    }
    if (gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(
            QCoreApplication::translate("StageSelectionCommands", "Set Texture"), keys);
}

} // namespace

bool FaceMediaDeletion::DeleteSelectedFaceMedia(ZTSprite& selected)
{
    ZTGLObject* object = selected.gCastOfSprite();
    if (!object)
        return false;
    // -1 stands for no selected face. When both an image and a movie face are selected, the image
    // is the one emptied.
    const int imageFace = object->ImageFaceSelected();
    const int movieFace = object->MovieFaceSelected();
    if (imageFace == -1 && movieFace == -1)
        return false;
    // True although nothing changes: the command counts as handled, so it does not go on to delete
    // something else.
    if (selected.GetLocked())
        return true;
    const bool image = imageFace != -1;
    const int face = image ? imageFace : movieFace;
    emptyFaces(facesToEmpty(selected, face), image ? TextureSlot::kImageUnit : TextureSlot::kMovieUnit);
    // The face shows nothing to select any more, so the next Delete deletes the sprite.
    if (image) {
        object->SelectImageFace(-1);
        InspectorHooks::current().SelectImageField(-1);
    } else {
        object->SelectMovieFace(-1);
        InspectorHooks::current().EndEditing();
    }
    return true;
}
