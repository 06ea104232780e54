#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>

class ExportProgress;
class ExportRun;
class QLabel;
class QProgressBar;

// The window of a running export: the monitor, showing the frames as they are finished, and below it the
// frame reached, a progress bar, the time left and the Stop button.
class ExportProgressWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(QWidget* parent);

    // The monitor's size for frames of `outputSize` on a screen whose free area is `available`: the frame's
    // own size, or half the free width (or height) at the frame's aspect when the frame does not fit; never
    // taller or wider than the free area.
    static QSize MonitorSize(QSize outputSize, QSize available);
    // Where a window of `size` opens: centred on the window it belongs to (`over`, empty when none, then
    // on the free area), kept inside the free area `available` with its top-left corner on it.
    static QPoint CentredPosition(QSize size, const QRect& over, const QRect& available);

    void OpenExportSheet(const ExportProgress& progress, QSize outputSize);
    // Refreshes the texts, the bar and the monitor; the monitor at most ten times a second.
    void UpdateExportSheet(const ExportRun& run);
    void CloseExportSheet();

Q_SIGNALS:
    void stopRequested();
    // The window OpenExportSheet opened has been drawn on the screen, its Stop included.
    void shownToUser();

protected:
    // Closing the window of a running export is the user's stop: the window stays until the run has ended,
    // so that an export is never left running with no way to stop it.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showProgress(const ExportProgress& progress);
    void placeOverParent(const QRect& available);

    QLabel* mMonitor;
    QLabel* mFrameField;
    QProgressBar* mProgressBar;
    QLabel* mRemainingTime;
    QSize mMonitorSize;
    QElapsedTimer mSinceMonitorShown;
    bool mAwaitingFirstPaint = false;
};
