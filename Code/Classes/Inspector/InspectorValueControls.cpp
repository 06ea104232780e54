/*
 * Carries an edit of the selected sprites from a control's press to its release. beginEdit gathers
 * the sprites and opens the undo bracket, valueChanged passes each value on to be written, and
 * endEdit commits the bracket and clears the state, while abandonEdit drops it midway. A non-null
 * mBracket is the mark of an edit in progress: without it endEdit and abandonEdit return at once.
 * startingValue and limitsAtPress read the first selected sprite and its object to set a control
 * up, and change no edit state.
 */
#include "Inspector/InspectorValueControls.h"

#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Inspector/OVSlider.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/InspectorTag.h"
#include "Objects/SpriteObjectHooks.h"
#include "Objects/ZTGLCamera.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <utility>

namespace Tag = InspectorTag;

namespace {

// The stage's fields and the text editor's stroke need no selection and record no undo here (the
// duration's timeline records its own).
bool isStageTag(int tag)
{
    // A range test, so any tag numbered between the two ends counts as a stage field.
    return (tag >= Tag::kStageWidth && tag <= Tag::kBackgroundAngle) || tag == Tag::kTextStrokeWidth;
}

// Asked at both the press and the release, so that the length of 10 set by beginEdit is put back
// to 1 by endEdit for the same tags.
bool samplesPathsCoarsely(int tag)
{
    return Tag::isTiming(tag) || Tag::isPathNode(tag) || Tag::isPathParameter(tag);
}

} // namespace

InspectorValueControls::InspectorValueControls(std::function<SizeLocks()> locks,
                                               std::function<bool()> seconds)
    : mLocks(std::move(locks)), mSeconds(std::move(seconds))
{
}

// Defined here because the header only declares OVUndoBracket, and destroying the unique_ptr needs
// the complete type.
InspectorValueControls::~InspectorValueControls() = default;

bool InspectorValueControls::acceptsEdits(const OVSlider& control) const
{
    return !gIsExporting && (gSpritesSelectedSprite || isStageTag(control.tag()));
}

std::vector<ZTSprite*> InspectorValueControls::spritesOfEdit(int tag) const
{
    // Timing, slices and radius reach the sprites inside selected folders too: their snapshot must hold them.
    const bool reachesFolders = Tag::isTiming(tag) || tag == Tag::kSlices || tag == Tag::kRadius;
    // Without the sprites object the plain selection has to serve.
    if (reachesFolders && gSpritesObj)
        return gSpritesObj->GetMultiSelectionSpritesWithUniqueSprite();
    return gMultiSelectedSprites;
}

// The order of the tests matters: a sprite's own parameters need no object and are read first, and
// the reads after the null check go to the object. A tag that no test claims gets the control's
// present value back.
double InspectorValueControls::startingValue(const OVSlider& control) const
{
    const int tag = control.tag();
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite)
        return control.value();
    ZTGLObject* object = sprite->gCastOfSprite();
    // Runs before any value is read, so that a read below sees what the call has updated. The cast
    // gives null for a missing object as well as for one without these hooks.
    if (auto* hooks = dynamic_cast<SpriteObjectHooks*>(object))
        hooks->CameraUpdateValues();
    if (Tag::isParameter(tag))
        return sprite->GetTimeParameter(tag);
    if (!object)
        return control.value();
    if (Tag::isSurfaceSlider(tag))
        return object->GetSurfaceParameterOfFace(tag, control.faceRow());
    if (tag == Tag::kSlices)
        return static_cast<float>(object->GetSlices());
    if (tag == Tag::kRadius)
        return object->GetRadius();
    if (Tag::isPathNode(tag))
        return object->GetTimeParameter(tag);
    // An object that is no camera falls through to the control's own value.
    if (tag == Tag::kCameraDistance) {
        if (auto* camera = dynamic_cast<ZTGLCamera*>(object))
            return camera->CameraGetDistance();
    }
    return control.value();
}

ValueControlArithmetic::Limits InspectorValueControls::limitsAtPress(const OVSlider& control) const
{
    // With no sprite, or a sprite without an object, the fields not reached keep their initial
    // values; the control's own limits are passed along in any case.
    ValueControlArithmetic::PressContext context;
    if (ZTSprite* sprite = gSpritesSelectedSprite) {
        context.spriteStart = sprite->start();
        if (const ZTGLObject* object = sprite->gCastOfSprite()) {
            context.parameter6 = object->GetTimeParameter(Tag::kSizeX);
            context.parameter48 = object->GetTimeParameter(48);
            context.parameter49 = object->GetTimeParameter(49);
            context.scrollExtent = object->GetTimeParameter(Tag::kScrollExtent);
        }
    }
    return ValueControlArithmetic::limitsAtPress(control.tag(), context, control.limits());
}

void InspectorValueControls::beginEdit(OVSlider& control)
{
    const int tag = control.tag();
    // Opens no bracket, so the release of such a control has nothing to commit.
    if (isStageTag(tag))
        return;
    // Kept until the release, so that endEdit puts the path length back on the sprites changed
    // here even if the selection has moved on.
    mEditSprites = spritesOfEdit(tag);
    if (samplesPathsCoarsely(tag)) {
        for (ZTSprite* sprite : mEditSprites)
            sprite->UpdatePathTimeCodeLength(10);
    }
    // The sizes have to be taken before the first value of the edit is written.
    if (Tag::isSize(tag) || Tag::isCameraViewportSize(tag)) {
        for (ZTSprite* sprite : mEditSprites)
            sprite->SetLatestSize();
    }
    // Also built before any value is written, since the undo step has to lead back to the state at
    // the press.
    mBracket = std::make_unique<OVUndoBracket>(gUndoObj, mEditSprites, tag);
    if (tag == Tag::kCameraDistance)
        mBracket->alsoKeepOrthographicZooms();
    // Remembered for abandonEdit, which has to release the control itself.
    mEditControl = &control;
}

void InspectorValueControls::valueChanged(OVSlider& control)
{
    // Asks for the keys held at this moment, not those of the last event received, so Shift
    // pressed during a drag counts from the next value on.
    const bool shift = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    SetValueToSprite(control.tag(), control.value(), control.faceRow(), shift);
}

void InspectorValueControls::SetValueToSprite(int tag, double value, int row, bool shift)
{
    // The handler sees the value still in double and ends the matter by answering true. Narrowed
    // to float first, a frame count of 16777217 would arrive as 16777216.
    if (mOwnTags && mOwnTags(tag, value))
        return;
    // The locks and the unit are asked for anew at each value, so a lock changed between two
    // values applies to the second.
    InspectorValueWriter(mLocks(), mSeconds()).SetValueToSprite({tag, static_cast<float>(value), row, shift});
}

QString InspectorValueControls::actionNameOf(const OVSlider& control)
{
    const int tag = control.tag();
    // The size test keeps a parameter tag beyond the end of the name table from being looked up;
    // it takes the control's title instead.
    const QString name =
        Tag::isParameter(tag) && tag < gParameterNames.size() ? gParameterNames[tag] : control.title();
    return QCoreApplication::translate("ZTInspector", "Set") + " " + name;
}

void InspectorValueControls::endEdit(OVSlider& control)
{
    if (!mBracket)
        return;
    const int tag = control.tag();
    const bool changed = gSpritesSelectedSprite && control.oldValue() != control.value();
    // A selection changed during the edit no longer matches the snapshot: nothing is recorded.
    const bool sameSprites = gUndoObj && gUndoObj->UndoDictsCount() == static_cast<int>(mEditSprites.size());
    if (Tag::isSize(tag)) {
        for (ZTSprite* sprite : gMultiSelectedSprites)
            sprite->CreateTextureFromText();
    }
    if (samplesPathsCoarsely(tag)) {
        for (ZTSprite* sprite : mEditSprites)
            sprite->UpdatePathTimeCodeLength(1);
    }
    // A stale snapshot records nothing; the event group then belongs to the edit that made it stale.
    const bool recording = mBracket->holdsPendingSnapshot();
    // The name is empty, and nothing is recorded, when the value ends where it began, or when the
    // tag takes a sprite snapshot whose count differs from the sprites of the press: 3 held
    // against 2 now, say. Other tags skip the count.
    const QString name =
        changed && (sameSprites || !OVUndo::takesSpriteSnapshot(tag)) ? actionNameOf(control) : QString();
    mBracket->commit(name);
    mBracket.reset();
    mEditSprites.clear();
    mEditControl = nullptr;
    // Goes by the flag read before the commit, because the bracket is gone by now.
    if (recording && gUndoManager)
        gUndoManager->closeEventGroup();
}

void InspectorValueControls::abandonEdit()
{
    if (!mBracket)
        return;
    // Dropped without a commit, and before the control is released below, because that release may
    // come back to endEdit.
    mBracket.reset();
    mEditSprites.clear();
    // With the bracket gone, the control's release finds nothing left to end.
    if (OVSlider* control = std::exchange(mEditControl, nullptr))
        control->EndMouseDown();
}

void InspectorValueControls::doubleClicked(OVSlider& control, bool shift)
{
    if (!shift) {
        control.resetToZeroAndSend();
        return;
    }
    // Negative for a tag that belongs to no axis group; Shift then does nothing.
    const int first = InspectorTag::axisGroupFirstAxis(control.tag());
    if (first < 0 || !mGroupControls)
        return;
    const std::vector<OVSlider*> group = mGroupControls(first);
    // Two passes: the whole group is set to zero before the first value is written, so no write
    // starts while a neighbour still shows its old number.
    for (OVSlider* member : group)
        member->setFloatValue(0.0f);
    // Shift is passed as false because the key held for the double click chose the group and must
    // not alter how the zeros are written.
    for (OVSlider* member : group)
        SetValueToSprite(member->tag(), member->value(), member->faceRow(), false);
}
