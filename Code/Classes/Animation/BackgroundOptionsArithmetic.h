#pragma once

#include "Animation/ValueControlArithmetic.h"

#include <Qt>

// The numbers of the background options window's value controls, apart from their widgets: the range,
// drag and arrow unit and double-click default of each tag, and the value a drag gives. The tags are the
// background's (origin 2004-2005, size 2006-2007, movie start 2010, angle 2015, movie duration 2016, tile
// gap 2018, scale 2020-2021, volume 2022). Modifiers follow the program's table: Option is Alt, Control
// is Meta.
namespace BackgroundOptionsArithmetic {

ValueControlArithmetic::Limits limits(int tag);
// The step of one point of drag, and of one arrow click.
float unit(int tag);
float defaultValue(int tag);
// The unit × 10 with Control, × 0.1 with Option, else the unit.
float factor(int tag, Qt::KeyboardModifiers modifiers);
// `base` plus a drag of d points (rightwards positive), clamped to the tag's range.
float draggedValue(int tag, float base, float d, Qt::KeyboardModifiers modifiers);

} // namespace BackgroundOptionsArithmetic
