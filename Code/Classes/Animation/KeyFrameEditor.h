#pragma once

#include "Animation/KeyFrameCurve.h"
#include "Platform/PropertyList/Value.h"

#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class ZTSprite;

// The frame-values clipboard: one record per animated axis of the sprite copied ("param", "value",
// "keyFrameOn", "handlesDict"). Filled by CopyPositions, read by PastePositions.
extern ValueArray gFrameValuesClipboard;
// The sprite-values clipboard: the copied sprite's SpriteDict with "parametersFlags" and "objectVersion";
// the timeline's paste dialog adds "paramTagsToPaste", "changeStart", "changeDuration", "changeResample".
extern std::optional<Dict> gSpriteValuesClipboard;

// The key-frame edits of one sprite: keys added, removed, moved, retyped and raised on its axis curves;
// the commands at the current frame (recorded for undo through `gUndoObj`, when there is one); copying and
// pasting of frame values and sprite values; scaling and mirroring of curves. The inspector's key-frame
// button, the timeline's key-frame menus and markers and the curve window send these.
//
// Group tags name several axes: 7103 axes 0-2, 7104 3-5, 7105 6-8, 7106 9-11, 7107 12-14, 7108 17-19,
// 7109 20-22, 7110 25-27, 7111 28-30, 34 34-37, 38 38-41, 42 42-45; any other tag is that one axis.
class KeyFrameEditor
{
public:
    static constexpr int kNotFound = 0x7fffffff;
    static constexpr int kKeepCurrentValue = -101;
    static constexpr int kPreviousKeyValue = -102;
    static constexpr int kNextKeyValue = -103;
    static constexpr int kMirrorWithinSpan = 5009;
    // The group tag of every axis, for the commands at the current frame.
    static constexpr int kAllAxes = 7100;

    // `newSegments`: the segment that leads to a key added inside a curve (a line while Option is held
    // without Command).
    explicit KeyFrameEditor(ZTSprite& sprite,
                            KeyFrameCurve::SegmentKind newSegments = KeyFrameCurve::SegmentKind::Curve);

    // First and last axis of a group tag.
    static std::pair<int, int> GetMinAxisMaxAxisTag(int tag);

    // ---- Single keys and curves (undo is the caller's) ----

    void AddKeyFrameToAxisNoRefresh(int axis, int frame, float value);
    void AddKeyFrameToAxisAtGlobalTimeWithValue(int axis, int frame, float value);
    // Removes the key at the point's frame; the only key of a curve leaves its value as the axis constant.
    bool RemovePointFromAxis(const QPointF& point, int axis);
    void RemoveKeyFrameFromAxisAtGlobalTime(int axis, int frame);
    // which 1: the incoming handle of the key at the frame, 0: its outgoing handle; set to key + offset.
    void SetHandlePointOfAxisAtGlobalTimeToPoint(int which, int axis, int frame, const QPointF& offset);
    // "greenHandle" (incoming) and "orangeHandle" (outgoing) as offsets from the key, in point strings.
    std::optional<Dict> GetHandlePointsFromAxisAtGlobalTime(int axis, int frame) const;
    QPointF GetNextKeyPointFromAxis(int axis) const;
    QPointF GetPreviousKeyPointFromAxis(int axis) const;
    // Toggles the segment ending at the key at `spotOrigin` between straight and curved. `spotElement` is
    // the curve window's key point, -1 without one.
    void ChangeKindPoint(int axis, const QPointF& spotOrigin, int spotElement = -1);
    void ResampleBezierXFactor(int axis, float factor);
    void ResampleBezierYFactor(int axis, float factor);
    // Mirrors the curve in time between its first and last key, or within the sprite's span (5009).
    void MirrorBezierOffsetKind(int axis, int kind);

    // ---- The keys of all axes at one frame (collected by the sprite) ----

    void MoveKeyFrameElementsToGlobalTime(float frame);
    // Moves the whole key frames after timeline frame `frame` by `shift` frames; with a negative shift the
    // keys strictly inside the deleted span go and a key at its far edge lands on `frame`, in place of the
    // key its axis has there. The insert and delete frames commands send it and record the undo themselves.
    void ShiftPointsAfterTo(int frame, int shift);
    void RemoveAllPointsFromKeyFrame();
    std::array<bool, 76> CollectKeyFrameOnOff(int frame) const;
    std::vector<int>
    CollectKeyFrameMarkerLocationsOfVisibleBeziers(const std::array<bool, 76>& visible) const;
    int IndexOfKeyFrameMarkerLocation(int location) const;

    // ---- Commands at the current frame ----

    void AddKeyFrames(int tag);
    void RemoveKeyFrames(int tag);
    void RemoveAllKeyFramesFromAxis(int tag);
    void RemoveAllKeyFramesFromAllAxes();
    void ExecuteActionFromKeyFramePopUpSuperMenuTag(int tag, int action);

    void CopyPositions();
    // Whether the sprite took the paste: a locked one, or one given an empty clipboard, records nothing.
    bool PastePositions();
    void CopySpriteValues();
    bool PasteSpriteValues();

private:
    std::vector<int> usedAxesOfGroup(int tag) const;
    std::pair<int, int> popUpAxisRange(int tag) const;
    // The axis table at the current frame; outside the sprite's span, its nearest entry.
    float tableValueAtCurrentFrame(int axis) const;
    // The axis table at the current frame; outside the sprite's span, at the sprite's first frame.
    float tableValueOfSpanFrame(int axis) const;
    float tableValueAt(int axis, int index) const;
    int currentTableIndex() const;
    int localFrame(int frame) const;
    bool isSelectedSprite() const;
    void recordUndo(const char* actionName);
    void addKeyAtCurrentFrame(int axis);
    void removeCollectedKeys();
    // Removes the key at `frame` of every axis that has a key at `movingFrame`.
    void removeKeysMetAt(int movingFrame, int frame);
    void refreshAfterCommand();
    std::optional<QPointF> neighbourKey(int axis, bool next) const;

    ZTSprite& mSprite;
    KeyFrameCurve::SegmentKind mNewSegments;
};
