/*
 * Turns presses, drags and arrow steps into value changes reported to the owner. A press asks the
 * owner for permission, the starting value and the limits, then calls beginEdit; drags and arrows
 * pass through setValue, which clamps and shows the number, before valueChanged is sent.
 * EndMouseDown calls endEdit, and release, hiding, disabling and destruction all go through it.
 * mEditing is what keeps beginEdit and endEdit paired.
 */
#include "Inspector/OVSlider.h"

#include "Inspector/OVStepper.h"
#include "Inspector/ValueControlOwner.h"
#include "Inspector/ZTInspectorField.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>

namespace SliderArithmetic = ValueControlArithmetic;

namespace {

constexpr int kStripWidth = 90;
constexpr int kFieldWidth = 62;
constexpr int kNarrowStripWidth = 60;
constexpr int kNarrowFieldWidth = 48;

} // namespace

// The owner must not be null and must outlive any open edit, since it is called without further
// checks. The limits from load time serve until SetMinMax asks the owner for current ones.
OVSlider::OVSlider(const Config& config, QWidget* parent)
    : QWidget(nullptr), mConfig(config), mRow(new QWidget(parent)),
      mLimits(SliderArithmetic::limitsAtLoad(config.tag))
{
    Q_ASSERT(config.owner);
    // The base is constructed before mRow exists, so the strip starts without a parent and joins
    // its row here.
    setParent(mRow);
    setObjectName(QString("slider%1").arg(config.tag));
    setFixedSize(config.narrow ? kNarrowStripWidth : kStripWidth, 20);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::SizeHorCursor);
    setToolTip(config.title);
    mField = new ZTInspectorField(*this, mRow);
    mField->setFixedWidth(config.narrow ? kNarrowFieldWidth : kFieldWidth);
    mArrow = new OVStepper(*this, mRow);

    auto* layout = new QHBoxLayout(mRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    if (config.keyFrameButton) {
        mKeyFrame = new QToolButton(mRow);
        mKeyFrame->setObjectName(QString("keyFrame%1").arg(config.tag));
        mKeyFrame->setFixedSize(14, 14);
        mKeyFrame->setFocusPolicy(Qt::NoFocus);
        mKeyFrame->setToolTip(tr("Add or remove a key frame"));
        showKeyFrameState(*mKeyFrame, false);
        connect(mKeyFrame, &QToolButton::clicked, this,
                [this] { Q_EMIT keyFrameClicked(tag(), QGuiApplication::queryKeyboardModifiers()); });
        layout->addWidget(mKeyFrame);
    }
    layout->addWidget(this);
    layout->addWidget(mField);
    layout->addWidget(mArrow);
    if (config.secondsField) {
        mSecondsField = new QLabel(mRow);
        mSecondsField->setFixedWidth(40);
        layout->addWidget(mSecondsField);
    }
    layout->addStretch(1);
}

OVSlider::~OVSlider()
{
    // An edit still open at destruction is closed, so the owner gets its endEdit.
    EndMouseDown();
}

void OVSlider::setTitle(const QString& title)
{
    mConfig.title = title;
    setToolTip(title);
    update();
}

bool OVSlider::secondsUnit() const
{
    return mConfig.owner->secondsUnit();
}

// ---- Showing ----

void OVSlider::setValue(double value)
{
    gNewValue = SliderArithmetic::clampedValue(tag(), value, mLimits, secondsUnit());
    showValue();
}

void OVSlider::showValue()
{
    mField->setText(SliderArithmetic::fieldText(tag(), gNewValue, secondsUnit()));
    // The companion label shows the value divided by 60: 90 reads "1.50". It is blank when the
    // main field already shows seconds.
    if (mSecondsField)
        mSecondsField->setText(secondsUnit() ? QString() : QString::number(gNewValue / 60.0, 'f', 2));
    update();
}

void OVSlider::SetMinMax()
{
    mLimits = mConfig.owner->limitsAtPress(*this);
}

void OVSlider::setControlEnabled(bool enabled)
{
    if (enabled == isEnabled())
        return;
    // The edit closes before anything is disabled or cleared, so endEdit still finds the control
    // enabled and its field filled.
    if (!enabled)
        EndMouseDown();
    setEnabled(enabled);
    mField->setEnabled(enabled);
    mArrow->setEnabled(enabled);
    if (mKeyFrame)
        mKeyFrame->setEnabled(enabled);
    // Enabling again does not refill the texts; they stay blank until the next setValue.
    if (!enabled) {
        mField->clear();
        if (mSecondsField)
            mSecondsField->clear();
    }
}

void OVSlider::SetKeyFrameButtonState(bool on)
{
    if (!mKeyFrame || on == mKeyFrameState)
        return;
    mKeyFrameState = on;
    showKeyFrameState(*mKeyFrame, on);
}

void OVSlider::showKeyFrameState(QToolButton& button, bool on)
{
    button.setProperty("image", on ? "icnKeyFrameInspectorOn" : "icnKeyFrameInspectorOff");
    button.setStyleSheet(
        on ? "QToolButton { background: #e03020; border: 1px solid #701010; border-radius: 6px; }"
           : "QToolButton { background: #c8c8c8; border: 1px solid #808080; border-radius: 6px; }");
}

QFont OVSlider::captionFont() const
{
    constexpr qreal kSmallestPoints = 7.0;
    const int room = width() - 6;
    QFont caption = font();
    // The type shrinks by half a point at a time until the title fits or the next step would fall
    // below 7 points. A font sized in pixels reports -1 points, so it is left as it is.
    while (caption.pointSizeF() - 0.5 >= kSmallestPoints &&
           QFontMetrics(caption).horizontalAdvance(mConfig.title) > room)
        caption.setPointSizeF(caption.pointSizeF() - 0.5);
    return caption;
}

QString OVSlider::shownTitle() const
{
    return QFontMetrics(captionFont()).elidedText(mConfig.title, Qt::ElideRight, width() - 6);
}

void OVSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont caption = captionFont();
    painter.setFont(caption);
    QStyleOptionButton option;
    option.initFrom(this);
    option.fontMetrics = QFontMetrics(caption);
    option.text = shownTitle();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    // A wrapping range gets no level bar, nor does a disabled control.
    if (mLimits.wraps || !isEnabled())
        return;
    QRectF bar = QRectF(rect()).adjusted(2, 2, -2, -2);
    bar.setTop(bar.top() + 2);
    // On a strip 90 wide the bar has 86 pixels to fill, so a level of 0.25 draws 21.5 of them.
    bar.setWidth(bar.width() * SliderArithmetic::levelFraction(floatValue(), mLimits));
    painter.fillRect(bar, QColor(0, 0, 0, 51));
}

// ---- Press, drag, release ----

void OVSlider::press(bool doubleClick, Qt::KeyboardModifiers modifiers)
{
    if (!isEnabled() || !mConfig.owner->acceptsEdits(*this))
        return;
    // A press can arrive while another is open, for instance from a second mouse button. Closing
    // the first keeps the owner's edits from nesting.
    EndMouseDown();
    gOldValue = gNewValue = mConfig.owner->startingValue(*this);
    SetMinMax();
    // Set before the owner is told, so that isEditing is already true inside beginEdit and
    // EndMouseDown can close the edit from there.
    mEditing = true;
    mConfig.owner->beginEdit(*this);
    // The reset runs inside the edit just opened, which the release then closes.
    if (doubleClick && mConfig.doubleClickResets)
        mConfig.owner->doubleClicked(*this, modifiers.testFlag(Qt::ShiftModifier));
}

void OVSlider::mouseDownNoDoubleClick()
{
    press(false, Qt::NoModifier);
}

void OVSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    mPressX = mCurrentX = event->position().x();
    mDragging = false;
    press(false, event->modifiers());
}

void OVSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    mPressX = mCurrentX = event->position().x();
    mDragging = false;
    press(true, event->modifiers());
}

void OVSlider::mouseMoveEvent(QMouseEvent* event)
{
    // The owner may have refused the press; without an open edit, moves change nothing.
    if (!mEditing)
        return;
    if (!mDragging) {
        // The reference is where the first drag event finds the pointer.
        mDragging = true;
        mPressX = event->position().x();
    }
    mCurrentX = event->position().x();
    dragTo(event->modifiers());
}

// Works out the value afresh from gOldValue and the whole distance dragged, so rounding does not
// build up from move to move. Timing shown in seconds is converted to sixtieths for the owner and
// back: a start of 2 is passed as 120, and an answer of 150 becomes 2.5.
void OVSlider::dragTo(Qt::KeyboardModifiers modifiers)
{
    const float d = static_cast<float>(mCurrentX - mPressX);
    const bool seconds = SliderArithmetic::isTimingInSeconds(tag(), secondsUnit());
    const double base = seconds ? gOldValue * 60.0 : gOldValue;
    double value = mConfig.owner->draggedValue(tag(), base, d, modifiers);
    if (seconds)
        value /= 60.0;
    // A pointer back where the drag began gives the starting value again; an unchanged value is not sent.
    const double shown = gNewValue;
    setValue(value);
    // The comparison comes after clamping, so dragging further past a limit sends nothing more.
    if (gNewValue != shown)
        mConfig.owner->valueChanged(*this);
}

void OVSlider::keyPressEvent(QKeyEvent* event)
{
    // Pressing a modifier while the pointer rests recomputes the drag at once. Qt numbers Shift,
    // Control, Meta and Alt consecutively, which the range test relies on. The modifiers are
    // queried because those of the event may not include the key itself.
    if (mDragging && event->key() >= Qt::Key_Shift && event->key() <= Qt::Key_Alt)
        dragTo(QGuiApplication::queryKeyboardModifiers());
    else
        QWidget::keyPressEvent(event);
}

void OVSlider::keyReleaseEvent(QKeyEvent* event)
{
    if (mDragging && !event->isAutoRepeat() && event->key() >= Qt::Key_Shift && event->key() <= Qt::Key_Alt)
        dragTo(QGuiApplication::queryKeyboardModifiers());
    else
        QWidget::keyReleaseEvent(event);
}

void OVSlider::mouseReleaseEvent(QMouseEvent*)
{
    mDragging = false;
    EndMouseDown();
}

void OVSlider::hideEvent(QHideEvent* event)
{
    // A control hidden mid-press (its window closed, its pane swapped) still closes its edit.
    EndMouseDown();
    QWidget::hideEvent(event);
}

void OVSlider::EndMouseDown()
{
    if (!mEditing)
        return;
    // Cleared before the owner is called, so a nested EndMouseDown returns at once and endEdit is
    // not sent twice.
    mEditing = false;
    mDragging = false;
    mConfig.owner->endEdit(*this);
    update();
}

// ---- Arrows and reset ----

void OVSlider::ArrowChangedValue(double value)
{
    // Unlike a drag, an arrow step is sent even if clamping left the value unchanged.
    setValue(value);
    mConfig.owner->valueChanged(*this);
}

void OVSlider::resetToZeroAndSend()
{
    // The 0 is clamped like any other value, and no edit is opened here.
    setValue(0.0);
    mConfig.owner->valueChanged(*this);
}
