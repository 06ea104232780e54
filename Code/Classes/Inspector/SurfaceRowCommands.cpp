/*
 * Carries out the surface table's edits on the faces of the selected sprites' objects. Each
 * command does nothing during an export or when the selected sprite has no object. Most then open
 * a PaneCommandBracket over the sprites, count what they write and close it with the action's
 * names; ApplyMediaFile instead hands the whole edit to StageSelectionCommands. Flags and colours
 * go to the sprites targets() gathers, texture edits to gMultiSelectedSprites.
 */
#include "Inspector/SurfaceRowCommands.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Inspector/PaneCommandBracket.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageSelectionCommands.h"

#include <QCoreApplication>

namespace Tag = InspectorTag;

namespace {

// The functions here belong to no QObject and have no tr(), so the translation context is named by
// hand.
QString surfaceRowCommandsText(const char* text)
{
    return QCoreApplication::translate("SurfaceRowCommands", text);
}

std::vector<ZTSprite*> targets()
{
    return gSpritesObj ? gSpritesObj->GetMultiSelectionSpritesWithUniqueSprite() : std::vector<ZTSprite*>{};
}

// Null for a missing sprite, one without an object, a locked one or one without faces; the loops
// below skip it on null.
ZTGLObject* editableObject(ZTSprite* sprite)
{
    ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
    return object && !sprite->GetLocked() && object->totSurfaces() > 0 ? object : nullptr;
}

// The lock is not considered here: a locked selected sprite still lets a command run on the other
// targets, and still supplies the flag that ChooseMapOn reverses.
ZTGLObject* rowSelectedObject()
{
    return gSpritesSelectedSprite ? gSpritesSelectedSprite->gCastOfSprite() : nullptr;
}

} // namespace

bool SurfaceRowCommands::ChooseMapOn(int face, bool shift)
{
    const ZTGLObject* selected = rowSelectedObject();
    if (gIsExporting || !selected || face < 0 || face >= selected->totSurfaces())
        return false;
    // Worked out once, from the selected object, so that a mixed selection ends up uniform: if its
    // face is off and another sprite's is on, both end on.
    const bool on = !selected->GetMapOnFromFace(face);
    const std::vector<ZTSprite*> sprites = targets();
    PaneCommandBracket bracket(Tag::kAllFaces, sprites);
    for (ZTSprite* sprite : sprites) {
        ZTGLObject* object = editableObject(sprite);
        if (!object)
            continue;
        if (shift) {
            for (int f = 0; f < object->totSurfaces(); ++f) {
                object->SetMapOnToFace(on, f);
                bracket.count();
            }
        } else if (face < object->totSurfaces()) {
            // The face was checked against the selected object only; a target with fewer faces is
            // passed over and not counted.
            object->SetMapOnToFace(on, face);
            bracket.count();
        }
    }
    const QString state = on ? surfaceRowCommandsText("On") : surfaceRowCommandsText("Off");
    bracket.close(surfaceRowCommandsText("Set Surface %1").arg(state), surfaceRowCommandsText("Set Surfaces %1").arg(state));
    return on;
}

void SurfaceRowCommands::ChooseColorFace(int face, const RGBAColor& color, const std::vector<int>& rows,
                                         bool shift)
{
    if (gIsExporting || !rowSelectedObject())
        return;
    const std::vector<ZTSprite*> sprites = targets();
    PaneCommandBracket bracket(Tag::kAllFaces, sprites);
    for (ZTSprite* sprite : sprites) {
        ZTGLObject* object = editableObject(sprite);
        if (!object)
            continue;
        std::vector<int> faces;
        if (shift) {
            for (int f = 0; f < object->totSurfaces(); ++f)
                faces.push_back(f);
        } else {
            // The selected rows replace the clicked face rather than add to it: with rows 1 and 2
            // selected, a colour chosen on face 4 goes to 1 and 2.
            faces = rows.empty() ? std::vector<int>{face} : rows;
        }
        for (int f : faces) {
            // Rows are numbered by the selected object's faces. On a target with four faces, rows
            // 0 and 5 colour only face 0.
            if (f < 0 || f >= object->totSurfaces())
                continue;
            object->SetColorToFace(color, f);
            bracket.count();
        }
    }
    bracket.close(surfaceRowCommandsText("Set Surface Color"), surfaceRowCommandsText("Set Surfaces Color"));
}

void SurfaceRowCommands::ApplyTextureSlot(const Dict& textureDict, int face, int unit,
                                          const QString& actionName)
{
    if (gIsExporting || !rowSelectedObject())
        return;
    PaneCommandBracket bracket(Tag::kAllFaces, gMultiSelectedSprites);
    // Counted once however many faces were written, hence the same name for singular and plural.
    if (StageSelectionCommands::SetTexDictFaceIndexTexIndex(textureDict, face, unit, false))
        bracket.count();
    bracket.close(actionName, actionName);
}

void SurfaceRowCommands::ApplyMediaFile(const QString& storedPath, int face, int unit)
{
    if (gIsExporting || !rowSelectedObject())
        return;
    StageSelectionCommands::SetTexPathFaceIndexTexIndex(storedPath, face, unit, false);
}

void SurfaceRowCommands::DeleteTexture(int face, int unit, const std::vector<int>& rows)
{
    if (gIsExporting || !rowSelectedObject())
        return;
    const std::vector<int> faces = rows.empty() ? std::vector<int>{face} : rows;
    PaneCommandBracket bracket(Tag::kAllFaces, gMultiSelectedSprites);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTGLObject* object = editableObject(sprite);
        if (!object)
            continue;
        for (int f : faces) {
            // A slot naming a file that is missing shows nothing, and is emptied all the same.
            const TextureSlot* slot = object->slot(f, unit);
            // Faces that cannot be mapped or hold no texture are not counted, so the action's name
            // reflects only the slots really emptied.
            if (!object->CanMapFace(f) || !slot || slot->path.isEmpty())
                continue;
            object->SetTexPathFaceIndexTexIndex(QString(), f, unit);
            bracket.count();
        }
    }
    bracket.close(surfaceRowCommandsText("Delete Texture"), surfaceRowCommandsText("Delete Textures"));
}
