#pragma once

#include "Animation/FrameCounter.h"

#include <QLabel>
#include <QPixmap>
#include <QPointF>

#include <array>

class OVDigitImageView;
class PlaybackClock;

// The frame counter of the timeline window with its seven digits. Option-click remembers the current frame;
// a double click goes back to it (with Option: to the start). A horizontal drag scrubs the animation: every
// 10 pixels from the click add one frame per render tick (twice that with Option); the speed shows as
// "x%d" in the speed field. Nothing reacts during an export.
class OVDisplayCounterFrameImageView : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kDigitTop = 11;
    static constexpr int kFirstDigitX = 16;

    OVDisplayCounterFrameImageView(PlaybackClock& clock, QLabel* speedField, QWidget* parent = nullptr);
    ~OVDisplayCounterFrameImageView() override;

    int mLastPlayBackTime() const { return mRememberedFrame; }
    // Starts the clock's counter over; each start builds the digit views for the counter's units (frames:
    // 20 x 18 each, 21 apart; seconds: each its image's size, 1 apart, the fifth the point).
    void InitCounterDisplay();
    const std::array<OVDigitImageView*, 7>& counter_views() const { return mDigits; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutDigits();
    void showDigit(int position, int imageIndex);
    const QPixmap& digitImage(int imageIndex) const;
    void updateScrubSpeed();
    void ReleaseCounterDisplay();

    PlaybackClock& mClock;
    QLabel* oXSpeedField;
    std::array<OVDigitImageView*, 7> mDigits{};
    // The images of the digits 0 to 9 and of the point, loaded once: the digits change at every frame.
    std::array<QPixmap, FrameCounter::kPointIndex + 1> mDigitImages;
    QPointF mClickedPoint;
    int mRememberedFrame = 0;
    bool mScrubbing = false;
    bool mMouseDown = false;
    int mMultiplier = 1;
    double mLastDistance = 0.0;
};
