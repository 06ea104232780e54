#pragma once

#include "Animation/InspectorValueWriter.h"
#include "Inspector/ValueControlOwner.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class OVUndoBracket;
class ZTSprite;

// The owner of the inspector's value controls: an edit of the selection from press to release. The press
// takes the sizes and the undo snapshot of the sprites of the edit, every value goes through the value
// writer into the selection, and the release registers one undo step named "Set" and the parameter's name
// (or the control's title) when the value changed and the sprites are still those of the press.
class InspectorValueControls : public ValueControlOwner
{
public:
    // `locks` answers the proportion locks at each value; `seconds` whether timing shows seconds.
    InspectorValueControls(std::function<SizeLocks()> locks, std::function<bool()> seconds);
    ~InspectorValueControls() override;

    // Other windows' tags sent through the inspector (the stage fields, the text editor): handled first.
    void setOwnTagHandler(std::function<bool(int tag, double value)> handler)
    {
        mOwnTags = std::move(handler);
    }
    // The controls of an axis group, for the Shift double click.
    void setGroupControls(std::function<std::vector<OVSlider*>(int firstAxis)> controls)
    {
        mGroupControls = std::move(controls);
    }

    bool acceptsEdits(const OVSlider& control) const override;
    bool secondsUnit() const override { return mSeconds(); }
    double startingValue(const OVSlider& control) const override;
    ValueControlArithmetic::Limits limitsAtPress(const OVSlider& control) const override;
    void beginEdit(OVSlider& control) override;
    void valueChanged(OVSlider& control) override;
    void endEdit(OVSlider& control) override;
    void doubleClicked(OVSlider& control, bool shift) override;
    // A sprite was made or went away: the edit ends without reading the sprites it held (they may be gone)
    // and records nothing; what it changed stays. Its control is released, so the rest of the drag and the
    // release do nothing.
    void abandonEdit();

    // The write path of one value (the controller's SetValueToSprite).
    // In double: the stage's duration is a whole frame count that a float would round past 2^24.
    void SetValueToSprite(int tag, double value, int row, bool shift);
    static QString actionNameOf(const OVSlider& control);

private:
    std::vector<ZTSprite*> spritesOfEdit(int tag) const;

    std::function<SizeLocks()> mLocks;
    std::function<bool()> mSeconds;
    std::function<bool(int, double)> mOwnTags;
    std::function<std::vector<OVSlider*>(int)> mGroupControls;
    std::unique_ptr<OVUndoBracket> mBracket;
    std::vector<ZTSprite*> mEditSprites;
    // The control whose edit holds the bracket.
    OVSlider* mEditControl = nullptr;
};
