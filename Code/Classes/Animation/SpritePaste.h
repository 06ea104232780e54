#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class ZTSprites;
class ZTTreeNode;

// Sprites entering the document from a sprite archive: the sprite pasteboard's data, a sprite file, a
// sprite file dropped on the outline. The archive is read and checked whole first; its media are brought
// into the document's folder (SpriteMediaImport); its items are read as data of the archive's version and
// inserted where new items go, in their order, each after the one before; the earliest of them then
// starts at the current frame and the others keep their distances to it. The whole paste is one undo step,
// "Paste <name>" for one item, "Paste Sprites" for several, and the pasted rows end up selected.
class SpritePaste
{
public:
    struct Result
    {
        // The nodes added, in order; empty when nothing was pasted.
        std::vector<ZTTreeNode*> nodes;
        // Why nothing was pasted, a sentence for the user; empty when something was.
        QString refusal;
        // Media that could not be brought into the folder, one line each.
        QStringList problems;
    };

    // An empty folder brings no media in (the items keep naming the files as they were).
    static Result PasteSprite(ZTSprites& tree, const QByteArray& archive, const QString& documentFolder);
    // A sprite file: a regular file no larger than any archive the program reads. It brings in only media
    // that lie inside its own folder: its package for a library package's, the folder beside it for a
    // loose one.
    static Result PasteSpriteFile(ZTSprites& tree, const QString& path, const QString& documentFolder);

private:
    // `mediaSource`, when not empty, is the only folder media files are copied from; `fromPackage` tells
    // whether it is a library package.
    static Result paste(ZTSprites& tree, const QByteArray& archive, const QString& documentFolder,
                        const QString& mediaSource, bool fromPackage);
};
