/*
 * Keeps the list of sprite packages in step with one folder on disk. open builds the list; rename,
 * remove and the add functions change the disk first and the list only once that has worked, so a
 * failure leaves the rows as they were. New packages go to the end of the list until sort is
 * called, and sorting or removing shifts row numbers, so callers should find a package again with
 * rowOfPackage. Kinds are read with the listing, previews on first use.
 */
#include "Browser/SpriteLibraryFolder.h"

#include "Browser/SpriteLibraryPreview.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/FileOperations.h"
#include "Platform/System/RegularFile.h"
#include "Platform/System/UndecodableNames.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

#include <unistd.h>

namespace {

// A kind is a small number; anything longer is not a kind file of ours.
constexpr qint64 kMaximumKindBytes = 32;
// File names are at most 255 bytes, and the package's extension takes 7.
constexpr qsizetype kMaximumNameBytes = 255 - 7;
// A package of ours holds three files; a sprite whose movies and pictures went with it stays far below these.
// Copying more would hold the window for minutes.
constexpr int kMaximumPackageEntries = 4096;
// The cast comes before the shift because 4 << 30 does not fit an int.
constexpr qint64 kMaximumPackageBytes = qint64(4) << 30;

QString lowerExtension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// QFileInfo::exists follows links and denies a dangling one, yet its name is taken all the same.
bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

QString SpriteLibraryFolder::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orvanti/Orvanti_1/Sprites Library");
}

// The old list goes at once, so a failed open leaves no rows, though mPath already names the new
// folder. A missing folder is created.
bool SpriteLibraryFolder::open(const QString& path)
{
    mItems.clear();
    mPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(mPath).isDir() && !QDir().mkpath(mPath))
        return false;
    // System makes the listing include dangling links and special files, so that a package name
    // held by one still gets a row and can be removed.
    const QFileInfoList entries =
        QDir(mPath).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (!isPackageName(entry.fileName()))
            continue;
        // What a killed write of the package's files left goes, never a file of the package.
        if (entry.isDir() && !entry.isSymLink())
            AtomicSaveFile::removeLeftovers(entry.absoluteFilePath());
        mItems.push_back(itemOfPackage(entry.absoluteFilePath()));
    }
    // The listing above passes over names the program's paths cannot carry.
    mUndecodablePackages = 0;
    for (const QByteArray& name : UndecodableNames::namesIn(mPath, std::numeric_limits<qsizetype>::max()))
        if (isPackageName(QFile::decodeName(name)))
            ++mUndecodablePackages;
    return true;
}

int SpriteLibraryFolder::rowOfPackage(const QString& packagePath) const
{
    const auto found = std::find_if(mItems.begin(), mItems.end(), [&](const SpriteLibraryItem& item) {
        return item.filePackagePath == packagePath;
    });
    return found == mItems.end() ? -1 : static_cast<int>(found - mItems.begin());
}

// Names that differ only in case count as equal and keep their present order.
void SpriteLibraryFolder::sort()
{
    std::stable_sort(mItems.begin(), mItems.end(),
                     [](const SpriteLibraryItem& a, const SpriteLibraryItem& b) {
                         return a.spriteName.compare(b.spriteName, Qt::CaseInsensitive) < 0;
                     });
}

// The limit is on UTF-8 bytes, not characters: 124 two-byte letters make 248 bytes and pass, 125
// do not. A slash would lead into another folder, and a leading dot would make isPackageName pass
// over the package.
bool SpriteLibraryFolder::isPlainName(const QString& name)
{
    return !name.isEmpty() && !name.startsWith('.') && !name.contains('/') && !name.contains(QChar(0)) &&
           name.toUtf8().size() <= kMaximumNameBytes;
}

bool SpriteLibraryFolder::rename(int row, const QString& newName)
{
    if (row < 0 || row >= count() || !isPlainName(newName))
        return false;
    SpriteLibraryItem& item = mItems[size_t(row)];
    const QString target = mPath + '/' + newName + '.' + kExtension;
    // The present name is refused like a taken one, so false does not always mean that the disk
    // failed.
    if (newName == item.spriteName || exists(target) || !QDir().rename(item.filePackagePath, target))
        return false;
    item.spriteName = newName;
    item.filePackagePath = target;
    return true;
}

// A row out of range returns false without touching `reason`. After success the rows behind it
// move up by one.
bool SpriteLibraryFolder::remove(int row, QString* reason)
{
    if (row < 0 || row >= count())
        return false;
    const QString package = mItems[size_t(row)].filePackagePath;
    const QFileInfo info(package);
    if (info.isDir() && !info.isSymLink()) {
        if (!FileOperations::removeFolder(package, reason))
            return false;
    } else if (::unlink(QFile::encodeName(package).constData()) != 0) {
        // A link or a file that merely carries the extension goes alone, never what it points to.
        if (reason)
            *reason = QStringLiteral("“%1”: %2").arg(package, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    mItems.erase(mItems.begin() + row);
    return true;
}

QString SpriteLibraryFolder::addPackage(const QString& package)
{
    const QFileInfo source(package);
    const QString target = mPath + '/' + source.fileName();
    // A package keeps its own name here, so a taken one is refused where addSpriteFile would find
    // a free one. isStorable comes last because it walks the whole folder.
    if (!source.isDir() || !isPlainName(source.completeBaseName()) || exists(target) ||
        FileOperations::isSameOrInside(mPath, source.absoluteFilePath()) || !isStorable(package))
        return QString();
    if (!FileOperations::copyFolder(source.absoluteFilePath(), target)) {
        // Half a package would be listed at the next start and hold the name.
        FileOperations::removeFolder(target);
        return QString();
    }
    mItems.push_back(itemOfPackage(target));
    return target;
}

QString SpriteLibraryFolder::addSpriteFile(const QString& spriteFile)
{
    const QFileInfo source(spriteFile);
    // The path is only chosen here. mkdir stands last in the condition below, so a refused file
    // leaves no empty package behind.
    const QString package = newPackagePath(source.completeBaseName());
    if (!RegularFile::exists(spriteFile) || source.size() > kMaximumPackageBytes || package.isEmpty() ||
        !QDir().mkdir(package))
        return QString();
    // The copy gets the fixed sprite file name; the original name lives on in the package's.
    if (!FileOperations::copyFile(source.absoluteFilePath(), package + '/' + kSpriteFileName)) {
        FileOperations::removeFolder(package);
        return QString();
    }
    mItems.push_back(itemOfPackage(package));
    return package;
}

// Only the sprite file is essential. If the preview or the kind cannot be written, the package is
// still listed and returned, so `error` may be filled although the path is not empty; a failure
// with the kind replaces the text of one with the preview.
QString SpriteLibraryFolder::addSprite(const SpriteLibrarySprite& sprite, QString* error)
{
    const QString package = newPackagePath(sprite.name);
    if (package.isEmpty() || !QDir().mkdir(package)) {
        if (error)
            *error = QObject::tr("No package can be made for “%1” in the library folder.").arg(sprite.name);
        return QString();
    }
    QString reason;
    if (!sprite.writeSpriteFile || !sprite.writeSpriteFile(package + '/' + kSpriteFileName, &reason)) {
        // A package without its sprite file would be listed at the next start and hold the name.
        FileOperations::removeFolder(package);
        if (error)
            *error = reason.isEmpty()
                         ? QObject::tr("The sprite file of “%1” could not be written.").arg(sprite.name)
                         : reason;
        return QString();
    }
    SpriteLibraryItem item;
    item.filePackagePath = package;
    // The name comes from the package because newPackagePath may have altered it: “a/b” is listed
    // as “a-b”.
    item.spriteName = QFileInfo(package).completeBaseName();
    item.spriteKind = sprite.kind;
    item.previewImage = sprite.preview;
    if (!sprite.preview.isNull())
        writeSmallFile(package + '/' + kPreviewFileName, SpriteLibraryPreview::encode(sprite.preview), error);
    writeSmallFile(package + '/' + kKindFileName, QByteArray::number(sprite.kind), error);
    mItems.push_back(std::move(item));
    return package;
}

// A preview is read once and kept with its item; one that cannot be read stays null and is tried
// again at the next call. The reference points into the list and must not be kept across a change
// to it.
const QImage& SpriteLibraryFolder::preview(int row)
{
    static const QImage none;
    if (row < 0 || row >= count())
        return none;
    SpriteLibraryItem& item = mItems[size_t(row)];
    if (item.previewImage.isNull())
        item.previewImage = SpriteLibraryPreview::read(item.filePackagePath + '/' + kPreviewFileName);
    return item.previewImage;
}

bool SpriteLibraryFolder::isPackageName(const QString& path)
{
    return lowerExtension(path) == kExtension && !QFileInfo(path).fileName().startsWith('.');
}

bool SpriteLibraryFolder::isSpriteFileName(const QString& path)
{
    return lowerExtension(path) == QStringLiteral("ovxobj");
}

// No value means that the kind file is missing, unreadable or too long; a file without a number
// yields 0 from parseKind.
std::optional<int> SpriteLibraryFolder::readKind(const QString& package)
{
    std::unique_ptr<QFile> file = RegularFile::openForReading(package + '/' + kKindFileName, nullptr);
    if (!file || file->size() > kMaximumKindBytes)
        return std::nullopt;
    return parseKind(file->read(kMaximumKindBytes));
}

// Reads the number at the start and ignores what follows: “ 12abc” gives 12, “-7” gives -7, and
// “abc” or a lone sign gives 0. Of “1234567890” only the first nine digits count, giving
// 123456789.
int SpriteLibraryFolder::parseKind(const QByteArray& text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
        ++at;
    qsizetype digits = at;
    if (digits < text.size() && (text[digits] == '-' || text[digits] == '+'))
        ++digits;
    // Nine digits always fit an int.
    qsizetype end = digits;
    while (end < text.size() && end - digits < 9 && text[end] >= '0' && text[end] <= '9')
        ++end;
    return text.mid(at, end - at).toInt();
}

bool SpriteLibraryFolder::isStorable(const QString& package)
{
    // A link would lead out of the package once it is in the library (a relative one then starts from the
    // library folder), and a FIFO or device cannot be copied.
    int entries = 0;
    qint64 bytes = 0;
    QDirIterator it(package, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        // The link test must stand apart, since isDir and isFile answer for a link's target.
        // Exactly 4096 entries pass and the next one ends the walk; folders count as entries too.
        if (++entries > kMaximumPackageEntries || entry.isSymLink() || !(entry.isDir() || entry.isFile()))
            return false;
        if (entry.isFile() && (bytes += entry.size()) > kMaximumPackageBytes)
            return false;
    }
    return true;
}

// completeBaseName drops only the last extension, so dots inside a sprite's name survive.
SpriteLibraryItem SpriteLibraryFolder::itemOfPackage(const QString& package) const
{
    SpriteLibraryItem item;
    item.filePackagePath = package;
    item.spriteName = QFileInfo(package).completeBaseName();
    item.spriteKind = readKind(package);
    return item;
}

// Slashes go before the dots: “../a” becomes “..-a” and then “-a”. A name left empty or too long
// falls back to the general one. Nothing is created here; the caller makes the folder.
QString SpriteLibraryFolder::newPackagePath(const QString& name) const
{
    QString plain = name;
    plain.replace('/', '-');
    while (plain.startsWith('.'))
        plain.remove(0, 1);
    if (!isPlainName(plain))
        plain = QObject::tr("Sprite");
    return FileOperations::uniquePathInFolder(mPath + '/' + plain + '.' + kExtension);
}

bool SpriteLibraryFolder::writeSmallFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // This reason stands when `bytes` is empty, which counts as a failure and leaves no empty
    // file.
    QString reason = QObject::tr("nothing to write");
    if (!bytes.isEmpty() && AtomicSaveFile::writeWhole(path, bytes, &reason))
        return true;
    if (error)
        *error = QObject::tr("“%1” could not be written: %2").arg(QFileInfo(path).fileName(), reason);
    return false;
}
