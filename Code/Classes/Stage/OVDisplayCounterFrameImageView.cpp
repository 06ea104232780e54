/*
 * Shows the playback clock's counter as a row of digit widgets and turns a sideways drag over them
 * into a scrub speed. The counter drives the display through two handlers: a reset rebuilds the
 * row, a changed digit swaps one image. The mouse works the other way, setting the clock or
 * gPlayBackTime; a new press, double click or drag is ignored while exporting.
 */
#include "Stage/OVDisplayCounterFrameImageView.h"

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"
#include "Stage/OVDigitImageView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

bool optionIn(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::AltModifier);
}

QPixmap loadDigitImage(int imageIndex)
{
    const QString name =
        imageIndex == FrameCounter::kPointIndex ? QStringLiteral("full_stop") : QString::number(imageIndex);
    return QPixmap(QStringLiteral(":/Animation/") + name + QStringLiteral(".png"));
}

} // namespace

OVDisplayCounterFrameImageView::OVDisplayCounterFrameImageView(PlaybackClock& clock, QLabel* speedField,
                                                               QWidget* parent)
    : QLabel(parent), mClock(clock), oXSpeedField(speedField)
{
    setMinimumSize(kFirstDigitX * 2 + 7 * 21, 40);
    if (oXSpeedField) {
        oXSpeedField->clear();
        oXSpeedField->hide();
    }
    for (int index = 0; index < int(mDigitImages.size()); ++index)
        mDigitImages[size_t(index)] = loadDigitImage(index);
    // Both handlers are set before the counter is started below, so what it reports from then on
    // reaches this view.
    mClock.counter().setDigitChangedHandler([this](int position, int index) { showDigit(position, index); });
    mClock.counter().setResetHandler([this] { layoutDigits(); });
    InitCounterDisplay();
}

OVDisplayCounterFrameImageView::~OVDisplayCounterFrameImageView()
{
    // The handlers capture this, and the clock is only referenced here, so neither may stay behind
    // in its counter.
    mClock.counter().setDigitChangedHandler(nullptr);
    mClock.counter().setResetHandler(nullptr);
}

void OVDisplayCounterFrameImageView::ReleaseCounterDisplay()
{
    for (OVDigitImageView*& digit : mDigits) {
        delete digit;
        digit = nullptr;
    }
}

void OVDisplayCounterFrameImageView::InitCounterDisplay()
{
    mClock.InitCounterDisplay();
}

// Whoever starts the counter over, the timeline among others when its units change, the digits follow.
void OVDisplayCounterFrameImageView::layoutDigits()
{
    ReleaseCounterDisplay();
    const bool seconds = mClock.counter().rulerUnits() != 0;
    int x = kFirstDigitX;
    for (int position = 0; position < FrameCounter::kDigits; ++position) {
        auto* digit = new OVDigitImageView(this);
        const int index = mClock.counter().counter_indexes()[position];
        const QPixmap& image = digitImage(index);
        digit->setImage(image);
        // In seconds each digit takes its image's own width plus a 1 pixel gap; otherwise cells
        // are 20 wide and start 21 apart.
        const QSize size = seconds ? image.size() : QSize(20, 18);
        digit->setGeometry(x, kDigitTop, size.width(), size.height());
        digit->show();
        x += seconds ? size.width() + 1 : 21;
        mDigits[position] = digit;
    }
    // Comes after the loop because showDigit skips positions that have no widget yet.
    mClock.counter().SetCounter(gPlayBackTime);
}

void OVDisplayCounterFrameImageView::showDigit(int position, int imageIndex)
{
    if (position >= 0 && position < FrameCounter::kDigits && mDigits[position])
        mDigits[position]->setImage(digitImage(imageIndex));
}

const QPixmap& OVDisplayCounterFrameImageView::digitImage(int imageIndex) const
{
    return mDigitImages[size_t(std::clamp(imageIndex, 0, int(mDigitImages.size()) - 1))];
}

void OVDisplayCounterFrameImageView::mousePressEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton)
        return;
    mMouseDown = true;
    mClickedPoint = event->position();
    // The first press of an Option double click passes here too, so the frame is noted before the
    // jump to the beginning and a plain double click can return to it.
    if (optionIn(event->modifiers()))
        mRememberedFrame = gPlayBackTime;
}

void OVDisplayCounterFrameImageView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (gIsExporting || event->button() != Qt::LeftButton)
        return;
    mMouseDown = true;
    mClickedPoint = event->position();
    if (optionIn(event->modifiers())) {
        mClock.GoToTheBeginning();
        return;
    }
    // The remembered frame may lie past an end frame shortened since.
    gPlayBackTime = std::clamp(mRememberedFrame, 0, gEndTime);
    mClock.UpdateWithPlayBackTimer();
}

void OVDisplayCounterFrameImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (gIsExporting || !mMouseDown)
        return;
    // The scrub begins with the first move, not the press, so a plain click never starts one.
    if (!mScrubbing) {
        mScrubbing = true;
        mClock.BeginScrub();
        mRememberedFrame = gPlayBackTime;
        mMultiplier = optionIn(event->modifiers()) ? 2 : 1;
        if (oXSpeedField)
            oXSpeedField->show();
        // Key events go to the focused widget, so Option is watched application-wide during the
        // drag.
        qApp->installEventFilter(this);
    }
    mLastDistance = event->position().x() - mClickedPoint.x();
    updateScrubSpeed();
}

void OVDisplayCounterFrameImageView::updateScrubSpeed()
{
    // Truncation comes before the multiplier: 27 pixels give 2, or 4 with Option, and anything
    // under 10 either way gives 0.
    const int speed = int(std::trunc(mLastDistance / 10.0)) * mMultiplier;
    mClock.SetScrubSpeed(speed);
    if (oXSpeedField)
        oXSpeedField->setText(speed == 0 ? QString() : QStringLiteral("x%1").arg(speed));
}

bool OVDisplayCounterFrameImageView::eventFilter(QObject* watched, QEvent* event)
{
    if (mScrubbing && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
        // Uses the stored distance, so the speed changes without another mouse move.
        mMultiplier = event->type() == QEvent::KeyPress ? 2 : 1;
        updateScrubSpeed();
    }
    return QLabel::eventFilter(watched, event);
}

void OVDisplayCounterFrameImageView::mouseReleaseEvent(QMouseEvent*)
{
    mMouseDown = false;
    // Export is not checked here, so a scrub already begun still gets its EndScrub.
    if (!mScrubbing)
        return;
    mScrubbing = false;
    qApp->removeEventFilter(this);
    mClock.EndScrub();
    if (oXSpeedField)
        oXSpeedField->clear();
}
