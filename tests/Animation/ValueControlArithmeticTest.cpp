/*
 * Checks the arithmetic that turns a drag, a typed number or a stepper click into a control's
 * value, and the limits, text and level bar that go with it. Limits come from the tag at load, are
 * narrowed or widened at the press from a PressContext, and then feed the clamping. Timing tags
 * can be shown in frames or in seconds at 60 frames to the second, while their limits stay in
 * frames, so several tests cross between the two units.
 */
#include "Animation/ValueControlArithmetic.h"
#include "Animation/PlaybackClock.h"
#include "Objects/InspectorTag.h"

#include <gtest/gtest.h>

using namespace ValueControlArithmetic;
namespace Tag = InspectorTag;

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier, so
// these names follow the Mac keyboard and are not swapped.
constexpr Qt::KeyboardModifiers kCommand = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kOption = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kControl = Qt::MetaModifier;

} // namespace

TEST(ValueControlArithmeticTest, DragsByModifier)
{
    struct Case
    {
        int tag;
        float base;
        float d;
        Qt::KeyboardModifiers modifiers;
        float expected;
    };
    // Position: Option scales the distance by 0.1 (37 + 1.2), Control by 10 (37 + 120), and
    // Command cuts the result toward zero to a multiple of 10, so 49 gives 40 and -93 gives -90.
    // Rotation uses 5 for both: 9 gives 5, and Control turns 12 into 60. Reflection moves 0.01 a
    // point, with or without Control.
    const Case cases[] = {
        {Tag::kPosX, 37, 12, kNone, 49},
        {Tag::kPosX, 37, 12, kCommand, 40},
        {Tag::kPosX, 37, 12, kOption, 38.2f},
        {Tag::kPosX, 37, 12, kControl, 157},
        {Tag::kPosX, -37, -56, kCommand, -90},
        {Tag::kRotX, 0, 12, kCommand, 10},
        {Tag::kRotX, 0, 13, kCommand, 10},
        {Tag::kRotX, 0, 9, kCommand, 5},
        {Tag::kRotX, 0, 12, kControl, 60},
        {Tag::kReflection, 0.2f, 50, kNone, 0.7f},
        {Tag::kReflection, 0.2f, 50, kControl, 0.7f},
        {Tag::kShininess, 10, 5, kControl, 15},
        {Tag::kFade, 50, 10, kOption, 60},
        {Tag::kDuration, 120, 30, kNone, 150},
        {Tag::kDuration, 120, 3, kCommand, 120},
    };
    // The tolerance covers decimals such as 38.2 that a float cannot hold exactly.
    for (const Case& c : cases)
        EXPECT_NEAR(draggedValue(c.tag, c.base, c.d, c.modifiers), c.expected, 1e-4)
            << c.tag << " " << c.base << "+" << c.d << " " << int(c.modifiers);
}

TEST(ValueControlArithmeticTest, DurationInSecondsDraggedThirtyPointsShowsTwoAndAHalf)
{
    // The drag runs in frames: 2 seconds are 120, 30 points make 150, and dividing by 60 gives the
    // 2.5 seconds that are clamped and shown.
    const Limits limits = limitsAtLoad(Tag::kDuration);
    const float shown =
        clampedValue(Tag::kDuration, draggedValue(Tag::kDuration, 2.0f * 60, 30, kNone) / 60, limits, true);
    EXPECT_EQ(fieldText(Tag::kDuration, shown, true), "2.50");
    EXPECT_EQ(wholeFramesOfSeconds(shown), 150);
}

TEST(ValueControlArithmeticTest, TypedSecondsKeepWholeFrames)
{
    // 2.519 seconds are 151.14 frames, so the value becomes 151/60, about 2.5167, which shows as
    // 2.52. It must convert back to 151 although a float cannot hold 151/60 exactly.
    const float kept = typedTimingValue(Tag::kStart, 2.519f, true);
    EXPECT_EQ(wholeFramesOfSeconds(kept), 151);
    EXPECT_EQ(fieldText(Tag::kStart, kept, true), "2.52");
    EXPECT_EQ(fieldText(Tag::kStart, 151, false), "151");
    EXPECT_EQ(typedTimingValue(Tag::kPosX, 2.519f, true), 2.519f);
    // 2.51 seconds are 150.6 frames and count as 150: part frames are dropped, not rounded.
    EXPECT_EQ(wholeFramesOfSeconds(2.51f), 150);
    EXPECT_EQ(wholeFramesOfSeconds(2.5f), 150);
}

TEST(ValueControlArithmeticTest, LimitsAtLoadAndAtPress)
{
    struct Case
    {
        int tag;
        Limits load;
        Limits press;
    };
    PressContext context;
    context.parameter6 = 80;
    context.parameter48 = 30;
    context.parameter49 = 100;
    context.spriteStart = 90.7f;
    context.scrollExtent = 500;
    // Each case gives the limits at load, then at press. The end's minimum rises from 4 to 94,
    // which is the start of 90.7 plus 4 without the fraction. The radius goes the other way and
    // loses its lower bound of 0, and the scroll offset takes its maximum of 500 from the context
    // but still wraps.
    const Case cases[] = {
        {Tag::kFade, {0, 100, false}, {0, 100, false}},
        {Tag::kVolume, {0, 255, false}, {0, 255, false}},
        {47, {-1e9f, 1e9f, true}, {0, 360, false}},
        {48, {-1e9f, 1e9f, true}, {0, 80, false}},
        {49, {-1e9f, 1e9f, true}, {0, 150, false}},
        {53, {-1e9f, 1e9f, true}, {0, 40, false}},
        {Tag::kEnd, {4, 1e9f, false}, {94, 1e9f, false}},
        {Tag::kDuration, {4, 1e9f, false}, {4, 1e9f, false}},
        {Tag::kSlices, {3, 128, false}, {3, 128, false}},
        // The clock keeps no end before 0: the field would show a typed -5 over an animation of 0 frames.
        // Its largest end is what a document may hold, which the field must show.
        {Tag::kAnimationDuration,
         {0, float(PlaybackClock::kMaxEndTime), false},
         {0, float(PlaybackClock::kMaxEndTime), false}},
        // A stage of no side, or of more than a document keeps, would not open again once saved.
        {Tag::kStageWidth, {1, 16384, false}, {1, 16384, false}},
        {Tag::kStageHeight, {1, 16384, false}, {1, 16384, false}},
        {Tag::kRadius, {0, 1e9f, false}, {-1e9f, 1e9f, false}},
        {Tag::kScrollOffset, {-1e9f, 1e9f, true}, {0, 500, true}},
        {Tag::kPosX, {-1e9f, 1e9f, true}, {-1e9f, 1e9f, true}},
    };
    for (const Case& c : cases) {
        const Limits load = limitsAtLoad(c.tag);
        EXPECT_EQ(load.minValue, c.load.minValue) << c.tag;
        EXPECT_EQ(load.maxValue, c.load.maxValue) << c.tag;
        EXPECT_EQ(load.wraps, c.load.wraps) << c.tag;
        // The load limits are passed in because tags that need nothing from the context must come
        // back with them unchanged.
        const Limits press = limitsAtPress(c.tag, context, load);
        EXPECT_EQ(press.minValue, c.press.minValue) << c.tag;
        EXPECT_EQ(press.maxValue, c.press.maxValue) << c.tag;
        EXPECT_EQ(press.wraps, c.press.wraps) << c.tag;
    }
}

TEST(ValueControlArithmeticTest, ClampingOfTimingInSecondsUsesFrameLimits)
{
    const Limits limits{4, 1e9f, false};
    // 0.01 seconds are 0.6 of a frame, under the minimum of 4 frames, so the result is 4/60 of a
    // second.
    EXPECT_NEAR(clampedValue(Tag::kDuration, 0.01f, limits, true), 4.0f / 60, 1e-6);
    EXPECT_EQ(clampedValue(Tag::kDuration, 1, limits, false), 4);
    EXPECT_EQ(clampedValue(Tag::kFade, 140, limitsAtLoad(Tag::kFade), false), 100);
}

TEST(ValueControlArithmeticTest, StepperIncrements)
{
    EXPECT_EQ(stepperIncrement(Tag::kPosX, kNone, false), 1);
    EXPECT_FLOAT_EQ(stepperIncrement(Tag::kPosX, kOption, false), 0.1f);
    EXPECT_EQ(stepperIncrement(Tag::kPosX, kControl, false), 10);
    EXPECT_EQ(stepperIncrement(Tag::kRotX, kControl, false), 5);
    EXPECT_FLOAT_EQ(stepperIncrement(Tag::kReflection, kNone, false), 0.01f);
    EXPECT_FLOAT_EQ(stepperIncrement(Tag::kShininess, kNone, false), 0.1f);
    // In seconds a plain step is still one frame, 1/60, and Control makes it a whole second.
    EXPECT_FLOAT_EQ(stepperIncrement(Tag::kStart, kNone, true), 1.0f / 60);
    EXPECT_EQ(stepperIncrement(Tag::kStart, kControl, true), 1);
    EXPECT_EQ(stepperIncrement(Tag::kStart, kNone, false), 1);
}

TEST(ValueControlArithmeticTest, LevelBarScalesFromTheMinimum)
{
    // The fraction is (value - minimum) / (maximum - minimum), so -50 in -100 to 100 is 50/200.
    // Values above the range stop at 1, and an empty range gives 0 instead of dividing by zero.
    EXPECT_FLOAT_EQ(levelFraction(4, {4, 104, false}), 0.0f);
    EXPECT_FLOAT_EQ(levelFraction(54, {4, 104, false}), 0.5f);
    EXPECT_FLOAT_EQ(levelFraction(-50, {-100, 100, false}), 0.25f);
    EXPECT_FLOAT_EQ(levelFraction(500, {0, 100, false}), 1.0f);
    EXPECT_FLOAT_EQ(levelFraction(1, {1, 1, false}), 0.0f);
}
