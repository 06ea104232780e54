#pragma once

#include "Objects/CameraRecord.h"

// The defaults of the nine view cameras of a stage view: 0 front, 1 back, 2 left, 3 right, 4 top,
// 5 bottom (orthographic), 6 work, 7 default (perspective), 8 the animation's camera sprites.
namespace ViewCameraDefaults {

constexpr int kCameraCount = 9;
constexpr int kSpriteCamera = 8;
constexpr int kDefaultCamera = 7;
constexpr float kDistance = 928.0f;

// Camera `index` as a new view has it. Camera 7 takes the view's size as its viewport; `previous` gives the
// fields a reset keeps (the depth clear and, except for camera 7, the viewport).
CameraRecord camera(int index, int viewWidth, int viewHeight, const CameraRecord& previous = CameraRecord());

} // namespace ViewCameraDefaults
