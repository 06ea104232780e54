/*
 * Applies texture and colour changes to faces of the selected sprites, and size and clear-colour
 * changes to the stage views and window. A face command first looks at the selected sprite's
 * object, then walks a list of sprites, passing each one through editableObjectOf and CanMapFace
 * before its object is changed. Setting a colour or a media file memorizes the old face values
 * before that walk and registers the undo step after it; the other face commands touch the objects
 * without undo. The stage commands go straight to the globals holding the views and return quietly
 * when the one they need is absent.
 */
#include "Stage/StageSelectionCommands.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageUtilities.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"

#include <QCoreApplication>
#include <QMainWindow>

#include <algorithm>

namespace {

// Both undo steps pass this same key list when memorizing and when registering, so the two calls
// name the same values.
const QStringList& surfacesKeys()
{
    static const QStringList keys{QStringLiteral("mSurfacesArray")};
    return keys;
}

// Ignores the lock, unlike editableObjectOf: a command may start from a locked selected sprite,
// and its loop then skips that sprite while still changing the unlocked ones.
ZTGLObject* objectOf(const ZTSprite* sprite)
{
    return sprite ? sprite->gCastOfSprite() : nullptr;
}

// The selected sprite's object when it can map the face; the commands start from it.
ZTGLObject* selectedObjectMapping(int face)
{
    ZTGLObject* object = objectOf(gSpritesSelectedSprite);
    return object && object->CanMapFace(face) ? object : nullptr;
}

// The rows belong to the selected sprite alone but are applied to other sprites too, so callers
// must test each row with CanMapFace on the object at hand. Sorting makes the faces change in
// ascending order.
QList<int> selectedSurfaceRows()
{
    QList<int> rows = ObjectServices::current().selectedSurfaceRowsOf(gSpritesSelectedSprite);
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString stageSelectionCommandsText(const char* text)
{
    return QCoreApplication::translate("StageSelectionCommands", text);
}

// A movie that could not be loaded leaves its unit empty over an image below: the unit then shows the
// image inset, so the face still shows that something is meant to play there.
void applyMovieRule(ZTGLObject& object, int face, int unit)
{
    // The test for unit 0 comes first because the last condition reads unit - 1. For unit 1, the
    // rule applies only when unit 1 has no texture and unit 0 has one.
    if (unit <= 0 || object.GetTexObjOfFaceOfTexture(face, unit) ||
        !object.GetTexObjOfFaceOfTexture(face, unit - 1))
        return;
    object.SetTexFillModeFaceIndexTexIndex(1, face, unit);
    // The inset leaves a margin of 0.05 on each side: 0.05 + 0.9 ends at 0.95.
    object.SetTexRectFaceIndexTexIndex(QRectF(0.05, 0.05, 0.9, 0.9), face, unit);
}

} // namespace

ZTGLObject* StageSelectionCommands::editableObjectOf(const ZTSprite* sprite)
{
    return sprite && !sprite->GetLocked() ? sprite->gCastOfSprite() : nullptr;
}

bool StageSelectionCommands::SetTexDictFaceIndexTexIndex(const Dict& textureDict, int face, int unit,
                                                         bool shiftKeyDown)
{
    // The selected sprite decides for all: if its object cannot map the face, nothing changes,
    // even where other selected sprites could take it.
    if (!selectedObjectMapping(face))
        return false;
    const QList<int> rows = selectedSurfaceRows();
    bool taken = false;
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        ZTGLObject* object = editableObjectOf(sprite);
        // The face is tested before Shift or the rows are considered, so an object that cannot map
        // it is skipped whole, including faces it could map.
        if (!object || !object->CanMapFace(face))
            continue;
        // Shift outranks the table rows. The |= below does not short-circuit, so every face is
        // still set after one has been taken.
        if (shiftKeyDown) {
            for (int f = 0; f < object->totSurfaces(); ++f)
                if (object->CanMapFace(f))
                    taken |= object->SetTexDictFaceIndexTexIndex(textureDict, f, unit);
        } else if (!rows.isEmpty()) {
            // Here the rows replace the face: with rows 2 and 4 and face 0, faces 2 and 4 change
            // and 0 does not. SetTexPathFaceIndexTexIndex differs, as it always includes the face.
            for (int f : rows)
                if (object->CanMapFace(f))
                    taken |= object->SetTexDictFaceIndexTexIndex(textureDict, f, unit);
        } else {
            taken |= object->SetTexDictFaceIndexTexIndex(textureDict, face, unit);
        }
    }
    return taken;
}

void StageSelectionCommands::SetTexRectFaceIndexTexIndex(const QRectF& rect, int face, int unit)
{
    // Only the object's existence is required, not that it maps the face, so other selected
    // sprites can take the rectangle when the selected one cannot. Table rows play no part.
    if (!objectOf(gSpritesSelectedSprite))
        return;
    for (ZTSprite* sprite : gMultiSelectedSprites)
        if (ZTGLObject* object = editableObjectOf(sprite); object && object->CanMapFace(face))
            object->SetTexRectFaceIndexTexIndex(rect, face, unit);
}

void StageSelectionCommands::SetTexFillModeFaceIndexTexIndex(int mode, int face, int unit)
{
    if (!objectOf(gSpritesSelectedSprite))
        return;
    for (ZTSprite* sprite : gMultiSelectedSprites)
        if (ZTGLObject* object = editableObjectOf(sprite); object && object->CanMapFace(face))
            object->SetTexFillModeFaceIndexTexIndex(mode, face, unit);
}

void StageSelectionCommands::SetColorToFace(const RGBAColor& color, int face, bool shiftKeyDown)
{
    if (!objectOf(gSpritesSelectedSprite) || !gSpritesObj)
        return;
    // One list serves both the undo calls and the loop, so every sprite changed below has had its
    // old values memorized. Locked sprites may be in it; they are memorized but not coloured.
    const std::vector<ZTSprite*> sprites = gSpritesObj->GetMultiSelectionSpritesWithUniqueSprite();
    // Colours live in the objects' faces, which a sprite snapshot does not hold.
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithCastsKeys(sprites, surfacesKeys());
    for (ZTSprite* sprite : sprites) {
        ZTGLObject* object = editableObjectOf(sprite);
        if (!object || !object->CanMapFace(face))
            continue;
        // Even with Shift, an object is reached only if it maps the given face.
        if (shiftKeyDown)
            object->SetColorToAllFaces(color);
        else
            object->SetColorToFace(color, face);
    }
    // Registering comes after the loop, when the faces hold their new colours, and happens even if
    // every sprite was skipped.
    if (gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(stageSelectionCommandsText("Set Color"), surfacesKeys());
}

void StageSelectionCommands::SetTexPathFaceIndexTexIndex(const QString& path, int face, int unit,
                                                         bool shiftKeyDown)
{
    if (!selectedObjectMapping(face))
        return;
    const QList<int> rows = selectedSurfaceRows();
    // The movie test needs the absolute path, while the faces receive the path as it was passed
    // in.
    const bool movie =
        ObjectServices::current().isFileMovie(ObjectServices::current().GetAbsolutePathName(path));
    // A copy, so the sprites memorized and the sprites changed stay the same even if the global
    // selection changes meanwhile.
    const std::vector<ZTSprite*> sprites = gMultiSelectedSprites;
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithCastsKeys(sprites, surfacesKeys());
    // The path must be set first: applyMovieRule looks at whether the unit holds a texture
    // afterwards.
    auto putOn = [&](ZTGLObject& object, int f) {
        object.SetTexPathFaceIndexTexIndex(path, f, unit);
        if (movie)
            applyMovieRule(object, f, unit);
    };
    for (ZTSprite* sprite : sprites) {
        ZTGLObject* object = editableObjectOf(sprite);
        if (!object || !object->CanMapFace(face))
            continue;
        if (shiftKeyDown) {
            for (int f = 0; f < object->totSurfaces(); ++f)
                if (object->CanMapFace(f))
                    putOn(*object, f);
            continue;
        }
        // The face goes first and is left out of the row loop, so it is not loaded twice: face 2
        // with rows 1, 2 and 4 sets 2, 1, 4.
        putOn(*object, face);
        for (int f : rows)
            if (f != face && object->CanMapFace(f))
                putOn(*object, f);
    }
    if (gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(stageSelectionCommandsText("Set Texture"), surfacesKeys());
}

void StageSelectionCommands::SetRenderViewSize(const QSizeF& size)
{
    // Stored before the checks, so the document keeps the size even when no view is resized.
    gCurrDocStageSize = size;
    if (g4Views || !glView)
        return;
    // The size is in device pixels but a widget is resized in logical ones: a width of 1280 at
    // ratio 2 gives 640.
    const qreal ratio = glView->devicePixelRatioF();
    glView->resize(qRound(size.width() / ratio), qRound(size.height() / ratio));
    if (QWidget* parent = glView->parentWidget())
        parent->update();
}

void StageSelectionCommands::SetStageWindowSize(const QSizeF& size)
{
    if (!glManager || !glManager->mainView())
        return;
    auto* window = qobject_cast<QMainWindow*>(glManager->mainView()->window());
    if (!window)
        return;
    // The tool bar takes its height from the window, so it is added back: 720 with a bar of 40
    // gives a window height of 760.
    const double toolbar = StageUtilities::ToolbarHeight(window);
    // A resize keeps the window's top-left corner where it is.
    window->resize(qRound(size.width()), qRound(size.height() + toolbar));
}

void StageSelectionCommands::SetBackgroundColor(const RGBAColor& color)
{
    if (g4Views) {
        for (ZTGLView* view : gGLViews)
            if (view)
                view->SetBackColor(color.r, color.g, color.b, color.a);
        return;
    }
    if (glView)
        glView->SetBackColor(color.r, color.g, color.b, color.a);
}

// The caller provides room for four floats; the values are narrowed from qreal.
void StageSelectionCommands::Set4FloatArrayToRect(float* values, const QRectF& rect)
{
    values[0] = float(rect.x());
    values[1] = float(rect.y());
    values[2] = float(rect.width());
    values[3] = float(rect.height());
}
