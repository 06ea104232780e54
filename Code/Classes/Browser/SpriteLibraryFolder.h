#pragma once

#include "Browser/SpriteLibraryItem.h"
#include "Browser/SpriteLibrarySprite.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// The folder of the sprite library and the packages it holds, one entry per package in the order of the
// list. A package is a folder "<name>.ovxslo" holding the sprite file "sprite.ovxobj" and, for a sprite
// that came from the timeline, "spriteKind.txt" and "preview.tiff". Packages and sprite files dropped in
// come from strangers: only plain names are made, nothing is written outside the folder, and the small
// files are read with bounds.
class SpriteLibraryFolder
{
public:
    static inline const QString kExtension = QStringLiteral("ovxslo");
    static inline const QString kSpriteFileName = QStringLiteral("sprite.ovxobj");
    static inline const QString kKindFileName = QStringLiteral("spriteKind.txt");
    static inline const QString kPreviewFileName = QStringLiteral("preview.tiff");

    // The library folder in the user's data folder.
    static QString defaultPath();

    // Finds the folder or creates it with its missing parents, then lists its packages in the order the
    // folder gives them. False when it can be neither found nor created.
    bool open(const QString& path);
    const QString& path() const { return mPath; }

    const std::vector<SpriteLibraryItem>& items() const { return mItems; }
    // Packages the folder held at its opening that are not listed because their names are not valid UTF-8.
    int undecodablePackages() const { return mUndecodablePackages; }
    int count() const { return static_cast<int>(mItems.size()); }
    // The row of the package at the path, -1 when none.
    int rowOfPackage(const QString& packagePath) const;
    // By name regardless of case.
    void sort();

    // A name the user may give a package: not empty, no "/", not beginning with a dot, short enough.
    static bool isPlainName(const QString& name);
    // Moves the row's package to the new name; false, changing nothing, for a name that is not plain or is
    // taken, or a move that fails.
    bool rename(int row, const QString& newName);
    // Deletes the row's package from disk and then its entry; false, keeping the entry, when it cannot, with
    // the system's reason and what refused to go in `reason`.
    bool remove(int row, QString* reason = nullptr);

    // Each answers the new package's path, empty when the item is skipped.
    // A package copied in under its own name (skipped when that name is taken, or when it holds links,
    // special files, or more than a sprite's worth of files or bytes).
    QString addPackage(const QString& package);
    // A sprite file copied into a new package named after the file, made unique.
    QString addSpriteFile(const QString& spriteFile);
    // A sprite of the open document: its sprite file, then its preview and kind, in a new package named
    // after the sprite, made unique. Empty with the reason in `error` when the package cannot be made or
    // the sprite file written (the new package stays on disk); a preview or kind that cannot be written
    // is reported in `error` while the package is kept.
    QString addSprite(const SpriteLibrarySprite& sprite, QString* error);

    // The row's preview, loaded from its package at the first call; null when there is none.
    const QImage& preview(int row);

    static bool isPackageName(const QString& path);
    static bool isSpriteFileName(const QString& path);
    // The kind written in a package's kind file; none when it cannot be read.
    static std::optional<int> readKind(const QString& package);
    // The leading decimal integer of the text, 0 when there is none.
    static int parseKind(const QByteArray& text);
    // Folders and regular files only, within bounds of count and size: a package that may be taken in,
    // copied or read from.
    static bool isStorable(const QString& package);

private:
    SpriteLibraryItem itemOfPackage(const QString& package) const;
    QString newPackagePath(const QString& name) const;
    static bool writeSmallFile(const QString& path, const QByteArray& bytes, QString* error);

    QString mPath;
    std::vector<SpriteLibraryItem> mItems;
    int mUndecodablePackages = 0;
};
