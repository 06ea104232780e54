/*
 * Forwards the browser's questions about files to the program's media lists and utilities object.
 * Each call looks its provider up again and gives false or an empty result while that provider is
 * null, so this object can be built before they exist.
 */
#include "Application/ProgramBrowserServices.h"

#include "Application/ApplicationGlobals.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTMain.h"
#include "Application/ZTUtilities.h"

ProgramBrowserServices::ProgramBrowserServices(const ZTMain& main) : mMain(main) {}

// The pointer is not cached, because it may still be null when this object is constructed; callers
// must test it.
const MediaFileKinds* ProgramBrowserServices::kinds() const
{
    return mMain.mediaFileKinds();
}

bool ProgramBrowserServices::isFileImage(const QString& path) const
{
    return kinds() && kinds()->isFileImage(path);
}

bool ProgramBrowserServices::isFileMovie(const QString& path) const
{
    return kinds() && kinds()->isFileMovie(path);
}

bool ProgramBrowserServices::isFileAudio(const QString& path) const
{
    return kinds() && kinds()->isFileAudio(path);
}

bool ProgramBrowserServices::isFileQuartz(const QString& path) const
{
    return kinds() && kinds()->isFileQuartz(path);
}

QStringList ProgramBrowserServices::favouriteFolders() const
{
    return gUtilities ? gUtilities->GetFavouriteUserFolders() : QStringList();
}

QString ProgramBrowserServices::fileSizeString(const QString& path) const
{
    return gUtilities ? gUtilities->FileSizeString(path) : QString();
}
