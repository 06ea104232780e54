/*
 * Works out the limits, steps, clamping and text behind the inspector's value controls, choosing
 * by tag number and keeping no state. A control takes limits from limitsAtLoad when it is made and
 * from limitsAtPress at a press; a drag then needs draggedValue followed by clampedValue, because
 * draggedValue knows no limits. Timing limits stay in frames even where the control shows seconds,
 * so clampedValue multiplies by 60 before it compares. Typed text comes in through typedNumber and
 * typedTimingValue.
 */
#include "Animation/ValueControlArithmetic.h"

#include "Animation/PlaybackClock.h"
#include "Objects/InspectorTag.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Tag = InspectorTag;

namespace ValueControlArithmetic {

namespace {

// One billion is exact in a float, so widening this limit to double in clampedValue brings in no
// rounding.
constexpr float kValueControlHuge = 1e9f;
// The widest and tallest stage a document keeps: a saved document with a larger one is read without its size.
constexpr float kMaxStageSide = 16384;

bool inRange(int tag, int first, int last)
{
    return tag >= first && tag <= last;
}

} // namespace

double wholeFramesOfSeconds(double seconds)
{
    // A value that shows whole frames (151 / 60, often held in a float) may multiply back to just below them.
    constexpr double kFloatSlack = 1e-3;
    const double frames = seconds * 60.0;
    // The slack points away from zero on either side: 150.9995 frames count as 151 and -150.9995
    // as -151, while 150.998 still truncates to 150.
    return std::trunc(frames + (frames < 0.0f ? -kFloatSlack : kFloatSlack));
}

bool isTimingInSeconds(int tag, bool secondsUnit)
{
    return secondsUnit && Tag::isTiming(tag);
}

Limits limitsAtLoad(int tag)
{
    // A tag met neither here nor by a case below gets the open default, whose wraps flag also
    // tells limitsAtPress that the tag has no bounds of its own.
    if (inRange(tag, 12, 15) || tag == 24 || inRange(tag, 69, 71))
        return {0, 100, false};
    switch (tag) {
    case Tag::kVolume:
        return {0, 255, false};
    case Tag::kStart:
    case Tag::kRadius:
        return {0, kValueControlHuge, false};
    case Tag::kAnimationDuration:
        return {0, static_cast<float>(PlaybackClock::kMaxEndTime), false};
    case Tag::kEnd:
    case Tag::kDuration:
        // Counted in frames. No start is known here, so limitsAtPress raises the minimum of kEnd
        // by the sprite's start.
        return {4, kValueControlHuge, false};
    case Tag::kReflection:
    case Tag::kSpecular:
        return {0, 1, false};
    case Tag::kShininess:
        return {0, 128, false};
    case Tag::kStageWidth:
    case Tag::kStageHeight:
        return {1, kMaxStageSide, false};
    case Tag::kSlices:
        return {3, 128, false};
    case Tag::kScrollSpeed:
        return {0, 5000, false};
    case Tag::kStaticLightSpotAngle:
        return {0, 180, false};
    case Tag::kCameraBorder:
        return {-128, 128, false};
    case Tag::kPathNodeInLength:
    case Tag::kPathNodeOutLength:
        return {0, kValueControlHuge, false};
    default:
        return {-kValueControlHuge, kValueControlHuge, true};
    }
}

Limits limitsAtPress(int tag, const PressContext& context, const Limits& loaded)
{
    switch (tag) {
    case 46:
    case 51:
        return {-kValueControlHuge, kValueControlHuge, true};
    case 47:
    case 52:
        return {0, 360, false};
    case 48:
        // The two angles share 180 degrees: with parameter49 at 50, this one stops at 130, and the
        // next case does the same the other way round.
        return {0, 180 - context.parameter49, false};
    case 49:
        return {0, 180 - context.parameter48, false};
    case 50:
        return {0, 100, false};
    case 53:
        return {0, context.parameter6 * 0.5f, false};
    case Tag::kEnd:
        // The end stays at least 4 frames after the start: a start of 10.7 gives a minimum of 14.
        return {std::trunc(context.spriteStart) + 4, kValueControlHuge, false};
    case Tag::kScrollOffset:
        return {0, context.scrollExtent, loaded.wraps};
    case Tag::kStaticLightSpotAngle:
        return {0, 100, loaded.wraps};
    case Tag::kCameraBorder:
        return {-128, 128, loaded.wraps};
    default:
        break;
    }
    const Limits atLoad = limitsAtLoad(tag);
    // Tags open at load, and the radius, lose their lower bound here but keep the maximum and the
    // wraps flag they came with.
    if (atLoad.wraps || tag == Tag::kRadius)
        return {-kValueControlHuge, loaded.maxValue, loaded.wraps};
    return atLoad;
}

Steps dragSteps(int tag)
{
    if (inRange(tag, Tag::kRotX, Tag::kRotZ))
        return {0.1f, 5.0f};
    if (Tag::isTiming(tag) || tag == Tag::kFade)
        return {1.0f, 10.0f};
    return {0.1f, 10.0f};
}

double draggedValue(int tag, double base, float d, Qt::KeyboardModifiers modifiers)
{
    const Steps steps = dragSteps(tag);
    if (modifiers.testFlag(Qt::ControlModifier)) {
        // Snaps the sum, not the movement, and towards zero: base 47 dragged by 6 is 53 and gives
        // 50, while -47 gives -40. The snaps of dragSteps are 5 or 10, so the whole division
        // cannot meet a zero.
        const long long whole = static_cast<long long>(std::trunc(base + d));
        const long long snap = static_cast<long long>(steps.snap);
        return static_cast<double>(whole / snap * snap);
    }
    if (modifiers.testFlag(Qt::AltModifier))
        return base + d * steps.fine;
    // Both run from 0 to 1, so a plain drag of 100 points covers the whole range.
    if (tag == Tag::kReflection || tag == Tag::kSpecular)
        return base + d * 0.01f;
    if (tag == Tag::kShininess)
        return base + d;
    if (modifiers.testFlag(Qt::MetaModifier))
        return base + d * steps.snap;
    return base + d;
}

float modifiedStep(float step, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::MetaModifier))
        return step * 10.0f;
    if (modifiers.testFlag(Qt::AltModifier))
        return step * 0.1f;
    return step;
}

float stepperIncrement(int tag, Qt::KeyboardModifiers modifiers, bool secondsUnit)
{
    Steps steps = dragSteps(tag);
    const bool seconds = isTimingInSeconds(tag, secondsUnit);
    // In seconds the fine step is one frame and the snap one second; a plain click also moves one
    // frame.
    if (seconds)
        steps = {1.0f / 60.0f, 1.0f};
    if (modifiers.testFlag(Qt::AltModifier) || tag == Tag::kShininess)
        return steps.fine;
    if (tag == Tag::kReflection || tag == Tag::kSpecular)
        return 0.01f;
    if (modifiers.testFlag(Qt::MetaModifier))
        return steps.snap;
    return seconds ? steps.fine : 1.0f;
}

double clampedValue(int tag, double value, const Limits& limits, bool secondsUnit)
{
    if (isTimingInSeconds(tag, secondsUnit)) {
        // A limit of 4 frames turns 0.05 seconds, which is 3 frames, into 4 / 60 seconds.
        if (value * 60.0 < limits.minValue)
            return limits.minValue / 60.0;
        if (value * 60.0 > limits.maxValue)
            return limits.maxValue / 60.0;
        return value;
    }
    return std::clamp(value, double(limits.minValue), double(limits.maxValue));
}

QString fieldText(int tag, double value, bool secondsUnit)
{
    if (Tag::isTiming(tag) || tag == Tag::kAnimationDuration)
        return QString::asprintf(secondsUnit ? "%.2f" : "%.0f", value);
    // Whole numbers in full (a long document's end frame); others as precise as the model's floats.
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(value, 'f', 0);
    // Seven digits would show 12345678 as 1.234568e+07, so whole numbers have to leave before this
    // line.
    return QString::number(value, 'g', 7);
}

double typedTimingValue(int tag, double value, bool secondsUnit)
{
    if (!secondsUnit || !(Tag::isTiming(tag) || tag == Tag::kAnimationDuration))
        return value;
    // Typing 1.51 means 90.6 frames, kept as 90, so the value becomes 1.5.
    return wholeFramesOfSeconds(value) / 60.0;
}

std::optional<double> typedNumber(const QString& text)
{
    bool ok = false;
    double number = 0.0;
    // The C locale goes first so that "1.5" reads alike for every user; "1,5" fails there and gets
    // its chance with the user's own locale.
    for (QLocale locale : {QLocale::c(), QLocale()}) {
        locale.setNumberOptions(QLocale::RejectGroupSeparator);
        number = locale.toDouble(text.trimmed(), &ok);
        if (ok)
            break;
    }
    if (!ok || std::isnan(number))
        return std::nullopt;
    return number;
}

float levelFraction(float value, const Limits& limits)
{
    const float span = limits.maxValue - limits.minValue;
    // An empty or reversed range shows an empty bar instead of dividing by zero.
    if (span <= 0.0f)
        return 0.0f;
    return std::clamp((value - limits.minValue) / span, 0.0f, 1.0f);
}

} // namespace ValueControlArithmetic
