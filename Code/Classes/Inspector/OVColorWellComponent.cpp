/*
 * Forwards enabling, key-frame state and refreshing to the owning well, so the four components
 * share one state: disabling one disables them all.
 */
#include "Inspector/OVColorWellComponent.h"

#include "Inspector/OVColorWell.h"

void OVColorWellComponent::setEnabled(bool enabled)
{
    mWell.setWellEnabled(enabled);
}

bool OVColorWellComponent::isEnabled() const
{
    return mWell.isEnabled();
}

void OVColorWellComponent::SetKeyFrameButtonState(bool on)
{
    mWell.SetKeyFrameButtonState(on);
}

void OVColorWellComponent::RefreshColorWell()
{
    mWell.RefreshColorWell();
}

bool OVColorWellComponent::gKeyFrameState() const
{
    return mWell.gKeyFrameState();
}
