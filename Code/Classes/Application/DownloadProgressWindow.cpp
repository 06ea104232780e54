/*
 * Shows a running download as a line of text above a bar and lets the user cancel it. Texts and
 * byte counts come from the caller through openProgress and updateProgress; closeProgress only
 * hides the window, while reject hides it and also runs the cancel callback.
 */
#include "Application/DownloadProgressWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The bar counts in ints; downloads are capped far below their limit.
int barValue(qint64 bytes)
{
    return int(std::clamp<qint64>(bytes, 0, std::numeric_limits<int>::max()));
}

} // namespace

DownloadProgressWindow::DownloadProgressWindow(std::function<void()> cancelDownload, QWidget* parent)
    : QDialog(parent), mCancelDownload(std::move(cancelDownload)), updatesDownloadField(new QLabel),
      updatesDownloadProgressBar(new QProgressBar)
{
    setWindowTitle(tr("Download"));
    setModal(false);
    updatesDownloadField->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &DownloadProgressWindow::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(updatesDownloadField);
    layout->addWidget(updatesDownloadProgressBar);
    layout->addWidget(buttons);
}

void DownloadProgressWindow::openProgress(const QString& text, qint64 totalBytes)
{
    updatesDownloadField->setText(text);
    // A total of zero or less gives the range 0 to 0, which Qt draws as a busy bar. The range is
    // set first because setValue ignores values outside it.
    updatesDownloadProgressBar->setRange(0, barValue(totalBytes));
    updatesDownloadProgressBar->setValue(0);
    show();
    raise();
    activateWindow();
}

void DownloadProgressWindow::updateProgress(const QString& text, qint64 receivedBytes)
{
    updatesDownloadField->setText(text);
    updatesDownloadProgressBar->setValue(barValue(receivedBytes));
}

void DownloadProgressWindow::closeProgress()
{
    hide();
}

void DownloadProgressWindow::reject()
{
    // QDialog::reject is not called, so the dialog emits no rejected or finished signal here; the
    // callback alone carries the cancel.
    hide();
    if (mCancelDownload)
        mCancelDownload();
}
