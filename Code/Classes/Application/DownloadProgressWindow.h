#pragma once

#include "Application/DownloadProgressView.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

// The download window: the text of the update check above a bar, and Cancel. Closing the window by its
// close box or Escape cancels too, so no download runs on without a window to stop it.
class DownloadProgressWindow : public QDialog, public DownloadProgressView
{
    Q_OBJECT

public:
    DownloadProgressWindow(std::function<void()> cancelDownload, QWidget* parent = nullptr);

    void openProgress(const QString& text, qint64 totalBytes) override;
    void updateProgress(const QString& text, qint64 receivedBytes) override;
    void closeProgress() override;

    void reject() override;

private:
    std::function<void()> mCancelDownload;
    QLabel* updatesDownloadField;
    QProgressBar* updatesDownloadProgressBar;
};
