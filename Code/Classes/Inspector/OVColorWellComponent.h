#pragma once

class OVColorWell;

// One component (red, green, blue or alpha, in percent) of a light colour well, standing for its
// parameter so that the inspector can show and enable it like any other parameter control. Enabling and
// the key-frame state belong to the owning well.
class OVColorWellComponent
{
public:
    OVColorWellComponent(OVColorWell& well, int tag) : mWell(well), mTag(tag) {}

    int tag() const { return mTag; }
    void setFloatValue(float percent) { mValue = percent; }
    float floatValue() const { return mValue; }
    void setEnabled(bool enabled);
    bool isEnabled() const;
    void SetKeyFrameButtonState(bool on);
    bool gKeyFrameState() const;
    void RefreshColorWell();

private:
    OVColorWell& mWell;
    int mTag;
    float mValue = 0.0f;
};
