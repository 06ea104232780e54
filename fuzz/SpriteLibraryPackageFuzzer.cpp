// A sprite-library package as a stranger may drop it in the library folder: its name, its kind text and its
// preview picture. The package is made in a scratch library, which is listed as the library window lists
// it; every entry's kind and preview are read, the entries are sorted, found by path, renamed to a name of
// the input and removed. What the library relies on is checked: every entry lies in the library folder and
// a rename never leaves it.
// Input: one byte, the length n of the name; n bytes of name (UTF-8); one byte, the length k of the kind
// text (at most 40, a little past what is read); k bytes of kind; the rest, the preview file.
#include "Browser/SpriteLibraryFolder.h"
#include "Browser/SpriteLibraryPreview.h"
#include "FuzzEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray take(const QByteArray& bytes, qsizetype& at, qsizetype count)
{
    const QByteArray part = bytes.mid(at, count);
    at += part.size();
    return part;
}

// The length byte at `at`, 0 past the end.
qsizetype takeLength(const QByteArray& bytes, qsizetype& at)
{
    const QByteArray length = take(bytes, at, 1);
    return length.isEmpty() ? 0 : quint8(length[0]);
}

bool insideFolder(const QString& path, const QString& folder)
{
    return QFileInfo(path).absolutePath() == folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    static QTemporaryDir scratch;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype at = 0;
    const QString name = QString::fromUtf8(take(bytes, at, takeLength(bytes, at)));
    const QByteArray kind = take(bytes, at, takeLength(bytes, at) % 41);
    const QByteArray preview = bytes.mid(at);

    const QString library = scratch.filePath(QStringLiteral("Library"));
    QDir(library).removeRecursively();
    QDir().mkpath(library);
    // A package of the input's name when the library could have made it, and one of ours beside it.
    for (const QString& packageName : {name, QStringLiteral("Walk")}) {
        if (!SpriteLibraryFolder::isPlainName(packageName))
            continue;
        const QString package = library + '/' + packageName + '.' + SpriteLibraryFolder::kExtension;
        if (!QDir().mkpath(package))
            continue;
        writeFile(package + '/' + SpriteLibraryFolder::kKindFileName, kind);
        writeFile(package + '/' + SpriteLibraryFolder::kPreviewFileName, preview);
    }

    SpriteLibraryFolder folder;
    if (!folder.open(library))
        return 0;
    folder.sort();
    for (int row = 0; row < folder.count(); ++row) {
        const SpriteLibraryItem& item = folder.items()[size_t(row)];
        FuzzEnvironment::require(insideFolder(item.filePackagePath, folder.path()));
        FuzzEnvironment::require(folder.rowOfPackage(item.filePackagePath) == row);
        const std::optional<int> readKind = SpriteLibraryFolder::readKind(item.filePackagePath);
        FuzzEnvironment::require(!readKind || *readKind == SpriteLibraryFolder::parseKind(kind.left(32)));
        const QImage& image = folder.preview(row);
        FuzzEnvironment::require(image.isNull() || (image.width() <= 4096 && image.height() <= 4096));
    }
    SpriteLibraryPreview::decode(preview);
    if (folder.count() > 0 && folder.rename(0, name + QStringLiteral(" 2")))
        FuzzEnvironment::require(insideFolder(folder.items()[0].filePackagePath, folder.path()));
    while (folder.count() > 0)
        FuzzEnvironment::require(folder.remove(0));
    return 0;
}
