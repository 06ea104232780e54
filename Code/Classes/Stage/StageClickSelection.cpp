/*
 * Turns a click into a change of selection while editing, or into a clicked sprite for scripts
 * during interactive playback. HandleClick() picks first and then takes one of the two paths; pick
 * results are indexes into gPickSprites, so each path reads its sprites before clearing that list.
 * The editing path selects, then works on a face of whatever sprite is selected afterwards.
 * gPreviousSelectedSprite carries the earlier selection over to the second click of a double
 * click.
 */
#include "Stage/StageClickSelection.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageMouseServices.h"
#include "Stage/StageSpriteSelection.h"

#include <algorithm>

ZTSprite* gPreviousSelectedSprite = nullptr;

namespace {

bool keyHeld(char lower)
{
    // Both cases count: 'q' also matches 'Q' (113 - 97 + 65 = 81). The argument must be a
    // lower-case letter.
    return gPressedKey == static_cast<unsigned char>(lower) ||
           gPressedKey == static_cast<unsigned char>(lower - 'a' + 'A');
}

bool isMultiSelected(const ZTSprite* sprite)
{
    return std::find(gMultiSelectedSprites.begin(), gMultiSelectedSprites.end(), sprite) !=
           gMultiSelectedSprites.end();
}

// No selected sprite is the node or one of its ancestors.
bool noSelectedSpriteHolds(const ZTTreeNode* node)
{
    return std::none_of(
        gMultiSelectedSprites.begin(), gMultiSelectedSprites.end(),
        [node](const ZTSprite* s) { return s->mItem() && node->isDescendantOfNode(s->mItem()); });
}

} // namespace

void StageClickSelection::HandleClick(const Click& click)
{
    // Taken before this click changes the selection; later clicks of a series leave it, so the
    // second click still knows what was selected before the first.
    if (click.clickCount == 1)
        gPreviousSelectedSprite = gSpritesSelectedSprite;
    const bool interactive = gAllowInteractivity && gIsPlaying;
    std::vector<SelectionHit> hits;
    const int picked = mPicker.PickSprite(click.point, click.control && !interactive, &hits);
    if (interactive) {
        interactiveClick(picked < 0 ? std::vector<SelectionHit>() : hits);
        return;
    }
    editingClick(picked, click);
}

void StageClickSelection::select(ZTSprite* sprite, bool shift)
{
    if (gSpritesObj)
        StageSpriteSelection(*gSpritesObj).SelectSprite(sprite, shift);
}

void StageClickSelection::editingClick(int picked, const Click& click)
{
    ZTSprite* sprite = picked >= 0 ? gPickSprites[size_t(picked)] : nullptr;
    gPickSprites.clear();
    ZTTreeNode* node = sprite ? sprite->mItem() : nullptr;
    if (!node) {
        if (click.workingViewChanged)
            return;
        select(nullptr, false);
        gPreviousSelectedSprite = gSpritesSelectedSprite;
        return;
    }
    ZTSprite* target = sprite;
    // Option compares the picked sprite itself with the selection; otherwise the question is
    // whether the sprite or one of its ancestors is selected. With only a group selected, a plain
    // single click on a child keeps the selection, while an Option click selects the child.
    bool unselected = !isMultiSelected(sprite);
    if (!click.option) {
        target = node->ChildOfMaxParent(gRootNode)->sprite();
        unselected = noSelectedSpriteHolds(node);
    }
    if (!target)
        return;
    if (StageMouseServices::current().isDoubleClick())
        doubleClick(sprite, target, unselected, click.shift);
    else if (unselected || (click.shift && !keyHeld('q')))
        select(target, click.shift);
    if (gSpritesSelectedSprite)
        faceStep(click);
}

void StageClickSelection::doubleClick(ZTSprite* picked, ZTSprite* target, bool targetUnselected, bool shift)
{
    if (targetUnselected) {
        select(target, shift);
        return;
    }
    const int kind = target->mSpriteKind();
    switch (kind) {
    case kCastKind2DText:
    case kCastKind3DText:
    case kCastKindCounter:
        if (!gFullScreen)
            StageMouseServices::current().EditTextObject(kind, target->gCastOfSprite());
        return;
    case kCastKindGroup:
    case kCastKindChart: {
        // The descent starts from the selection before the double click, or from the current one
        // if there was none; storing the new selection below lets the next descent start one level
        // deeper.
        ZTSprite* from = gPreviousSelectedSprite ? gPreviousSelectedSprite : gSpritesSelectedSprite;
        const ZTTreeNode* fromNode = from ? from->mItem() : nullptr;
        ZTTreeNode* child = picked->mItem()->ChildOfMaxParent(fromNode ? fromNode : gRootNode);
        select(child->sprite(), shift);
        gPreviousSelectedSprite = gSpritesSelectedSprite;
        return;
    }
    default:
        return;
    }
}

int StageClickSelection::pickFace(ZTSprite* sprite, QPointF point)
{
    const int name = mPicker.SelectSubObject(2, sprite, point);
    // A range of names belongs to one face: those from 2 * kFaceNameStep to just below 3 *
    // kFaceNameStep give face 2. Misses are caught first, as division could round a negative name
    // to face 0.
    return name < 0 ? -1 : name / StagePicker::kFaceNameStep;
}

void StageClickSelection::faceStep(const Click& click)
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    ZTGLObject* object = sprite->gCastOfSprite();
    if (!object || object->totSurfaces() <= 0)
        return;
    StageMouseServices& services = StageMouseServices::current();
    if (keyHeld('q')) {
        if (const int face = pickFace(sprite, click.point); face >= 0)
            services.SelectSurfaceRow(face, click.shift);
        return;
    }
    const bool image = gPressedKey == 'i';
    if (object->TextureSelected() >= 0 || !(image || gPressedKey == 'm'))
        return;
    const int face = pickFace(sprite, click.point);
    if (face < 0)
        return;
    object->SelectTextureOfFace(image ? 0 : 1, face);
    if (image)
        services.SelectImageField(face);
    else
        services.SelectMovieField(face);
}

ZTSprite* StageClickSelection::spriteWithScriptAbove(ZTSprite* sprite)
{
    // Climbs until a sprite has a script or the next parent is the root. The last sprite reached
    // is returned even without a script, so the caller must test it again.
    while (sprite && !(sprite->gCastOfSprite() && sprite->gCastOfSprite()->GetCastScript())) {
        ZTTreeNode* parent = sprite->mItem() ? sprite->mItem()->parent() : nullptr;
        if (!parent || parent == gRootNode || !parent->sprite())
            break;
        sprite = parent->sprite();
    }
    return sprite;
}

// The click goes to the nearest enclosing sprite with a script; the hits behind are tried in order for
// one, and without any the first hit's top-level sprite takes it.
void StageClickSelection::interactiveClick(const std::vector<SelectionHit>& hits)
{
    gClickedSprite = nullptr;
    // The first hit's result is a fallback: with hits A (no script) and B (script), gClickedSprite
    // is first A's outermost sprite, then B's scripted one, and the hits behind B are skipped.
    for (const SelectionHit& hit : hits) {
        ZTSprite* reached = spriteWithScriptAbove(gPickSprites[size_t(hit.name)]);
        if (!gClickedSprite)
            gClickedSprite = reached;
        if (reached && reached->gCastOfSprite() && reached->gCastOfSprite()->GetCastScript()) {
            gClickedSprite = reached;
            break;
        }
    }
    // Set even when nothing was hit; gClickedSprite is then null.
    gPlaybackMouseDown = true;
    gPickSprites.clear();
}
