#pragma once

#include "Browser/BrowserServices.h"

class MediaFileKinds;
class ZTMain;

// The browser's questions answered by the program's media lists and file-system service, which exist once the
// program has started (before that, no file is media).
class ProgramBrowserServices : public BrowserServices
{
public:
    explicit ProgramBrowserServices(const ZTMain& main);

    bool isFileImage(const QString& path) const override;
    bool isFileMovie(const QString& path) const override;
    bool isFileAudio(const QString& path) const override;
    bool isFileQuartz(const QString& path) const override;
    QStringList favouriteFolders() const override;
    QString fileSizeString(const QString& path) const override;

private:
    const MediaFileKinds* kinds() const;

    const ZTMain& mMain;
};
