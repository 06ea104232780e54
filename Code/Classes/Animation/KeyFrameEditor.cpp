/*
 * Carries out the key-frame commands of one sprite: adding, removing, moving, mirroring,
 * resampling, copying and pasting keys on its numbered axes. An axis holds a constant or a curve;
 * a first key turns the constant into a curve, and removing the only key turns it back. Global
 * frames become local by subtracting the sprite's start, values are read from per-axis tables, and
 * curves change through KeyFrameCurve, after which the tables must be rebuilt. Commands such as
 * AddKeyFrames check the lock, register undo before changing anything and refresh the views for
 * the selected sprite. Moving or removing the keys of a frame works on the elements last collected
 * in the sprite, so collecting comes first.
 */
#include "Animation/KeyFrameEditor.h"

#include "Animation/AxisEntry.h"
#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>

// One record per copied axis: "param" (the axis), "value", "keyFrameOn" and, for a key with
// handles, "handlesDict". Shared by all editors, so values copied from one sprite can be pasted
// into another.
ValueArray gFrameValuesClipboard;
// Holds the sprite's dictionary together with the choices of what to paste; without a value,
// nothing has been copied yet.
std::optional<Dict> gSpriteValuesClipboard;

namespace {

constexpr int kAxisCount = ZTSprite::kAxisCount;
constexpr int kObjectVersion = 160000;

using Element = BezierPath::Element;
using ElementType = BezierPath::ElementType;

// An inclusive range of axes that one inspector tag stands for.
struct AxisGroup
{
    int tag;
    int first;
    int last;
};

namespace Tag = InspectorTag;
// A tag missing here stands for the single axis of that number, so a new group needs an entry
// before its tag can address several axes.
constexpr AxisGroup kAxisGroups[] = {
    {Tag::kGroupPosition, 0, 2},        {Tag::kGroupRotation, 3, 5},      {Tag::kGroupSize, 6, 8},
    {Tag::kGroupRotationCentre, 9, 11}, {Tag::kGroupAnchor, 12, 14},      {Tag::kGroupCameraEye, 17, 19},
    {Tag::kGroupCameraTarget, 20, 22},  {Tag::kGroupLightSource, 25, 27}, {Tag::kGroupLightTarget, 28, 30},
    {Tag::kLightAmbientRed, 34, 37},    {Tag::kLightDiffuseRed, 38, 41},  {Tag::kLightSpecularRed, 42, 45}};

// Must truncate as KeyFrameCurve does when it looks up a key, or a key would be listed on one
// frame and searched on another. 12.9 gives 12.
int editorFrameOf(double x)
{
    return static_cast<int>(
        std::clamp(std::trunc(x), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

bool isAxis(int axis)
{
    return axis >= 0 && axis < kAxisCount;
}

// Changes the coordinates of an element but not its kind, so the element passed must have the kind
// stored at that index.
void setPoints(BezierPath& curve, int index, const Element& element)
{
    curve.setAssociatedPointsAtIndex(
        std::span<const QPointF>(element.points.data(), element.associatedPointCount()), index);
}

// The same rule as KeyFrameCurve's private handleLength; the two have to change together so that a
// segment turned into a curve gets the handles of an inserted one. A gap of 40 gives 10, a gap of
// 100 or more gives 50.
double newHandleLength(double fromX, double toX)
{
    const double gap = toX - fromX;
    return gap >= 2 * KeyFrameCurve::kHandleLength ? KeyFrameCurve::kHandleLength : gap * 0.25;
}

void append(BezierPath& curve, const Element& element)
{
    switch (element.type) {
    case ElementType::MoveTo:
        curve.appendMoveTo(element.points[0]);
        break;
    case ElementType::LineTo:
        curve.appendLineTo(element.points[0]);
        break;
    case ElementType::CurveTo:
        curve.appendCurveTo(element.points[0], element.points[1], element.points[2]);
        break;
    case ElementType::ClosePath:
        curve.closePath();
        break;
    }
}

// Looks the text up under the "KeyFrameEditor" context; Qt answers the source text itself when no
// translation exists.
QString keyFrameEditorText(const char* text)
{
    return QCoreApplication::translate("KeyFrameEditor", text);
}

} // namespace

// `newSegments` decides whether the keys this editor adds are reached by a curve or by a straight
// line.
KeyFrameEditor::KeyFrameEditor(ZTSprite& sprite, KeyFrameCurve::SegmentKind newSegments)
    : mSprite(sprite), mNewSegments(newSegments)
{
}

// The fallback does not check the tag, so a number that is neither a group nor an axis comes back
// as it is and callers have to test it.
std::pair<int, int> KeyFrameEditor::GetMinAxisMaxAxisTag(int tag)
{
    for (const AxisGroup& group : kAxisGroups) {
        if (group.tag == tag)
            return {group.first, group.last};
    }
    return {tag, tag};
}

// ---- Helpers ----

int KeyFrameEditor::localFrame(int frame) const
{
    // With the sprite starting at 100, global frame 130 is local 30. Frames before the start give
    // negative numbers.
    return frame - mSprite.startFrame();
}

bool KeyFrameEditor::isSelectedSprite() const
{
    return gSpritesSelectedSprite == &mSprite;
}

std::vector<int> KeyFrameEditor::usedAxesOfGroup(int tag) const
{
    // An axis the sprite does not use is left out, so a command on a whole group touches only what
    // applies. An empty result tells the command to stop.
    const auto [first, last] = tag == kAllAxes ? std::pair{0, kAxisCount - 1} : GetMinAxisMaxAxisTag(tag);
    std::vector<int> axes;
    for (int axis = first; axis <= last; ++axis) {
        if (mSprite.isAxisUsed(axis))
            axes.push_back(axis);
    }
    return axes;
}

int KeyFrameEditor::currentTableIndex() const
{
    // Outside the sprite's span the nearest end is read: for 50 frames starting at 100, play time
    // 170 gives 70, clamped to 49. The inner max keeps the upper bound from falling below 0 for a
    // sprite without frames, as clamp requires ordered bounds.
    return std::clamp(localFrame(gPlayBackTime), 0, std::max(mSprite.mAnimationCodeFrames() - 1, 0));
}

float KeyFrameEditor::tableValueAtCurrentFrame(int axis) const
{
    return tableValueAt(axis, currentTableIndex());
}

float KeyFrameEditor::tableValueOfSpanFrame(int axis) const
{
    // Unlike currentTableIndex, play time outside the span reads the first frame, also when it
    // lies past the end.
    return tableValueAt(axis, mSprite.ShouldPlayFrame(gPlayBackTime) ? localFrame(gPlayBackTime) : 0);
}

float KeyFrameEditor::tableValueAt(int axis, int index) const
{
    const SpriteValueTable& table = mSprite.mParametersCode()[axis];
    // An axis without a table is read from its constant.
    return table.empty() ? mSprite.axisEntry(axis).constant() : table.valueAtFrame(index);
}

// Has to run before the change, since it registers the sprite as it stands at the call. Without an
// undo object the command goes ahead unrecorded.
void KeyFrameEditor::recordUndo(const char* actionName)
{
    if (!gUndoObj)
        return;
    gUndoObj->RegisterUndoSprite2DictForUndo(mSprite);
    gUndoObj->undoManager().setActionName(keyFrameEditorText(actionName));
}

void KeyFrameEditor::refreshAfterCommand()
{
    // The sprite's list of key frames is rebuilt even when it is not selected; only the views are
    // limited to the selected sprite.
    mSprite.CollectKeyFrameMarkerLocations();
    if (!isSelectedSprite())
        return;
    SpriteTreeViews::current().ShowKeyFramesMarkers();
    SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
    TimelineHooks::current().SetContentsWithSelectedSprite();
}

// ---- Single keys and curves ----

void KeyFrameEditor::AddKeyFrameToAxisNoRefresh(int axis, int frame, float value)
{
    if (!isAxis(axis))
        return;
    // The constant is dropped and the curve starts empty, so the key inserted below is its only
    // one. A caller that wants to keep the old value has to pass it in.
    if (!mSprite.axisCurve(axis))
        mSprite.setAxisEntry(axis, AxisEntry(KeyFrameCurve::DefaultBezierPath()));
    // The axis's table is not rebuilt here, which lets a caller add several keys and rebuild once.
    KeyFrameCurve::InsertPoint(QPointF(localFrame(frame), value), *mSprite.axisCurve(axis), mNewSegments);
}

void KeyFrameEditor::AddKeyFrameToAxisAtGlobalTimeWithValue(int axis, int frame, float value)
{
    AddKeyFrameToAxisNoRefresh(axis, frame, value);
    if (isSelectedSprite())
        TimelineHooks::current().SetContentsWithSelectedSprite();
}

bool KeyFrameEditor::RemovePointFromAxis(const QPointF& point, int axis)
{
    BezierPath* curve = mSprite.axisCurve(axis);
    const int element = curve ? KeyFrameCurve::keyElementAtFrame(*curve, editorFrameOf(point.x())) : -1;
    if (element < 0)
        return false;
    // The last key leaves its value behind as a constant, so the axis goes on showing the same
    // value and no empty curve remains. setAxisEntry replaces the entry that `curve` points into,
    // hence the immediate return.
    if (curve->elementCount() == 1) {
        mSprite.setAxisEntry(axis, AxisEntry(static_cast<float>(KeyFrameCurve::keyPoint(*curve, 0).y())));
        return true;
    }
    KeyFrameCurve::RemovePoint(point, *curve);
    mSprite.MakeParametersCodeForAxis(axis);
    return true;
}

void KeyFrameEditor::RemoveKeyFrameFromAxisAtGlobalTime(int axis, int frame)
{
    if (gIsExporting || mSprite.GetLocked())
        return;
    const BezierPath* curve = mSprite.axisCurve(axis);
    const int element = curve ? KeyFrameCurve::keyElementAtFrame(*curve, localFrame(frame)) : -1;
    if (element < 0)
        return;
    // Passes the key's own position instead of the whole frame: RemovePoint measures the shift of
    // the next handle from it, so a key at 10.4 must be given as 10.4, not 10.
    RemovePointFromAxis(KeyFrameCurve::keyPoint(*curve, element), axis);
    if (isSelectedSprite())
        TimelineHooks::current().SetContentsWithSelectedSprite();
}

void KeyFrameEditor::SetHandlePointOfAxisAtGlobalTimeToPoint(int which, int axis, int frame,
                                                             const QPointF& offset)
{
    BezierPath* curve = mSprite.axisCurve(axis);
    const int element = curve ? KeyFrameCurve::keyElementAtFrame(*curve, localFrame(frame)) : -1;
    if (element < 0)
        return;
    // Handles are given as offsets from the key. `which` 1 is the incoming handle, stored in the
    // key's own element, and 0 the outgoing one, stored in the element after it. Where that
    // segment is a line, or does not exist, nothing happens.
    const QPointF key = KeyFrameCurve::keyPoint(*curve, element);
    if (which == 1 && curve->elementAt(element).type == ElementType::CurveTo) {
        Element incoming = curve->elementAt(element);
        incoming.points[1] = key + offset;
        setPoints(*curve, element, incoming);
    } else if (which == 0 && element + 1 < curve->elementCount() &&
               curve->elementAt(element + 1).type == ElementType::CurveTo) {
        Element outgoing = curve->elementAt(element + 1);
        outgoing.points[0] = key + offset;
        setPoints(*curve, element + 1, outgoing);
    }
}

std::optional<Dict> KeyFrameEditor::GetHandlePointsFromAxisAtGlobalTime(int axis, int frame) const
{
    const BezierPath* curve = isAxis(axis) ? mSprite.axisEntry(axis).curve() : nullptr;
    const int element = curve ? KeyFrameCurve::keyElementAtFrame(*curve, localFrame(frame)) : -1;
    if (element < 0)
        return std::nullopt;
    // Offsets rather than positions, so that pasting can attach the handles to a key at another
    // frame or value. Green is the incoming handle and orange the outgoing one, matching 1 and 0
    // in SetHandlePointOfAxisAtGlobalTimeToPoint.
    const QPointF key = KeyFrameCurve::keyPoint(*curve, element);
    Dict handles;
    if (curve->elementAt(element).type == ElementType::CurveTo)
        handles.set("greenHandle",
                    GeometryStrings::stringFromPoint(curve->elementAt(element).points[1] - key));
    if (element + 1 < curve->elementCount() && curve->elementAt(element + 1).type == ElementType::CurveTo)
        handles.set("orangeHandle",
                    GeometryStrings::stringFromPoint(curve->elementAt(element + 1).points[0] - key));
    // A key between two lines has no handles and answers the same as a frame without a key.
    if (handles.empty())
        return std::nullopt;
    return handles;
}

std::optional<QPointF> KeyFrameEditor::neighbourKey(int axis, bool next) const
{
    const BezierPath* curve = mSprite.axisEntry(axis).curve();
    if (!curve || curve->isEmpty())
        return std::nullopt;
    const int now = localFrame(gPlayBackTime);
    const int count = curve->elementCount();
    std::optional<QPointF> found;
    // Going forward the search stops at the first later key; going back it runs on and keeps the
    // last earlier one. Both need keys in time order. With keys at 10, 40 and 80 and local time
    // 40, next is 80 and previous is 10; at 90 next wraps to 10.
    for (int i = 0; i < count && !(next && found); ++i) {
        const QPointF key = KeyFrameCurve::keyPoint(*curve, i);
        if (next ? editorFrameOf(key.x()) > now : editorFrameOf(key.x()) < now)
            found = key;
    }
    // Past the last key the next one is the first, and before the first the previous one is the last.
    QPointF key = found ? *found : KeyFrameCurve::keyPoint(*curve, next ? 0 : count - 1);
    return QPointF(editorFrameOf(key.x()), key.y());
}

QPointF KeyFrameEditor::GetNextKeyPointFromAxis(int axis) const
{
    if (!isAxis(axis))
        return QPointF();
    // An axis without keys answers its current value, so a command asking for the neighbouring
    // key's value still gets a usable one.
    return neighbourKey(axis, true).value_or(QPointF(gPlayBackTime, tableValueAtCurrentFrame(axis)));
}

QPointF KeyFrameEditor::GetPreviousKeyPointFromAxis(int axis) const
{
    if (!isAxis(axis))
        return QPointF();
    return neighbourKey(axis, false).value_or(QPointF(gPlayBackTime, tableValueAtCurrentFrame(axis)));
}

void KeyFrameEditor::ChangeKindPoint(int axis, const QPointF& spotOrigin, int spotElement)
{
    BezierPath* curve = mSprite.axisCurve(axis);
    if (!curve)
        return;
    const int frame = editorFrameOf(spotOrigin.x());
    int changed = -1;
    // Begins at 1 because the first key has no segment leading to it whose kind could change.
    for (int i = 1; i < curve->elementCount() && changed < 0; ++i) {
        if (editorFrameOf(KeyFrameCurve::keyPoint(*curve, i).x()) == frame)
            changed = i;
    }
    if (changed < 0)
        return;
    // An element's kind cannot be changed in place, so the curve is built again beside the old
    // one, which stays readable meanwhile. Line width and flatness are carried over by hand.
    BezierPath rebuilt = KeyFrameCurve::DefaultBezierPath();
    rebuilt.setLineWidth(curve->lineWidth());
    rebuilt.setFlatness(curve->flatness());
    for (int i = 0; i < curve->elementCount(); ++i) {
        const Element& element = curve->elementAt(i);
        if (i != changed) {
            append(rebuilt, element);
            continue;
        }
        const QPointF key = KeyFrameCurve::keyPoint(*curve, i);
        // Turning a curve into a line discards its handles; turning the line back gives standard
        // ones, level with the two keys, not the former shape.
        if (element.type == ElementType::CurveTo) {
            rebuilt.appendLineTo(key);
        } else {
            const QPointF previous = KeyFrameCurve::keyPoint(*curve, i - 1);
            const double h = newHandleLength(previous.x(), key.x());
            rebuilt.appendCurveTo({previous.x() + h, previous.y()}, {key.x() - h, key.y()}, key);
        }
    }
    *curve = std::move(rebuilt);
    mSprite.MakeParametersCodeForAxis(axis);
    if (isSelectedSprite() && spotElement >= 0)
        SpriteTreeViews::current().UpdateHandlesOfSpotOfCurve(spotElement, axis);
}

void KeyFrameEditor::ResampleBezierXFactor(int axis, float factor)
{
    BezierPath* curve = mSprite.axisCurve(axis);
    if (!curve || curve->isEmpty())
        return;
    // Scales keys and handles about the sprite's first frame. The table is left for the caller to
    // rebuild, as PasteSpriteValues does once after all its axes.
    KeyFrameCurve::scaleX(*curve, factor);
    if (isSelectedSprite()) {
        TimelineHooks::current().UpdateSpotPositionsOfCurve(axis);
        SpriteTreeViews::current().RedrawCurveCanvas();
    }
}

void KeyFrameEditor::ResampleBezierYFactor(int axis, float factor)
{
    if (!isAxis(axis))
        return;
    if (BezierPath* curve = mSprite.axisCurve(axis)) {
        if (curve->isEmpty())
            return;
        // Values and handles scale about 0, so a factor of 2 takes a key from 3 to 6 and one at 0
        // stays. Times are unchanged.
        curve->transform(QTransform::fromScale(1.0, factor));
        mSprite.MakeParametersCodeForAxis(axis);
    } else {
        // A constant is scaled as well, so the factor acts on the axis whether or not it has keys.
        mSprite.setAxisEntry(axis, AxisEntry(mSprite.axisEntry(axis).constant() * factor));
    }
    if (isSelectedSprite()) {
        TimelineHooks::current().UpdateSpotPositionsOfCurve(axis);
        SpriteTreeViews::current().RedrawCurveCanvas();
    }
}

void KeyFrameEditor::MirrorBezierOffsetKind(int axis, int kind)
{
    BezierPath* curve = mSprite.axisCurve(axis);
    if (!curve || curve->isEmpty())
        return;
    int minX = 1000000;
    int maxX = -1000000;
    for (int i = 0; i < curve->elementCount(); ++i) {
        const int x = editorFrameOf(KeyFrameCurve::keyPoint(*curve, i).x());
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    // The number is the sum of a key's old and new x. Within a span of 100 frames a key at 10 goes
    // to 90. Otherwise, with outer keys at 20 and 60, the sum is 80 and the two trade places, so
    // the keys keep the range they had.
    const double axisOfMirror = kind == kMirrorWithinSpan ? static_cast<double>(mSprite.durationFrames())
                                                          : double(minX) + double(maxX);
    // Maps x to axisOfMirror - x and keeps y. The elements then run backward in time, so the curve
    // is reversed next: lookups and sampling need the keys ascending.
    curve->transform(QTransform(-1.0, 0.0, 0.0, 1.0, axisOfMirror, 0.0));
    *curve = curve->reversed();
    mSprite.MakeParametersCodeForAxis(axis);
}

// ---- Keys at one frame ----

void KeyFrameEditor::MoveKeyFrameElementsToGlobalTime(float frame)
{
    // Works on the keys collected beforehand, whichever frame they came from; with nothing
    // collected it does nothing.
    const std::vector<ZTSprite::KeyFrameElement> elements = mSprite.gKeyFrameElements();
    if (elements.empty())
        return;
    // Measured from the whole start frame, as the keys were collected: a sprite starting between two frames
    // would otherwise put them a frame short of the marker, onto the neighbour it stopped before.
    const int x = localFrame(editorFrameOf(frame));
    for (const ZTSprite::KeyFrameElement& key : elements) {
        BezierPath* curve = mSprite.axisCurve(key.axis);
        // An element may have gone since it was collected, or the axis may have become a constant.
        if (!curve || key.element >= curve->elementCount())
            continue;
        // Shifts by the distance to the whole frame, so a key at 12.6 sent to 20 lands exactly on
        // 20. Elements are not reordered, so the caller must not send a key past its neighbours.
        KeyFrameCurve::shiftKey(*curve, key.element, x - KeyFrameCurve::keyPoint(*curve, key.element).x());
        mSprite.MakeParametersCodeForAxis(key.axis);
    }
    if (isSelectedSprite()) {
        TimelineHooks::current().UpdateAllSpotPositions();
        SpriteTreeViews::current().RedrawCurveCanvas();
    }
}

void KeyFrameEditor::ShiftPointsAfterTo(int frame, int shift)
{
    TimelineHooks::current().HideKeyFramesMarkers();
    std::vector<int> locations = mSprite.CollectKeyFrameMarkerLocations();
    // Keys move away from the frames still to be visited: a key moved onto one of them would be collected
    // there with the keys of other axes, and removed or moved a second time.
    if (shift > 0)
        std::reverse(locations.begin(), locations.end());
    for (const int location : locations) {
        // Marker locations are local frames, whereas `frame` is global.
        const int keyFrame = location + mSprite.startFrame();
        if (keyFrame <= frame)
            continue;
        // A negative shift deletes a stretch of time. With frame 100 and shift -10, keys at 101 to
        // 109 are removed, the one at 110 lands on 100, and the one at 120 moves to 110. Keys at
        // 100 or before stay.
        if (shift < 0 && keyFrame - frame < -shift) {
            mSprite.CollectKeyFrameElementsAtGlobalTime(keyFrame);
            removeCollectedKeys();
            continue;
        }
        // The keys at the far edge of a deletion land on `frame`: there they take the place of a key of their
        // own axis, so that no curve holds two keys on one frame.
        if (shift < 0 && keyFrame + shift == frame)
            removeKeysMetAt(keyFrame, frame);
        // Collecting has to come right before the move, which acts on whatever was collected last.
        mSprite.CollectKeyFrameElementsAtGlobalTime(keyFrame);
        MoveKeyFrameElementsToGlobalTime(static_cast<float>(keyFrame + shift));
    }
    // The list still holds the frames from before the shift; collect the new ones for the markers.
    mSprite.CollectKeyFrameMarkerLocations();
}

void KeyFrameEditor::removeKeysMetAt(int movingFrame, int frame)
{
    // Looks at each axis by itself: a key on `frame` goes only if the same axis has a key about to
    // land there. Other axes keep theirs.
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* curve = mSprite.axisCurve(axis);
        if (!curve || KeyFrameCurve::keyElementAtFrame(*curve, localFrame(movingFrame)) < 0)
            continue;
        const int met = KeyFrameCurve::keyElementAtFrame(*curve, localFrame(frame));
        if (met >= 0)
            RemovePointFromAxis(KeyFrameCurve::keyPoint(*curve, met), axis);
    }
}

void KeyFrameEditor::removeCollectedKeys()
{
    // Iterates over a copy, so the loop does not depend on the sprite's own list while keys are
    // being removed.
    const std::vector<ZTSprite::KeyFrameElement> elements = mSprite.gKeyFrameElements();
    for (const ZTSprite::KeyFrameElement& key : elements) {
        const BezierPath* curve = mSprite.axisCurve(key.axis);
        if (curve && key.element < curve->elementCount())
            RemovePointFromAxis(KeyFrameCurve::keyPoint(*curve, key.element), key.axis);
    }
    // The collected elements named keys that are gone; collect what the current frame holds now.
    mSprite.CollectKeyFrameElementsAtGlobalTime(gPlayBackTime);
}

void KeyFrameEditor::RemoveAllPointsFromKeyFrame()
{
    if (mSprite.GetLocked())
        return;
    // The keys removed are those collected earlier, not looked up again here. The undo state must
    // be taken before they go.
    recordUndo("Delete KeyFrame");
    removeCollectedKeys();
    mSprite.CollectKeyFrameMarkerLocations();
    if (isSelectedSprite()) {
        TimelineHooks::current().RefreshKeyFramesMarkersInRulerView();
        SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
        TimelineHooks::current().SetContentsWithSelectedSprite();
    }
}

std::array<bool, 76> KeyFrameEditor::CollectKeyFrameOnOff(int frame) const
{
    // Starts all false, so constant axes and axes without a key on the frame read as off. The
    // fixed size has to cover kAxisCount.
    std::array<bool, 76> keys{};
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* curve = mSprite.axisEntry(axis).curve();
        keys[axis] = curve && KeyFrameCurve::keyElementAtFrame(*curve, localFrame(frame)) >= 0;
    }
    return keys;
}

std::vector<int>
KeyFrameEditor::CollectKeyFrameMarkerLocationsOfVisibleBeziers(const std::array<bool, 76>& visible) const
{
    // The set merges keys of several axes on one frame into one marker and hands the frames back
    // in ascending order. They are local to the sprite.
    std::set<int> locations;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* curve = mSprite.axisEntry(axis).curve();
        for (int i = 0; visible[axis] && curve && i < curve->elementCount(); ++i)
            locations.insert(editorFrameOf(KeyFrameCurve::keyPoint(*curve, i).x()));
    }
    return std::vector<int>(locations.begin(), locations.end());
}

int KeyFrameEditor::IndexOfKeyFrameMarkerLocation(int location) const
{
    // Searches the list last collected, in local frames; after an edit it must be collected again
    // or the index refers to old markers.
    const std::vector<int>& locations = mSprite.gKeyFramesLocations();
    const auto found = std::find(locations.begin(), locations.end(), location);
    return found == locations.end() ? kNotFound : static_cast<int>(found - locations.begin());
}

// ---- Commands at the current frame ----

void KeyFrameEditor::addKeyAtCurrentFrame(int axis)
{
    // The table is refreshed first so that the value read is the curve's present one: the key then
    // lands on the curve as it stands. A constant axis of 3 becomes a curve with one key of 3. The
    // second refresh takes in the new key.
    mSprite.MakeParametersCodeForAxis(axis);
    AddKeyFrameToAxisNoRefresh(axis, gPlayBackTime, tableValueAtCurrentFrame(axis));
    mSprite.MakeParametersCodeForAxis(axis);
}

void KeyFrameEditor::AddKeyFrames(int tag)
{
    const std::vector<int> axes = usedAxesOfGroup(tag);
    // Checked before the undo registration, so a command with nothing to do leaves no entry in the
    // undo list.
    if (mSprite.GetLocked() || axes.empty())
        return;
    recordUndo("Add Key Frame");
    if (isSelectedSprite())
        TimelineHooks::current().HideKeyFramesMarkers();
    for (int axis : axes)
        addKeyAtCurrentFrame(axis);
    refreshAfterCommand();
}

void KeyFrameEditor::RemoveKeyFrames(int tag)
{
    const std::vector<int> axes = usedAxesOfGroup(tag);
    if (gIsExporting || mSprite.GetLocked() || axes.empty())
        return;
    recordUndo("Remove Key Frame");
    if (isSelectedSprite())
        TimelineHooks::current().HideKeyFramesMarkers();
    // Axes of the group without a key at this frame are passed over by the removal, so a group can
    // be cleared even when only some of its axes have keys.
    for (int axis : axes) {
        mSprite.MakeParametersCodeForAxis(axis);
        RemoveKeyFrameFromAxisAtGlobalTime(axis, gPlayBackTime);
        mSprite.MakeParametersCodeForAxis(axis);
    }
    refreshAfterCommand();
    if (isSelectedSprite())
        SpriteTreeViews::current().RedrawCurveCanvas();
}

void KeyFrameEditor::RemoveAllKeyFramesFromAxis(int tag)
{
    if (gIsExporting || mSprite.GetLocked())
        return;
    // The bracket closes whatever happens; with no axis changed it records nothing.
    OVUndoBracket bracket(gUndoObj, {&mSprite});
    if (isSelectedSprite())
        TimelineHooks::current().HideKeyFramesMarkers();
    const std::vector<int> axes = usedAxesOfGroup(tag);
    // The value is read from the table before the entry is replaced, so the axis freezes at what
    // it shows now, or at its first frame when the sprite is not playing at this time.
    for (int axis : axes)
        mSprite.setAxisEntry(axis, AxisEntry(tableValueOfSpanFrame(axis)));
    if (axes.size() == 1)
        bracket.commit(keyFrameEditorText("Remove All Key Frames From Axis"));
    else if (axes.size() > 1)
        bracket.commit(keyFrameEditorText("Remove All Key Frames From Axes"));
    refreshAfterCommand();
    if (isSelectedSprite())
        SpriteTreeViews::current().RedrawCurveCanvas();
}

void KeyFrameEditor::RemoveAllKeyFramesFromAllAxes()
{
    if (gIsExporting || mSprite.GetLocked())
        return;
    OVUndoBracket bracket(gUndoObj, {&mSprite});
    if (isSelectedSprite())
        TimelineHooks::current().HideKeyFramesMarkers();
    int count = 0;
    for (int axis = 0; axis < kAxisCount; ++axis) {
        // Constants have nothing to remove and are not counted, so a sprite without curves records
        // no undo.
        if (!mSprite.isAxisUsed(axis) || !mSprite.axisEntry(axis).isCurve())
            continue;
        mSprite.setAxisEntry(axis, AxisEntry(tableValueOfSpanFrame(axis)));
        ++count;
    }
    if (count > 0) {
        // Rebuilt once for the whole sprite after all entries have changed.
        mSprite.MakeParametersCode();
        bracket.commit(keyFrameEditorText("Remove All Key Frames"));
    }
    refreshAfterCommand();
    if (isSelectedSprite())
        SpriteTreeViews::current().RedrawCurveCanvas();
}

std::pair<int, int> KeyFrameEditor::popUpAxisRange(int tag) const
{
    const int kind = mSprite.mSpriteKind();
    // These three tags cover several groups at once: 7100 is all axes, 7101 is position, rotation
    // and size, and 7102 depends on the kind of sprite: eye and target for a camera, source and
    // target for a light, position and rotation otherwise.
    switch (tag) {
    case 7100:
        return {0, kAxisCount - 1};
    case 7101:
        return {0, 8};
    case 7102:
        return kind == kCastKindCamera  ? std::pair{17, 22}
               : kind == kCastKindLight ? std::pair{25, 30}
                                        : std::pair{0, 5};
    default:
        break;
    }
    // For a light, any tag of a run of four selects the whole colour, so 10010 gives 34 to 37, the
    // ambient axes.
    if (kind == kCastKindLight) {
        if (tag >= 10009 && tag <= 10012)
            return {34, 37};
        if (tag >= 10013 && tag <= 10016)
            return {38, 41};
        if (tag >= 10017 && tag <= 10020)
            return {42, 45};
    }
    return GetMinAxisMaxAxisTag(tag);
}

void KeyFrameEditor::ExecuteActionFromKeyFramePopUpSuperMenuTag(int tag, int action)
{
    // An unknown action is refused here, before undo is registered.
    if (mSprite.GetLocked() ||
        (action != kKeepCurrentValue && action != kPreviousKeyValue && action != kNextKeyValue))
        return;
    const auto [first, last] = popUpAxisRange(tag);
    // A tag outside every group comes back as its own range, so a number beyond the axes is caught
    // here before it can index anything.
    if (!isAxis(first) || !isAxis(last))
        return;
    recordUndo("Set Key Frame");
    if (isSelectedSprite())
        TimelineHooks::current().HideKeyFramesMarkers();
    // Refreshes the tables before values are read from them. In the loop each axis reads and
    // changes only itself, so one more rebuild at the end is enough.
    mSprite.MakeParametersCode();
    for (int axis = first; axis <= last; ++axis) {
        // This is the value for keeping the current one; the other actions replace it with a
        // neighbouring key's value. Neighbours wrap round, so before the first key the previous
        // value is that of the last.
        float value = tableValueAtCurrentFrame(axis);
        if (action == kPreviousKeyValue)
            value = static_cast<float>(GetPreviousKeyPointFromAxis(axis).y());
        else if (action == kNextKeyValue)
            value = static_cast<float>(GetNextKeyPointFromAxis(axis).y());
        AddKeyFrameToAxisNoRefresh(axis, gPlayBackTime, value);
    }
    mSprite.MakeParametersCode();
    refreshAfterCommand();
}

// ---- Copy and paste ----

void KeyFrameEditor::CopyPositions()
{
    // A new copy replaces the former one entirely.
    gFrameValuesClipboard.clear();
    for (int axis : mSprite.GetParametersActive()) {
        const bool keyFrameOn = mSprite.SeeIfPlayBackTimeIsKeyFrameForPos(axis);
        Dict record{{"param", axis}, {"value", mSprite.GetTimeParameter(axis)}, {"keyFrameOn", keyFrameOn}};
        if (keyFrameOn) {
            // Handles exist only at a key, and a key between lines has none, so "handlesDict" may
            // be missing even when "keyFrameOn" is true.
            if (std::optional<Dict> handles = GetHandlePointsFromAxisAtGlobalTime(axis, gPlayBackTime))
                record.set("handlesDict", std::move(*handles));
        }
        gFrameValuesClipboard.emplace_back(std::move(record));
    }
}

bool KeyFrameEditor::PastePositions()
{
    // False means nothing could be pasted: an empty clipboard or a locked sprite. From here on the
    // answer is true, even if no record suits this sprite.
    if (gFrameValuesClipboard.empty() || mSprite.GetLocked())
        return false;
    if (gUndoObj)
        gUndoObj->RegisterUndoSprite2DictForUndo(mSprite);
    const auto isPastable = [this](const Value& record) {
        // A record without an axis counts as axis -1. Axes the source sprite had but this one does
        // not use are dropped.
        return mSprite.isAxisUsed(record.dict().getInt("param", -1));
    };
    if (std::none_of(gFrameValuesClipboard.begin(), gFrameValuesClipboard.end(), isPastable))
        return true;
    // Keys already at this frame are removed before pasting, so that a record copied without a key
    // does not leave an old key standing there.
    mSprite.CollectKeyFrameElementsAtGlobalTime(gPlayBackTime);
    removeCollectedKeys();
    for (const Value& entry : gFrameValuesClipboard) {
        const Dict& record = entry.dict();
        const int axis = record.getInt("param", -1);
        if (!isPastable(entry) || !record.contains("value") || !record.contains("keyFrameOn"))
            continue;
        // The key has to exist before its handles are set, since setting a handle does nothing on
        // a frame without a key. It is added with the present value, and the copied value is
        // written last.
        if (record.getBool("keyFrameOn")) {
            // One key on this axis alone: an axis number can also be the tag of a group of axes.
            addKeyAtCurrentFrame(axis);
            const Dict& handles = record.getDict("handlesDict");
            if (handles.contains("greenHandle"))
                SetHandlePointOfAxisAtGlobalTimeToPoint(
                    1, axis, gPlayBackTime,
                    GeometryStrings::pointFromString(handles.getString("greenHandle")));
            if (handles.contains("orangeHandle"))
                SetHandlePointOfAxisAtGlobalTimeToPoint(
                    0, axis, gPlayBackTime,
                    GeometryStrings::pointFromString(handles.getString("orangeHandle")));
        }
        mSprite.SetTimeParameterTo(axis, record.getFloat("value"));
    }
    mSprite.CollectKeyFrameMarkerLocations();
    if (isSelectedSprite())
        TimelineHooks::current().SetContentsWithSelectedSprite();
    return true;
}

void KeyFrameEditor::CopySpriteValues()
{
    Dict values = mSprite.GetDict();
    ValueArray flags;
    // Flags are stored as booleans, true only for exactly 1.
    for (uint8_t flag : mSprite.GetParametersFlags())
        flags.emplace_back(flag == 1);
    values.set("parametersFlags", std::move(flags));
    values.set("objectVersion", kObjectVersion);
    gSpriteValuesClipboard = std::move(values);
}

bool KeyFrameEditor::PasteSpriteValues()
{
    if (!gSpriteValuesClipboard || mSprite.GetLocked())
        return false;
    // A local copy keeps the values fixed for the whole paste, whatever the calls below do to the
    // shared clipboard.
    const Dict clipboard = *gSpriteValuesClipboard;
    if (gUndoObj) {
        // A folder's new start or duration moves or resizes every sprite nested in it as well.
        const bool changesTiming = clipboard.getBool("changeStart") || clipboard.getBool("changeDuration");
        const std::vector<ZTSprite*> changed = changesTiming && mSprite.mItem()
                                                   ? mSprite.mItem()->SpritesDescendentOfItem()
                                                   : std::vector<ZTSprite*>{&mSprite};
        for (ZTSprite* sprite : changed)
            gUndoObj->RegisterUndoSprite2DictForUndo(*sprite);
    }
    // Timing goes first, because the width read below must be the duration the sprite ends up
    // with.
    if (clipboard.getBool("changeStart"))
        mSprite.SetTimingTo(ZTSprite::kTagStart, clipboard.getFloat("start"));
    if (clipboard.getBool("changeDuration"))
        mSprite.SetTimingTo(ZTSprite::kTagDuration, clipboard.getFloat("duration"));
    const int width = mSprite.durationFrames();
    // Truncated to whole frames, so that it compares with the sprite's whole-frame duration: 100.4
    // against 100 asks for no scaling.
    const double copiedWidth = std::trunc(clipboard.getReal("duration"));
    // A copied sprite of no length gives no scale: its curves are pasted as they are. Nor does a sprite of no
    // length take one: scaled by 0, every key of a curve would land on its first frame.
    const bool resample =
        clipboard.getBool("changeResample") && copiedWidth > 0.0 && width > 0 && copiedWidth != width;
    const Dict& timeDict = clipboard.getDict("gTimeDict");
    for (const Value& tag : clipboard.getArray("paramTagsToPaste")) {
        const int axis = tag.toInt(-1);
        // Tags that name no stored parameter, or an axis this sprite does not use, are skipped, so
        // values can be pasted between different kinds of sprite.
        const QString key = AnimatableParameterTable::TimeKeyFromIndex(axis);
        if (!mSprite.isAxisUsed(axis) || key.isNull())
            continue;
        QString error;
        const Value* stored = timeDict.find(key);
        // A parameter missing from the copied dictionary, or one that cannot be read, becomes the
        // constant 0 instead of keeping the old value.
        mSprite.setAxisEntry(
            axis, (stored ? AxisEntry::fromValue(*stored, &error) : std::nullopt).value_or(AxisEntry(0.0f)));
        // Stretches the pasted curve to this sprite's length: copied from 100 frames into 50 the
        // factor is 0.5, and a key at 80 lands on 40. Constants have no times to scale.
        if (resample && mSprite.axisEntry(axis).isCurve())
            ResampleBezierXFactor(axis, static_cast<float>(width / copiedWidth));
    }
    // Brings the tables up to date with the new duration and curves in one go, since resampling
    // above did not.
    mSprite.MakeParametersCodeDurationChanged();
    SpriteTreeViews::current().UpdateAllWindowsWithSelectedSprite();
    return true;
}
