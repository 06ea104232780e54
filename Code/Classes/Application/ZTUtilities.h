#pragma once

#include "Platform/PropertyList/Value.h"

#include <QByteArray>
#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <cstdint>

// The file-system service of the whole program (one instance, published as gUtilities).
// Paths are absolute POSIX paths. Operations that rewrite a path in place take it by reference.
// "Nil" answers of the original design are null strings, invalid dates, empty lists and empty data.
// Aliases are symbolic links, and the record of an alias is its path (UTF-8).
class ZTUtilities
{
public:
    enum WhichDate
    {
        kCreationDate = 0,
        kModificationDate = 1,
        kBackupDate = 2
    };
    enum VolumeType
    {
        kVolumeNetwork = 1,
        kVolumeLocal = 2,
        kVolumeDiskImage = 3
    };

    ZTUtilities();

    // Dates. Linux keeps no backup date and lets no program set a creation date.
    QDateTime GetDateWhichDate(const QString& path, int which) const;
    bool SetCreationDateTheDate(const QString& path, const QDateTime& date) const;
    bool SetModificationDateTheDate(const QString& path, const QDateTime& date) const;
    QString GetDateStringWhichDate(const QString& path, int which) const;
    uint64_t ConvertNSDateToUTCDateTime(const QDateTime& date) const;
    QDateTime ConvertUTCDateTimeToNSDate(uint64_t fixedPoint) const;
    static int GetOffset(const QDateTime& date);
    uint64_t ConvertNSDateToUnsignedLong(const QDateTime& date) const;
    static bool DateIsInDay(const QDateTime& date, const QString& day);

    // Sizes. A folder measures 0 as a file; FolderSize adds up its contents without following links.
    uint64_t FileSize(const QString& path) const;
    uint64_t FolderSize(const QString& path) const;
    uint64_t ItemSize(const QString& path) const;
    QString FileSizeString(const QString& path) const;
    QString ItemSizeString(const QString& path) const;
    static QString FormatFileSizeToString(uint64_t size);

    QIcon iconForFile(const QString& path) const;

    // Aliases.
    bool IsAlias(const QString& path) const;
    bool ResolveTheAlias(QString& path) const;
    bool StringByResolvingAllAlias(QString& path) const;
    QStringList GetFavouriteUserFolders() const;
    QString GetPathFromAliasData(const QByteArray& data) const;
    QByteArray GetAliasData(const QString& path) const;

    // Invisibility: a name beginning with "." or a name listed in its folder's ".hidden" file.
    bool IsInvisibleIncludeDotStart(const QString& path, bool includeDotStart) const;
    bool SetInvisible(const QString& path) const;

    // Type of a file's contents (the MIME type name found by QMimeDatabase), "" when unknown.
    QString GetType(const QString& path) const;
    QString GetPermissionsString(const QString& path) const;

    // Names and folders.
    bool RenameItemNewName(const QString& path, const QString& newName) const;
    bool FindUniqueNameInFolder(QString& path) const;
    void OpenFolder(const QString& path) const;
    bool CreateFolderWithFoldersInBetween(const QString& path) const;

    // Strings and paths.
    static bool IsStringStartWithString(const QString& string, const QString& prefix);
    static bool IsPathInside(const QString& path, const QString& folder);
    static QString RelativePathOfForBasePath(const QString& path, const QString& basePath);
    static bool IsAbsoluteLink(const QString& string);

    // Mounted volumes. A volume dictionary never holds a password.
    Dict GetVolumeMountInfoDictionary(const QString& path) const;
    Dict GetRemoteVolumeMountInfo(const QString& path) const;
    Dict GetLocalVolumeMountInfo(const QString& path) const;
    QString GetVolumePathname(const QString& path) const;
    QString GetVolumeIP(const QString& path) const;
    QString GetDiskIDFromPath(const QString& path) const;
    bool IsRemoteVolume(const QString& path) const;
    bool IsFolderTheVolumeRoot(const QString& path) const;
    bool IsDiskImageVolume(const QString& path) const;
    bool IsVolumeAlreadyMounted(const Dict& volumeInfo) const;
    // 0 when the host accepts a connection on the port within the time-out (see HostEcho).
    int PingHost(const QString& host, quint16 port) const;

private:
    QDateTime mJan1904Date;
};
