#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <functional>

// The camera and light settings that no value control writes: the camera's border colour, orthographic
// projection, depth test and depth-buffer clearing; the light's three colours and its kind. Each command
// acts on the selected sprites of the right kind when the sprite the inspector shows is of that kind, and
// makes one undo step named for one or several sprites (none when nothing changed).
class CameraLightCommands
{
public:
    struct Views
    {
        // The whole inspector is filled again.
        std::function<void()> refresh;
        // The selected camera's distance field and its caption ("Zoom" when orthographic).
        std::function<void(float value, bool ortho)> showCameraDistance;
    };

    explicit CameraLightCommands(Views views) : mViews(std::move(views)) {}

    // 7007 border colour, 7008 ortho, 7009 depth, 7010 clear depth buffer.
    void ChooseCameraBorderColor(const RGBAColor& colour) const;
    void ChooseCameraSwitch(int tag, bool on) const;
    // A light colour well (34, 38 or 42) chose a colour: its four parameters in percent.
    void ChooseSpriteLightColor(int tag, const RGBAColor& colour) const;
    // 0 directional, 1 point, 2 spot; the spot angle follows in a second step.
    void ChooseSpriteLightKind(int kind) const;

private:
    Views mViews;
};
