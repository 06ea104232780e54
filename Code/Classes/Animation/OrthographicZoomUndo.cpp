/*
 * Notes the distance of orthographic cameras before an edit and, if it differs afterwards,
 * registers an undo step that sets it back. The constructor and registerChanges both read through
 * zoomsOf, so the two lists compare entry by entry. apply then works from tree indices, not sprite
 * pointers, and registers its own reversal, which gives redo.
 */
#include "Animation/OrthographicZoomUndo.h"

#include "Animation/InspectorHooks.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Objects/CastKind.h"
#include "Objects/ZTGLCamera.h"
#include "Platform/Undo/UndoManager.h"

namespace {

ZTGLCamera* orthographicCamera(const ZTSprite* sprite)
{
    // The kind is tested before the cast object is fetched, so null and non-camera sprites end
    // here.
    if (!sprite || sprite->mSpriteKind() != kCastKindCamera)
        return nullptr;
    auto* camera = dynamic_cast<ZTGLCamera*>(sprite->gCastOfSprite());
    return camera && camera->GetOrtho() ? camera : nullptr;
}

} // namespace

OrthographicZoomUndo::OrthographicZoomUndo(const std::vector<ZTSprite*>& sprites)
    : mSprites(sprites), mAtStart(zoomsOf(sprites))
{
}

std::vector<OrthographicZoomUndo::Zoom> OrthographicZoomUndo::zoomsOf(const std::vector<ZTSprite*>& sprites)
{
    std::vector<Zoom> zooms;
    if (!gSpritesObj)
        return zooms;
    for (const ZTSprite* sprite : sprites) {
        const ZTGLCamera* camera = orthographicCamera(sprite);
        const std::optional<HierarchicalIndex> index =
            camera ? gSpritesObj->HierarchicalIndexOfSprite(sprite) : std::nullopt;
        // A sprite without an index is left out, since apply could not find it again.
        if (index)
            zooms.push_back({*index, camera->CameraGetDistance()});
    }
    return zooms;
}

void OrthographicZoomUndo::registerChanges() const
{
    const std::vector<Zoom> now = zoomsOf(mSprites);
    if (!gUndoManager || now == mAtStart)
        return;
    // Both lists are captured by value, so the step does not depend on this object staying alive.
    gUndoManager->registerUndo([atStart = mAtStart, now] { apply(atStart, now); });
}

void OrthographicZoomUndo::apply(const std::vector<Zoom>& zooms, const std::vector<Zoom>& undoing)
{
    // The lists swap roles: undoing 2.0 back to 1.0 registers setting 2.0 again.
    if (gUndoManager)
        gUndoManager->registerUndo([zooms, undoing] { apply(undoing, zooms); });
    for (const Zoom& zoom : zooms) {
        ZTSprite* sprite = gSpritesObj ? gSpritesObj->SpriteOfHierarchicalIndex(zoom.sprite) : nullptr;
        // An index that no longer leads to an orthographic camera is skipped, and the other zooms
        // are still set.
        if (ZTGLCamera* camera = orthographicCamera(sprite))
            camera->CameraSetDistance(zoom.zoom);
    }
    // The selection shown may be put back before the zooms are: the field follows them.
    if (const ZTGLCamera* shown = orthographicCamera(gSpritesSelectedSprite))
        InspectorHooks::current().SetCameraDistanceField(shown->CameraGetDistance());
}
