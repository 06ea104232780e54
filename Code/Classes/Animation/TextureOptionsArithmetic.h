#pragma once

#include "Animation/ValueControlArithmetic.h"

#include <QRectF>
#include <Qt>

// The numbers of the Texture Options window's value controls, apart from their widgets: the range, drag
// and arrow unit and double-click default of each tag, the value a drag gives, and how a shown value
// becomes the value a face keeps (percent to fraction). Modifiers follow the program's table: Option is
// Alt, Control is Meta.
namespace TextureOptionsArithmetic {

ValueControlArithmetic::Limits limits(int tag);
// The step of one point of drag, and of one arrow click.
float unit(int tag);
float defaultValue(int tag);
// The unit × 10 with Control, × 0.1 with Option, else the unit.
float factor(int tag, Qt::KeyboardModifiers modifiers);
// `base` plus a drag of d points (rightwards positive), clamped to the tag's range.
float draggedValue(int tag, float base, float d, Qt::KeyboardModifiers modifiers);

// Whether the control shows a unit's value in percent of the value a face keeps.
bool isPercent(int tag);
// What a face keeps of a shown value, and what a control shows of a kept one.
float keptValue(int tag, float shown);
float shownValue(int tag, float kept);

// The mapping rectangle a fill mode leaves: mode 0 (clamp to edge) always maps the whole face.
QRectF rectangleForFill(int fillMode, const QRectF& current);

} // namespace TextureOptionsArithmetic
