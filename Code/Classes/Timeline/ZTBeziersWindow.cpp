/*
 * Lays out the curve window and converts between zoom scale and slider position. A move of the
 * slider is sent out as sliderZoomChosen and changes no zoom by itself; the scale comes back
 * through showScale, which sets the slider silently. Closing is announced by a signal as well.
 */
#include "Timeline/ZTBeziersWindow.h"

#include "Timeline/CurveParameterList.h"
#include "Timeline/ZTBezierView.h"
#include "Timeline/ZTSpritesRulerView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kSliderSteps = 1000;

} // namespace

ZTBeziersWindow::ZTBeziersWindow(CurveWindowState& state, CurveCanvasClient& client, CurveParameterList* list,
                                 QWidget* parent)
    : QWidget(parent, Qt::Window), mList(list)
{
    setWindowTitle(tr("Bezier"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor::fromRgbF(0.7, 0.7, 0.7));
    setPalette(grey);

    mListScroll = new QScrollArea;
    mListScroll->setWidget(mList);
    mListScroll->setFrameShape(QFrame::NoFrame);
    mListScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The rows are never cut: the list is as wide as its widest row.
    mListScroll->setMinimumWidth(mList->width() + mListScroll->verticalScrollBar()->sizeHint().width());

    mView = new ZTBezierView(state, client);
    mTimeRuler = new ZTSpritesRulerView(Qt::Horizontal);
    mValueRuler = new ZTSpritesRulerView(Qt::Vertical);
    mView->setRulers(mTimeRuler, mValueRuler);
    mSlider = new QSlider(Qt::Horizontal);
    mSlider->setRange(-kSliderSteps, kSliderSteps);
    mSlider->setValue(0);
    mSlider->setMaximumWidth(240);
    mScaleField = new QLabel;
    connect(mSlider, &QSlider::valueChanged, this,
            [this](int position) { Q_EMIT sliderZoomChosen(scaleOfSliderPosition(position)); });

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 2, 6, 2);
    bottom->addWidget(mSlider);
    bottom->addWidget(mScaleField);
    bottom->addStretch(1);
    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addWidget(mView, 1);
    rightLayout->addLayout(bottom);

    mSplit = new QSplitter(Qt::Horizontal);
    mSplit->setHandleWidth(2);
    mSplit->addWidget(mListScroll);
    mSplit->addWidget(right);
    // The canvas side cannot be dragged shut, and it takes the extra width when the window grows.
    mSplit->setCollapsible(1, false);
    mSplit->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mSplit);
    // Needs the slider and the label to exist already; it fills in the label's first text.
    showScale(1.0);
    resize(1000, 560);
}

// Scale 1 gives 0, 20 gives 1000 and 0.05 gives -1000; scale 2 gives 231. Clamping comes first,
// which also keeps zero and negative scales away from the logarithm.
int ZTBeziersWindow::sliderPosition(double scale)
{
    const double clamped = std::clamp(scale, ZTBezierView::kMinScale, ZTBezierView::kMaxScale);
    return static_cast<int>(
        std::lround(std::log(clamped) / std::log(ZTBezierView::kMaxScale) * kSliderSteps));
}

double ZTBeziersWindow::scaleOfSliderPosition(int position)
{
    return std::pow(ZTBezierView::kMaxScale, static_cast<double>(position) / kSliderSteps);
}

void ZTBeziersWindow::showScale(double scale)
{
    // Without the blocker, setValue would send the rounded position back as a new zoom: scale 2
    // would return from position 231 as about 1.998.
    const QSignalBlocker quiet(mSlider);
    mSlider->setValue(sliderPosition(scale));
    mScaleField->setText(tr("Scale: x%1").arg(scale, 0, 'f', 2));
}

void ZTBeziersWindow::SetDrawer(int leftWidth)
{
    // The list gets at least 2 and at most its own width. In a 1000 wide split with a handle of 2,
    // a list of 300 leaves 698 for the canvas, which never gets less than 1.
    const int width = std::clamp(leftWidth, 2, mList->width());
    mSplit->setSizes({width, std::max(1, mSplit->width() - width - mSplit->handleWidth())});
}

int ZTBeziersWindow::GetBeziersLeftSplitViewWidth() const
{
    return mSplit->sizes().value(0);
}

void ZTBeziersWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Qt hides the window only after this handler returns, so a listener still finds it visible.
    Q_EMIT closed();
}
