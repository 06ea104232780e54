#include "Animation/SpritePaste.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteArchiveReader.h"
#include "Animation/SpriteLinkOrigins.h"
#include "Animation/SpriteMediaImport.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/MediaPathAnswers.h"
#include "Objects/ObjectVersionScope.h"
#include "Platform/PropertyList/PropertyListLimits.h"
#include "Platform/System/RegularFile.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>

namespace {

QString spritePasteText(const char* text)
{
    return QCoreApplication::translate("SpritePaste", text);
}

ZTTreeNode* insertAfter(ZTSprites& tree, ZTTreeNode* previous, const Dict& item)
{
    if (!previous)
        return tree.AddNewDataToSelection(item);
    ZTTreeNode* parent = previous->parent();
    return tree.AddNewItemWithDictToParentIndex(item, parent, parent->indexOfChild(previous) + 1);
}

// The earliest pasted sprite starts at the current frame; a new start moves the sprites nested in the
// node along, so only the pasted nodes themselves are moved.
void startAtCurrentFrame(const std::vector<ZTTreeNode*>& nodes)
{
    int earliest = INT_MAX;
    for (const ZTTreeNode* node : nodes) {
        if (node->sprite())
            earliest = std::min(earliest, node->sprite()->startFrame());
    }
    if (earliest == INT_MAX)
        return;
    const int shift = earliest - gPlayBackTime;
    for (ZTTreeNode* node : nodes) {
        if (ZTSprite* sprite = node->sprite())
            sprite->SetTimingTo(ZTSprite::kTagStart, float(sprite->startFrame() - shift));
    }
}

} // namespace

SpritePaste::Result SpritePaste::PasteSprite(ZTSprites& tree, const QByteArray& archive,
                                             const QString& documentFolder)
{
    return paste(tree, archive, documentFolder, QString(), false);
}

SpritePaste::Result SpritePaste::paste(ZTSprites& tree, const QByteArray& archive, const QString& documentFolder,
                                       const QString& mediaSource, bool fromPackage)
{
    Result result;
    if (!tree.rootNode()) {
        result.refusal = spritePasteText("No document is open.");
        return result;
    }
    std::optional<SpriteArchiveContents> contents = SpriteArchiveReader::read(archive, &result.refusal);
    if (!contents)
        return result;

    SpriteMediaImport media(documentFolder);
    if (!mediaSource.isEmpty())
        media.LimitCopiesTo(mediaSource, fromPackage);
    if (!documentFolder.isEmpty()) {
        if (!contents->carriedFiles.empty())
            media.WriteCarriedFiles(contents->carriedFiles);
        else
            media.CopyUsedCastFiles(contents->usedCastFiles);
    }
    result.problems = media.problems();

    {
        // The items are data of the archive's version, converted as they are read; the version of the
        // program comes back right after, so that later reads never convert again.
        ObjectVersionScope version(contents->version);
        // The media files are in place by now; each is looked up once for all the pasted faces.
        MediaPathAnswers mediaPathAnswers;
        const ZTSprites::InsertionBatch rows(tree);
        // Links then name what they meant where the items were taken; an archive that does not say where
        // that was is read against this tree, as always.
        const std::optional<SpriteLinkOrigins> origins =
            contents->linkOrigins.isNull()
                ? std::nullopt
                : SpriteLinkOrigins::Read(contents->linkOrigins, contents->items.size(), tree.rootNode());
        std::vector<ZTTreeNode*> arrived;
        std::optional<ZTSprites::ArrivingLinks> links;
        if (origins) {
            links.emplace(tree, [&origins, &arrived](const HierarchicalIndex& address) {
                return origins->SpriteOf(address, arrived);
            });
        }
        ZTTreeNode* previous = nullptr;
        for (Dict& item : contents->items) {
            media.RewritePathsInFolder(item);
            ZTTreeNode* node = insertAfter(tree, previous, item);
            arrived.push_back(node);
            if (node) {
                result.nodes.push_back(node);
                previous = node;
            }
        }
    }
    if (result.nodes.empty()) {
        result.refusal = spritePasteText("None of its sprites could be read.");
        return result;
    }
    startAtCurrentFrame(result.nodes);
    if (gUndoObj) {
        gUndoObj->undoManager().setActionName(result.nodes.size() == 1
                                                  ? spritePasteText("Paste %1").arg(result.nodes.front()->name())
                                                  : spritePasteText("Paste Sprites"));
    }
    tree.selection().SelectNodes(result.nodes, result.nodes.back());
    return result;
}

SpritePaste::Result SpritePaste::PasteSpriteFile(ZTSprites& tree, const QString& path,
                                                 const QString& documentFolder)
{
    Result result;
    QString error;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, &error);
    if (!file) {
        result.refusal = spritePasteText("It cannot be read: %1.").arg(error);
        return result;
    }
    if (file->size() > PropertyListLimits::maxInputBytes) {
        result.refusal = spritePasteText("It is larger than %1 MB, more than any sprite file the program reads.")
                             .arg(PropertyListLimits::maxInputBytes / (1024 * 1024));
        return result;
    }
    const QByteArray data = file->read(PropertyListLimits::maxInputBytes + 1);
    if (file->error() != QFileDevice::NoError) {
        result.refusal = spritePasteText("It cannot be read: %1.").arg(file->errorString());
        return result;
    }
    // A package travels whole, so media of its own lie inside it, and a loose file's lie beside it: a path
    // a sprite file names elsewhere would bring any file of this machine into the document.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const bool inPackage = folder.suffix().toLower() == QStringLiteral("ovxslo");
    return paste(tree, data, documentFolder, folder.absoluteFilePath(), inPackage);
}
