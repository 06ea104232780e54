/*
 * Checks three small sets of timeline rules: the zoom slider's scale and its commands, the ruler
 * unit with the default sprite length that goes with it, and the icon name for a sprite kind. Zoom
 * and ruler state live in globals, so the tests set their starting values first and put the export
 * flag back.
 */
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteKindIcons.h"
#include "Animation/SpriteRulerUnits.h"
#include "Animation/TimelineHooks.h"
#include "Animation/TimelineZoom.h"
#include "Objects/AnimationGlobals.h"

#include <gtest/gtest.h>

namespace {

struct ZoomCase
{
    double slider;
    double framesPerPoint;
    const char* label;
};

TEST(TimelineZoomTest, TheSliderGivesFramesPerPointAndTheLabel)
{
    // From 20 up, a step of the slider adds one frame per point, so 25 gives 25 - 19 = 6. Below 20
    // it divides, so 17 gives 1 / (21 - 17) = 0.25 and the label turns round to 4:1.
    for (const ZoomCase& c : {ZoomCase{20, 1.0, "Scale: 1:1"}, ZoomCase{21, 2.0, "Scale: 1:2"},
                              ZoomCase{25, 6.0, "Scale: 1:6"}, ZoomCase{19, 0.5, "Scale: 2:1"},
                              ZoomCase{17, 0.25, "Scale: 4:1"}, ZoomCase{18, 1.0 / 3.0, "Scale: 3:1"}}) {
        const TimelineZoom::Scale scale = TimelineZoom::ScaleOfSlider(c.slider);
        EXPECT_DOUBLE_EQ(scale.framesPerPoint, c.framesPerPoint) << c.slider;
        EXPECT_EQ(scale.label, c.label) << c.slider;
    }
}

TEST(TimelineZoomTest, CommandsStepTheSliderExceptDuringAnExport)
{
    gZoomSpriteViewSlider = 20.0;
    EXPECT_TRUE(TimelineZoom::ChooseZoomSpriteViewOne(TimelineZoom::kTagZoomIn));
    EXPECT_DOUBLE_EQ(gZoomSpriteViewSlider, 19.0);
    EXPECT_DOUBLE_EQ(gZoomSpriteViewFactor, 0.5);
    TimelineZoom::ChooseZoomSpriteViewOne(TimelineZoom::kTagZoomOut);
    TimelineZoom::ChooseZoomSpriteViewOne(TimelineZoom::kTagZoomOut);
    EXPECT_DOUBLE_EQ(gZoomSpriteViewFactor, 2.0);

    gIsExporting = true;
    EXPECT_FALSE(TimelineZoom::ChooseZoomSpriteViewOne(TimelineZoom::kTagOneToOne));
    gIsExporting = false;
    // The refused command left the slider at 21, where two steps out from 19 had put it.
    EXPECT_DOUBLE_EQ(gZoomSpriteViewSlider, 21.0);
    TimelineZoom::ChooseZoomSpriteViewOne(TimelineZoom::kTagOneToOne);
    EXPECT_DOUBLE_EQ(gZoomSpriteViewFactor, 1.0);
}

TEST(SpriteRulerUnitsTest, SecondsMakeTwelveSecondSpritesAndTheSameUnitTwiceChangesNothing)
{
    // -1 is neither unit, so the first call counts as a change whatever ran before.
    gSpriteRulerUnits = -1;
    EXPECT_TRUE(SpriteRulerUnits::SetSpriteRulerUnits(0));
    EXPECT_FALSE(SpriteRulerUnits::SetSpriteRulerUnits(0));
    EXPECT_EQ(gDefaultSpriteDuration, 800);
    EXPECT_TRUE(SpriteRulerUnits::SetSpriteRulerUnits(1));
    // Twelve seconds at 60 frames each.
    EXPECT_EQ(gDefaultSpriteDuration, 720);
    EXPECT_EQ(TimelineHooks::current().defaultSpriteDuration(), 720);
    EXPECT_STREQ(SpriteRulerUnits::rulerUnitName(), "Seconds");
    // Any unit but ticks is seconds.
    EXPECT_FALSE(SpriteRulerUnits::SetSpriteRulerUnits(5));
    EXPECT_TRUE(SpriteRulerUnits::SetSpriteRulerUnits(0));
    EXPECT_EQ(gDefaultSpriteDuration, 800);
    EXPECT_STREQ(SpriteRulerUnits::rulerUnitName(), "Ticks");
}

TEST(SpriteKindIconsTest, KindsWithoutAnIconOfTheirOwnShowARectangle)
{
    // The values -2 and 29 show that numbers at the outer ends get the rectangle as well.
    const std::pair<int, const char*> cases[] = {
        {0, "icn_folder"},    {1, "icn_song"},     {3, "icn_rectangle"},  {16, "icn_extrude"},
        {24, "icn_extrude"},  {25, "icn_extrude"}, {26, "icn_rectangle"}, {27, "icn_rectangle"},
        {28, "icn_filter"},   {18, "icn_camera"},  {21, "icn_light"},     {-2, "icn_rectangle"},
        {29, "icn_rectangle"}};
    for (const auto& [kind, icon] : cases)
        EXPECT_EQ(SpriteKindIcons::IconForSpriteKind(kind), icon) << kind;
}

} // namespace
