#pragma once

#include <QString>
#include <Qt>

#include <optional>

// The numbers of the inspector's value controls, apart from their widgets: the limits of each tag, the
// step constants of drags and arrows, the value a drag gives, the clamping and the text a control shows.
// Modifiers follow the program's table: Command is Ctrl, Option is Alt, Control is Meta.
namespace ValueControlArithmetic {

struct Limits
{
    float minValue = -1e9f;
    float maxValue = 1e9f;
    bool wraps = true;
};

// What the limits at a press read of the selected sprite and its object.
struct PressContext
{
    float parameter6 = 0.0f;  // size X of the object
    float parameter48 = 0.0f; // the two pie angles
    float parameter49 = 0.0f;
    float spriteStart = 0.0f; // frames
    float scrollExtent = 0.0f;
};

// The step constants of a tag: the factor of Option and the snap of Command and Control.
struct Steps
{
    float fine = 0.1f;
    float snap = 10.0f;
};

// Seconds in whole frames: × 60 truncated towards zero.
double wholeFramesOfSeconds(double seconds);
// Whether the control edits a timing tag shown in seconds.
bool isTimingInSeconds(int tag, bool secondsUnit);

// The limits set when the control is made.
Limits limitsAtLoad(int tag);
// The limits a press sets again from the tag; where the table keeps a limit, `loaded` keeps it.
Limits limitsAtPress(int tag, const PressContext& context, const Limits& loaded);

Steps dragSteps(int tag);
// The value a drag of d points (rightwards positive) gives from `base`, before clamping; `base` is in
// frames for a timing control working in seconds. In double: a value past 2^24 (a long document's end
// frame) would lose whole units in a float.
double draggedValue(int tag, double base, float d, Qt::KeyboardModifiers modifiers);

// A window control's step under the modifiers: ten steps with Command, a tenth of one with Option.
float modifiedStep(float step, Qt::KeyboardModifiers modifiers);

// The arrows' step for one click.
float stepperIncrement(int tag, Qt::KeyboardModifiers modifiers, bool secondsUnit);

// The value a control keeps of `value`: a timing control in seconds compares value × 60 with its limits
// (which are always frames), every other control the value itself.
double clampedValue(int tag, double value, const Limits& limits, bool secondsUnit);

// The text of the number field: timing values and the animation's duration with two decimals in seconds,
// whole frames otherwise; every other value in its shortest form.
QString fieldText(int tag, double value, bool secondsUnit);
// A timing value typed in seconds holds whole frames only: × 60 truncated, ÷ 60.
double typedTimingValue(int tag, double value, bool secondsUnit);
// The number typed into a field: written as the field shows numbers (a decimal point), or with the
// decimal separator of the user's locale; never with thousands separators, which a comma or a point could
// be mistaken for. None for text that is not a number, and for "nan", which passes every limit.
std::optional<double> typedNumber(const QString& text);

// The fraction of the level bar a value fills: (value - minimum) / (maximum - minimum), within 0 and 1.
float levelFraction(float value, const Limits& limits);

} // namespace ValueControlArithmetic
