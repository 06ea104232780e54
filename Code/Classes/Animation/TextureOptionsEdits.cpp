/*
 * Applies texture and surface edits to the chosen faces of the selected sprites. Most edits go
 * through bracketed(), which collects the targets, opens an undo bracket, runs the edit on each
 * face and commits under the action's name. SetValueToSprite and SetMediaFileToCast walk the same
 * targets directly and open no bracket. Every edit returns a count, and 0 means that nothing was
 * applied.
 */
#include "Animation/TextureOptionsEdits.h"

#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/SpriteSelection.h"
#include "Animation/TextureOptionsArithmetic.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLObject.h"

#include <QCoreApplication>

namespace Tag = InspectorTag;

namespace {

QString textureOptionsEditsText(const char* text)
{
    return QCoreApplication::translate("TextureOptionsEdits", text);
}

// One named edit over the chosen faces of every target; `edit` answers whether it changed the face.
template <typename Edit>
int bracketed(const TextureOptionsEdits::Choice& choice, const QString& name, Edit edit)
{
    const std::vector<ZTSprite*> sprites = TextureOptionsEdits::targets();
    // During an export, or with no usable target, the edit ends before a bracket is opened.
    if (gIsExporting || sprites.empty())
        return 0;
    // Opened before the first face is edited and committed after the last, so one bracket spans
    // all targets.
    OVUndoBracket bracket(gUndoObj, sprites, Tag::kAllFaces);
    int changed = 0;
    for (ZTSprite* sprite : sprites) {
        // The dereference relies on targets() having dropped sprites without an object.
        ZTGLObject& object = *sprite->gCastOfSprite();
        for (int face : TextureOptionsEdits::facesOf(object, choice))
            changed += edit(object, face) ? 1 : 0;
    }
    // An empty name tells the bracket that no face accepted the edit.
    bracket.commit(changed > 0 ? name : QString());
    return changed;
}

// The number of texture units is asked of each object, so one choice can fit some targets and not
// others.
bool unitInRange(const ZTGLObject& object, int unit)
{
    return unit >= 0 && unit < object.maxTextureUnits();
}

} // namespace

// Reads the selection afresh at each call and keepsunlocked sprites whose object has at least one
// surface. Callers count on this filter when they dereference gCastOfSprite() unchecked.
std::vector<ZTSprite*> TextureOptionsEdits::targets()
{
    std::vector<ZTSprite*> sprites;
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        const ZTGLObject* object = sprite->gCastOfSprite();
        if (!sprite->GetLocked() && object && object->totSurfaces() > 0)
            sprites.push_back(sprite);
    }
    return sprites;
}

// With allFaces set the rows are ignored. Otherwise rows the object lacks are dropped, since
// targets can differ in surface count: rows 0 and 5 on an object with two surfaces give only face
// 0. Row order and repeated rows are kept.
std::vector<int> TextureOptionsEdits::facesOf(const ZTGLObject& object, const Choice& choice)
{
    std::vector<int> faces;
    if (choice.allFaces) {
        for (int face = 0; face < object.totSurfaces(); ++face)
            faces.push_back(face);
        return faces;
    }
    for (int face : choice.rows) {
        if (face >= 0 && face < object.totSurfaces())
            faces.push_back(face);
    }
    return faces;
}

// The value is stored as given, without the percent conversion that SetValueToSprite does, so
// callers pass the kept value: 0.5 for 50 percent.
int TextureOptionsEdits::SetTextureParameter(int tag, float value, const Choice& choice,
                                             const QString& actionName)
{
    return bracketed(choice, actionName, [&](ZTGLObject& object, int face) {
        if (!unitInRange(object, choice.unit))
            return false;
        object.SetTextureParameterOfFaceOfTextureToValue(tag, face, choice.unit, value);
        return true;
    });
}

// Surface parameters belong to the face itself, so the choice's unit plays no part.
int TextureOptionsEdits::SetSurfaceParameter(int tag, float value, const Choice& choice,
                                             const QString& actionName)
{
    return bracketed(choice, actionName, [&](ZTGLObject& object, int face) {
        object.SetSurfaceParameterOfFaceToValue(tag, face, value);
        return true;
    });
}

int TextureOptionsEdits::SetColor(const RGBAColor& color, const Choice& choice)
{
    return bracketed(choice, textureOptionsEditsText("Change Surface Color"), [&](ZTGLObject& object, int face) {
        object.SetColorToFace(color, face);
        return true;
    });
}

int TextureOptionsEdits::SetBlendColor(const RGBAColor& color, const Choice& choice)
{
    return bracketed(choice, textureOptionsEditsText("Change Blend Color"), [&](ZTGLObject& object, int face) {
        object.SetBlendColorToFace(color, face);
        return true;
    });
}

int TextureOptionsEdits::SetFillMode(int mode, const Choice& choice)
{
    return bracketed(choice, textureOptionsEditsText("Change Texture Fill"), [&](ZTGLObject& object, int face) {
        const int unit = choice.unit;
        if (!unitInRange(object, unit))
            return false;
        const QRectF current = object.GetMapRectOfFaceOfTexture(face, unit);
        // Mode 0 yields the full rectangle; any other mode returns `current`, and the setter below
        // is then skipped.
        const QRectF rect = TextureOptionsArithmetic::rectangleForFill(mode, current);
        if (rect != current)
            object.SetTexRectFaceIndexTexIndex(rect, face, unit);
        object.SetTextureParameterOfFaceOfTextureToValue(Tag::kTexFillMode, face, unit, float(mode));
        // Comes last, when the rectangle and the fill mode are both stored.
        object.SetTexUVOfFace(unit, face);
        return true;
    });
}

// Runs outside bracketed(), so it opens no undo step and does not look at gIsExporting. The tag
// decides which setter is used and whether `shown` or `text` supplies the value.
int TextureOptionsEdits::SetValueToSprite(int tag, float shown, const QString& text, const Choice& choice)
{
    int changed = 0;
    for (ZTSprite* sprite : targets()) {
        ZTGLObject& object = *sprite->gCastOfSprite();
        for (int face : facesOf(object, choice)) {
            // Tested before the unit, because surface values need no texture unit. It relies on
            // the tag order from kSpecular to kEmission.
            if (tag >= Tag::kSpecular && tag <= Tag::kEmission) {
                object.SetSurfaceParameterOfFaceToValue(tag, face, shown);
            } else if (!unitInRange(object, choice.unit)) {
                continue;
            } else if (tag == Tag::kTexOpacity || (tag >= Tag::kTexMapX && tag <= Tag::kTexMapHeight) ||
                       tag == Tag::kMovieStart || tag == Tag::kTexAngle) {
                // Controls show percent where faces keep fractions: an opacity of 75 is stored as
                // 0.75, while angle and movie start go in unchanged.
                object.SetTextureParameterOfFaceOfTextureToValue(
                    tag, face, choice.unit, TextureOptionsArithmetic::keptValue(tag, shown));
            } else if (tag == kHRMoviePath) {
                object.SetHRMoviePathNameToFaceToTexture(text, face, choice.unit);
            } else {
                continue;
            }
            // Counts faces, not sprites: two sprites with three chosen faces each give 6. Skipped
            // units and unknown tags do not count.
            ++changed;
        }
    }
    return changed;
}

int TextureOptionsEdits::SetMediaFileToCast(const QString& storedPath, int face, int unit)
{
    int changed = 0;
    for (ZTSprite* sprite : targets()) {
        ZTGLObject& object = *sprite->gCastOfSprite();
        // The face comes from the caller, so it is checked against each target, which may have
        // fewer faces or be unable to map this one.
        if (face < 0 || face >= object.totSurfaces() || !unitInRange(object, unit) ||
            !object.CanMapFace(face))
            continue;
        object.SetTextureParameterOfFaceOfTextureToValue(Tag::kTexOn, face, unit, 1.0f);
        object.SetTexPathFaceIndexTexIndex(storedPath, face, unit);
        // One face per sprite is written, so this counts sprites.
        ++changed;
    }
    return changed;
}

int TextureOptionsEdits::ApplyTextureSlot(const Dict& textureDict, int face, int unit,
                                          const QString& actionName)
{
    // Wraps the single face as a choice of one row, so that the edit gets the same bracket and
    // range check as the others.
    const Choice one{{face}, false, unit};
    return bracketed(one, actionName, [&](ZTGLObject& object, int f) {
        // The dictionary is not set on a face that cannot be mapped, and the face counts as
        // changed only if the setter answers true.
        return object.CanMapFace(f) && object.SetTexDictFaceIndexTexIndex(textureDict, f, unit);
    });
}
