#pragma once

#include <QString>

// The window that shows a running download. The update check fills in the texts; the widget only shows them.
class DownloadProgressView
{
public:
    virtual ~DownloadProgressView() = default;

    virtual void openProgress(const QString& text, qint64 totalBytes) = 0;
    virtual void updateProgress(const QString& text, qint64 receivedBytes) = 0;
    virtual void closeProgress() = 0;
};
