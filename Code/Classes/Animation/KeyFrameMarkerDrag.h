#pragma once

#include "Animation/CurveRulerMarkers.h"
#include "Animation/OVUndoBracket.h"

#include <QString>

#include <memory>
#include <vector>

class ZTSprite;

// A drag of a key-frame marker of the timeline's ruler: the keys of every multi-selected sprite at the
// marker's frame move together, never onto or past a neighbouring key frame of the selected sprite or of any
// sprite whose keys move, nor out of the selected sprite's span, as one undo step "Move KeyFrame". Dragged
// off the ruler with Command, the keys go instead, as one step "Delete KeyFrame" that puts them back where
// they were before the drag.
class KeyFrameMarkerDrag
{
public:
    static constexpr int kSnapStep = 10;

    // The drag of the key frame at `frame`, or null when none may move (no selected sprite, a locked one,
    // an export running).
    static std::unique_ptr<KeyFrameMarkerDrag> begin(int frame);
    ~KeyFrameMarkerDrag();
    KeyFrameMarkerDrag(const KeyFrameMarkerDrag&) = delete;
    KeyFrameMarkerDrag& operator=(const KeyFrameMarkerDrag&) = delete;

    int minFrame() const { return mRange.first; }
    int maxFrame() const { return mRange.last; }
    // One step; Command keeps to tens. Answers the frame the keys are at.
    int moveTo(double location, bool command);
    int frame() const { return mFrame; }
    // The marker left the ruler for good: the keys go back to their frame and are removed.
    void remove();
    // Ends the drag; the action name recorded, or a null string when the keys are where they started.
    QString finish();

private:
    KeyFrameMarkerDrag(int frame, std::vector<ZTSprite*> sprites);
    // Keeps the drag between the sprite's key frames before and after the start frame.
    void keepBetweenNeighbours(ZTSprite& sprite);
    void collectAt(int frame);
    void moveKeysTo(int frame);

    int mStartFrame;
    int mFrame;
    CurveRulerMarkers::KeyFrameRange mRange;
    bool mFinished = false;
    std::vector<ZTSprite*> mSprites;
    std::unique_ptr<OVUndoBracket> mUndo;
};
