#pragma once

#include "Animation/PlaybackClockDisplays.h"

#include <QWidget>

class OVAnimationButton;
class OVDisplayCounterFrameImageView;
class PlaybackClock;
class QLabel;

// The transport controls of the timeline window in one strip: go to start, rewind, play/stop, fast
// forward, loop, the frame counter and its scrub-speed field. Until the timeline window exists the
// application window shows this strip; it is the clock's displays for the play and loop buttons.
class TransportBar : public QWidget, public PlaybackClockDisplays
{
    Q_OBJECT

public:
    explicit TransportBar(PlaybackClock& clock, QWidget* parent = nullptr);

    OVAnimationButton* button(int tag) const;
    OVDisplayCounterFrameImageView* counterView() const { return mCounter; }
    QLabel* speedField() const { return mSpeedField; }

    void ShowPlayButton(bool playing) override;
    void ShowLoopButton(bool looping) override;

private:
    OVAnimationButton* mButtons[5] = {};
    OVDisplayCounterFrameImageView* mCounter = nullptr;
    QLabel* mSpeedField = nullptr;
};
