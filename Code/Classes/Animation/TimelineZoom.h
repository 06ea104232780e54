#pragma once

#include <QString>

// The timeline's zoom step (20 shows one frame a point; each step above adds a frame per point, each below
// a point per frame) and the frames per point it gives. The bars view and the rulers apply the factor.
extern double gZoomSpriteViewSlider;
extern double gZoomSpriteViewFactor;

class TimelineZoom
{
public:
    static constexpr double kOneToOne = 20.0;

    // The commands' tags: back to one to one, zoom in, zoom out.
    enum Tag
    {
        kTagOneToOne = 0,
        kTagZoomIn = 1,
        kTagZoomOut = 2
    };

    struct Scale
    {
        double framesPerPoint = 1.0;
        // "Scale: 1:%d" (frames per point) or "Scale: %d:1" (points per frame), filled in.
        QString label;
    };

    static Scale ScaleOfSlider(double slider);
    // Moves gZoomSpriteViewSlider by the command's tag and sets gZoomSpriteViewFactor from it; false (and
    // nothing changed) during an export.
    static bool ChooseZoomSpriteViewOne(int tag);
    // Sets gZoomSpriteViewFactor from gZoomSpriteViewSlider; false during an export.
    static bool SetZoomSpriteView();
};
