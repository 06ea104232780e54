/*
 * Gives the browser tests a fixed set of services that tell a file's kind from the suffix of its
 * path, without opening the file.
 */
#pragma once

#include "Browser/BrowserServices.h"

#include <QFileInfo>

// Media kinds by extension alone, as the program's lists give them for these files.
class ExtensionBrowserServices : public BrowserServices
{
public:
    bool isFileImage(const QString& path) const override { return hasSuffix(path, {"png", "jpg", "tif"}); }
    bool isFileMovie(const QString& path) const override { return hasSuffix(path, {"mov", "mp4"}); }
    bool isFileAudio(const QString& path) const override { return hasSuffix(path, {"wav", "mp3"}); }
    bool isFileQuartz(const QString& path) const override { return hasSuffix(path, {"qtz"}); }
    QStringList favouriteFolders() const override { return favourites; }
    // The same text for any file, so the information lines that tests expect do not depend on real
    // sizes.
    QString fileSizeString(const QString&) const override { return QStringLiteral("1 KB"); }

    QStringList favourites;

private:
    static bool hasSuffix(const QString& path, const QStringList& suffixes)
    {
        // The suffix is lower-cased first, so the lists above must be written in lower case.
        return suffixes.contains(QFileInfo(path).suffix().toLower());
    }
};
