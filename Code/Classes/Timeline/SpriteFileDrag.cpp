/*
 * Saves a sprite under a name that is still free in the folder and returns the path, or an empty
 * string when no name is free or saving fails.
 */
#include "Timeline/SpriteFileDrag.h"

#include "Timeline/SpriteArchive.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Past this many taken names the folder is not one a drag made.
constexpr int kMaxSuffix = 10000;

} // namespace

QString SpriteFileDrag::SafeFileName(const QString& rowName)
{
    // "Folder/Walk" gives "Walk"; "Folder/" leaves nothing and falls back to "Sprite".
    QString name = rowName.section(QLatin1Char('/'), -1).trimmed();
    name.remove(QChar(0));
    if (name.isEmpty() || name == "." || name == "..")
        return QStringLiteral("Sprite");
    return name;
}

QString SpriteFileDrag::UniquePath(const QString& folder, const QString& baseName, const QString& extension)
{
    const QDir dir(folder);
    QString path = dir.filePath(baseName + "." + extension);
    for (int suffix = 1; QFileInfo::exists(path); ++suffix) {
        // Reached once the plain name and "_1" to "_10000" are all taken; the empty result makes
        // WriteSpriteFile give up before saving.
        if (suffix > kMaxSuffix)
            return {};
        path = dir.filePath(QString("%1_%2.%3").arg(baseName).arg(suffix).arg(extension));
    }
    return path;
}

QString SpriteFileDrag::WriteSpriteFile(const ZTSprite& sprite, const QString& rowName, const QString& folder,
                                        bool includeTextures)
{
    const QString path = UniquePath(folder, SafeFileName(rowName), SpriteArchive::kExtension);
    if (path.isEmpty() || !SpriteArchive::SaveSpriteToFileIncludeTextures(&sprite, path, includeTextures))
        return {};
    return path;
}
