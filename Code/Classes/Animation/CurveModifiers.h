#pragma once

#include <Qt>

// The modifier keys a curve-window gesture reads, by their roles on the desktop of origin: `command`
// (Ctrl) snaps to the 10-unit grid, `option` (Alt) keeps handle fractions or mirrors a handle, `control`
// (Meta) frees a handle from its twin or snaps the time marker to key frames, `shift` locks an axis.
struct CurveModifiers
{
    bool command = false;
    bool option = false;
    bool control = false;
    bool shift = false;

    static CurveModifiers fromQt(Qt::KeyboardModifiers modifiers)
    {
        return {modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::AltModifier),
                modifiers.testFlag(Qt::MetaModifier), modifiers.testFlag(Qt::ShiftModifier)};
    }
};
