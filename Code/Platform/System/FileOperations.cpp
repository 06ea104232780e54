#include "Platform/System/FileOperations.h"

#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

constexpr qint64 kChunkSize = 0x20000;
constexpr int kMaxUniqueNumber = 10000;

bool readChunk(QFile& file, qint64 size, QByteArray& chunk)
{
    chunk = file.read(size);
    return chunk.size() == size;
}

QStringList components(const QString& canonical)
{
    return canonical.split('/', Qt::SkipEmptyParts);
}

} // namespace

bool FileOperations::copyFile(const QString& source, const QString& target)
{
    const std::unique_ptr<QFile> input = RegularFile::openForReading(source, nullptr);
    if (!input || QFileInfo::exists(target))
        return false;
    AtomicSaveFile output(target);
    if (!output.open())
        return false;
    while (!input->atEnd()) {
        const QByteArray chunk = input->read(kChunkSize);
        if (chunk.isEmpty() && input->error() != QFileDevice::NoError)
            return false;
        if (!output.write(chunk.constData(), chunk.size()))
            return false;
    }
    return output.commit() && QFile::setPermissions(target, QFileInfo(source).permissions());
}

bool FileOperations::filesEqual(const QString& a, const QString& b)
{
    const std::unique_ptr<QFile> first = RegularFile::openForReading(a, nullptr);
    const std::unique_ptr<QFile> second = RegularFile::openForReading(b, nullptr);
    if (!first || !second || first->size() != second->size())
        return false;
    QByteArray chunkA;
    QByteArray chunkB;
    for (qint64 offset = 0; offset < first->size(); offset += kChunkSize) {
        const qint64 size = qMin(kChunkSize, first->size() - offset);
        if (!readChunk(*first, size, chunkA) || !readChunk(*second, size, chunkB) || chunkA != chunkB)
            return false;
    }
    return true;
}

QString FileOperations::uniquePathInFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return path;
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int number = 1; number <= kMaxUniqueNumber; ++number) {
        const QFileInfo candidate(info.path() + "/" + base + "_" + QString::number(number) + extension);
        if (!candidate.exists() && !candidate.isSymLink())
            return candidate.filePath();
    }
    return QString();
}

bool FileOperations::moveFolder(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target))
        return false;
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    if (!copyFolder(source, target)) {
        removeFolder(target);
        return false;
    }
    return removeFolder(source);
}

bool FileOperations::copyFolder(const QString& source, const QString& target)
{
    if (!QFileInfo(source).isDir() || !QDir().mkpath(target))
        return false;
    const QDir sourceDir(source);
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        const QString destination = target + "/" + sourceDir.relativeFilePath(entry.filePath());
        bool copied = false;
        if (entry.isSymLink())
            copied = QFile::link(entry.symLinkTarget(), destination);
        else if (entry.isDir())
            copied = QDir().mkpath(destination);
        else if (entry.isFile())
            copied = copyFile(entry.filePath(), destination);
        if (!copied)
            return false;
    }
    return true;
}

bool FileOperations::removeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;
    const QString canonical = canonicalPath(path);
    if (canonical == "/" || canonical == canonicalPath(QDir::homePath()))
        return false;
    return QDir(path).removeRecursively();
}

QString FileOperations::canonicalPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString cleaned = QDir::cleanPath(QDir(path).absolutePath());
    const QFileInfo info(cleaned);
    if (info.exists())
        return info.canonicalFilePath();
    const QString parent = info.path();
    if (parent == cleaned)
        return cleaned;
    const QString canonicalParent = canonicalPath(parent);
    return canonicalParent == "/" ? "/" + info.fileName() : canonicalParent + "/" + info.fileName();
}

bool FileOperations::isSameOrInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QStringList inner = components(canonicalPath(path));
    const QStringList outer = components(canonicalPath(folder));
    if (inner.size() < outer.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}

bool FileOperations::isSpelledInside(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // Only a relative path asks for the working folder; neither path is looked at.
    const QStringList inner = components(QDir::cleanPath(QDir(path).absolutePath()));
    const QStringList outer = components(QDir::cleanPath(QDir(folder).absolutePath()));
    if (inner.size() <= outer.size())
        return false;
    for (qsizetype i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i])
            return false;
    }
    return true;
}
