#pragma once

#include <vector>

class ZTSprite;

// The proportion locks of the geometry and camera panes (preferences "LockSizeX", "LockSizeY",
// "LockSizeZ", "LockSizeCamera").
struct SizeLocks
{
    bool x = true;
    bool y = true;
    bool z = true;
    bool camera = true;
};

// One value a control sends: its tag, its value, the face of the surface row holding it (surface controls
// only) and whether Shift was down.
struct InspectorValue
{
    int tag = 0;
    float value = 0.0f;
    int row = 0;
    bool shift = false;
};

// Writes a value sent by a control into the selection: the selected sprites (gMultiSelectedSprites, the
// selected sprite gSpritesSelectedSprite among them), their scene objects, their faces or the selected
// path node. Edits move every selected sprite by as much as the selected sprite moves, or scale them by the
// ratio of the sizes snapshotted when the edit began (ZTSprite::SetLatestSize), or set the value, as each
// tag asks. It brackets no undo (the sending control does) and redraws nothing but the controls it names
// through InspectorHooks: the stage shows the change on its next tick. Tags of the stage (1001-1004) and the
// text editor (120001) belong to the windows that own those settings.
class InspectorValueWriter
{
public:
    InspectorValueWriter(SizeLocks locks, bool secondsUnit) : mLocks(locks), mSeconds(secondsUnit) {}

    void SetValueToSprite(const InspectorValue& sent) const;

    // A timing value typed or dragged in the time unit, in whole frames (seconds × 60 truncated).
    static float framesOfTimingValue(float value, bool secondsUnit);

private:
    void writeOffset(int tag, float value, bool absolute) const;
    void writeSize(int tag, float value, bool shift) const;
    void writeCameraDistance(float value) const;
    void writeCameraViewport(int tag, float value) const;
    void writeTiming(int tag, float value) const;
    void writeSurface(const InspectorValue& sent) const;
    void writeObjectOption(int tag, float value) const;
    void writePathNode(int tag, float value) const;
    static std::vector<ZTSprite*> cameraSprites();
    static bool isLocked(SizeLocks locks, int sizeTag);

    SizeLocks mLocks;
    bool mSeconds;
};
