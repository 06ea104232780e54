/*
 * Builds the strip's widgets around one shared clock and swaps the images of the play and loop
 * buttons when told the new state. The constructor has to fill the slots of both, because the two
 * Show methods use the result of button() directly.
 */
#include "Stage/TransportBar.h"

#include "Animation/PlaybackClock.h"
#include "Stage/OVAnimationButton.h"
#include "Stage/OVDisplayCounterFrameImageView.h"

#include <QHBoxLayout>
#include <QLabel>

TransportBar::TransportBar(PlaybackClock& clock, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    const OVAnimationButton::Tag order[5] = {OVAnimationButton::kGoToStart, OVAnimationButton::kRewind,
                                             OVAnimationButton::kPlayStop, OVAnimationButton::kFastForward,
                                             OVAnimationButton::kLoop};
    for (OVAnimationButton::Tag tag : order) {
        auto* button = new OVAnimationButton(tag, clock, this);
        // Tags start at -1, so the slot is the tag plus one: -1 goes to slot 0 and 3 to slot 4,
        // whatever the order on screen.
        mButtons[int(tag) + 1] = button;
        layout->addWidget(button);
    }
    mSpeedField = new QLabel(this);
    mSpeedField->setMinimumWidth(40);
    // The counter takes the speed field as an argument, so the label is made first.
    mCounter = new OVDisplayCounterFrameImageView(clock, mSpeedField, this);
    layout->addWidget(mCounter);
    layout->addWidget(mSpeedField);
    layout->addStretch(1);
}

OVAnimationButton* TransportBar::button(int tag) const
{
    return tag >= -1 && tag <= 3 ? mButtons[tag + 1] : nullptr;
}

void TransportBar::ShowPlayButton(bool playing)
{
    button(OVAnimationButton::kPlayStop)
        ->showImage(playing ? QStringLiteral("icn_ctrl_playon_up") : QStringLiteral("icn_ctrl_playoff_up"));
}

void TransportBar::ShowLoopButton(bool looping)
{
    button(OVAnimationButton::kLoop)
        ->showImage(looping ? QStringLiteral("icn_ctrl_loopon_up") : QStringLiteral("icn_ctrl_loopoff_up"));
}
