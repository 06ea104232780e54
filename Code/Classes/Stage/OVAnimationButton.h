#pragma once

#include <QLabel>

class PlaybackClock;

// One transport button of the timeline window, by tag: -1 rewind, 0 play/stop, 1 fast forward, 2 loop,
// 3 go to start. Rewind and fast forward scrub while held: one step at the press, then one per render tick
// (5 frames, 10 with Option, switching as Option changes); the others act on release. Nothing reacts during
// an export.
class OVAnimationButton : public QLabel
{
    Q_OBJECT

public:
    enum Tag
    {
        kRewind = -1,
        kPlayStop = 0,
        kFastForward = 1,
        kLoop = 2,
        kGoToStart = 3
    };

    OVAnimationButton(Tag tag, PlaybackClock& clock, QWidget* parent = nullptr);

    Tag tag() const { return mTag; }
    // The resource name of the image shown now, e.g. "icn_ctrl_rew_up".
    QString imageName() const { return mImageName; }
    void showImage(const QString& name);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool winds() const { return mTag == kRewind || mTag == kFastForward; }
    // Frames of one wind step: -5 or 5, -10 or 10 with Option.
    int windStep(bool optionKeyDown) const;
    void setWindSpeed(bool optionKeyDown);
    QString pressedImage() const;
    QString releasedImage() const;

    Tag mTag;
    PlaybackClock& mClock;
    QString mImageName;
    bool mHeld = false;
};
