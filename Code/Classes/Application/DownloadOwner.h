#pragma once

#include <QObject>

// What a download reports to while it runs. A QObject, so that the delayed closing of the progress window
// goes with the owner, not with the download (which may be released before the window closes).
class DownloadOwner : public QObject
{
public:
    using QObject::QObject;

    virtual void OpenDownloadProgressWindow(qint64 totalBytes) = 0;
    virtual void UpdateDownloadProgressWindowOfBytes(qint64 receivedBytes, qint64 totalBytes) = 0;
    virtual void CloseProgressWindow() = 0;
};
