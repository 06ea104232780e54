/*
 * Shows how far a running export has come and passes on the user's wish to stop it, without ending
 * the run itself. OpenExportSheet() must come first: it sets the monitor size and the bar's range
 * that UpdateExportSheet() relies on. The first paint after opening emits shownToUser once. The
 * Stop button and an attempt to close the window both emit stopRequested, and CloseExportSheet()
 * hides the window.
 */
#include "ExportMovie/ExportProgressWindow.h"

#include "Export/ExportProgress.h"
#include "ExportMovie/ExportRun.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The least time between two pictures on the monitor; the texts and the bar follow every update.
constexpr int kMonitorIntervalMs = 100;

} // namespace

ExportProgressWindow::ExportProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), mMonitor(new QLabel(this)), mFrameField(new QLabel(this)),
      mProgressBar(new QProgressBar(this)), mRemainingTime(new QLabel(this))
{
    setWindowTitle(tr("Export"));
    mMonitor->setAlignment(Qt::AlignCenter);
    mMonitor->setStyleSheet("background: #404040;");
    auto* stop = new QPushButton(tr("Stop"), this);
    connect(stop, &QPushButton::clicked, this, &ExportProgressWindow::stopRequested);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mMonitor, 1);
    layout->addWidget(mFrameField);
    layout->addWidget(mProgressBar);
    layout->addWidget(mRemainingTime);
    layout->addWidget(stop, 0, Qt::AlignRight);
}

QSize ExportProgressWindow::MonitorSize(QSize outputSize, QSize available)
{
    const int w = outputSize.width();
    const int h = outputSize.height();
    if (w > available.width()) {
        const int width = available.width() / 2;
        // With 3840 x 2160 frames and 1920 x 880 free, the width is 960 and the height 0.5625 *
        // 960 = 540, which fits. The cast to double keeps the ratio from being cut to a whole
        // number.
        const QSize halfWide(width, int(double(h) / w * width));
        // A frame much taller than wide is still too tall at half the width: the window, and its Stop
        // button, would reach past the screen.
        if (halfWide.height() <= available.height())
            return halfWide;
    }
    // A frame that was too tall even at half the free width always ends up here: 2000 x 8000 with
    // 1920 x 880 free would be 960 x 3840, and becomes 110 x 440.
    if (h > available.height()) {
        const int height = available.height() / 2;
        return QSize(int(double(w) / h * height), height);
    }
    return outputSize;
}

QPoint ExportProgressWindow::CentredPosition(QSize size, const QRect& over, const QRect& available)
{
    const QRect centreOf = over.isEmpty() ? available : over;
    QPoint topLeft = centreOf.center() - QPoint(size.width() / 2, size.height() / 2);
    // QRect::right() is the last column inside, hence the + 1: on an area 1920 wide from 0, a
    // window 600 wide starts at 1320 at most. The outer max comes last, so a window larger than
    // the area keeps its top-left corner visible.
    topLeft.setX(std::max(available.left(), std::min(topLeft.x(), available.right() + 1 - size.width())));
    topLeft.setY(std::max(available.top(), std::min(topLeft.y(), available.bottom() + 1 - size.height())));
    return topLeft;
}

void ExportProgressWindow::OpenExportSheet(const ExportProgress& progress, QSize outputSize)
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(QPoint(), outputSize);
    // Room for the progress part below the monitor.
    mMonitorSize = MonitorSize(outputSize, available.size() - QSize(0, 200));
    mMonitor->setFixedSize(mMonitorSize);
    mMonitor->clear();
    // The range goes first, because QProgressBar ignores a value outside its range.
    mProgressBar->setRange(0, progress.progressMaximum());
    showProgress(progress);
    // An invalid timer lets the first update show a frame without waiting for the interval.
    mSinceMonitorShown.invalidate();
    // Placed once the monitor and the texts are set, since the window's size follows from them.
    placeOverParent(available);
    mAwaitingFirstPaint = true;
    show();
    raise();
}

void ExportProgressWindow::placeOverParent(const QRect& available)
{
    adjustSize();
    const QWidget* parent = parentWidget() ? parentWidget()->window() : nullptr;
    // A hidden parent counts as none, and the window is then centred on the free area.
    const QRect over = parent && parent->isVisible() ? parent->frameGeometry() : QRect();
    move(CentredPosition(frameGeometry().size().expandedTo(size()), over, available));
}

void ExportProgressWindow::showProgress(const ExportProgress& progress)
{
    mFrameField->setText(progress.frameText());
    mProgressBar->setValue(progress.progressValue());
    mRemainingTime->setText(progress.remainingText());
}

void ExportProgressWindow::UpdateExportSheet(const ExportRun& run)
{
    showProgress(run.progress());
    if (mSinceMonitorShown.isValid() && mSinceMonitorShown.elapsed() < kMonitorIntervalMs)
        return;
    // Asking also tells the run to keep its next finished frame, so it is done only when the
    // monitor is due. Until a frame has been kept the image is null, and the next update asks
    // again.
    const QImage frame = run.lastFrame(mMonitorSize);
    if (frame.isNull())
        return;
    mMonitor->setPixmap(QPixmap::fromImage(frame));
    mSinceMonitorShown.restart();
}

void ExportProgressWindow::CloseExportSheet()
{
    hide();
}

void ExportProgressWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (!mAwaitingFirstPaint)
        return;
    // Cleared before the signal, so that a repaint caused by a receiver does not emit it again.
    mAwaitingFirstPaint = false;
    Q_EMIT shownToUser();
}

void ExportProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Q_EMIT stopRequested();
}
