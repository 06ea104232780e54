/*
 * Turns files dropped on the stage or chosen by the user into new nodes of the sprite tree. Both
 * entry points lead to importFiles, which filters the paths and then takes one route for the whole
 * set: a sound, pictures and movies on a rectangle or cube, or an import chosen by the extension
 * of the first file. What depends on the program around it (stored paths, opening documents,
 * pasting sprites, layer splitting) comes in as callbacks, which ForProgram connects to the global
 * objects, and sounds, rich text and charts need a builder set beforehand. A node that results is
 * selected and names the undo step.
 */
#include "Application/DroppedFilesImport.h"

#include "Animation/OVUndo.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/ApplicationGlobals.h"
#include "Application/LayeredImageSplit.h"
#include "Application/MediaFileKinds.h"
#include "Application/ModelImportCommands.h"
#include "Application/SVGImportCommands.h"
#include "Application/SpriteMenuCommands.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Application/ZTUtilities.h"
#include "Browser/SpriteLibraryFolder.h"
#include "ObjectKinds/ChartTable.h"
#include "ObjectKinds/ImageFaceArrangement.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/TextureImageDecoder.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/RegularFile.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include <algorithm>
#include <limits>

namespace {

QString droppedFilesImportText(const char* text)
{
    return QCoreApplication::translate("DroppedFilesImport", text);
}

QString lowerExtension(const QString& path)
{
    return QFileInfo(path).suffix().toLower();
}

// Folders that are documents or bundles are files to the user, not folders of pictures.
bool isPackage(const QFileInfo& info)
{
    // The suffix is compared in lower case, so "Scene.OVXSLO" counts as a package too.
    // CheckForImageFiles then leaves such a folder unexpanded, and it reaches importByKind as a
    // single file.
    static const QStringList packages = {"ovx", "ovxslo", "rtfd", "app", "bundle"};
    return packages.contains(info.suffix().toLower());
}

// Paths that could not be stored stay in their lists as empty strings, so a list that is not empty
// may still hold nothing usable; this tells the two apart.
bool anyNonEmpty(const QStringList& paths)
{
    return std::any_of(paths.begin(), paths.end(), [](const QString& path) { return !path.isEmpty(); });
}

} // namespace

DroppedFilesImport::DroppedFilesImport(ZTSprites& tree, const MediaFileKinds& kinds,
                                       const ZTUtilities& utilities, Services services)
    : mTree(tree), mModels(std::make_unique<ModelImportCommands>(tree)),
      mOutlines(std::make_unique<SVGImportCommands>(tree)), mKinds(kinds), mUtilities(utilities),
      mServices(std::move(services))
{
}

DroppedFilesImport::~DroppedFilesImport() = default;

// Answers null when the media kinds or the utilities do not exist yet, so callers must test the
// result. The callbacks look up the global objects each time they run, not now, but they keep a
// reference to the tree, which must outlive the importer.
std::unique_ptr<DroppedFilesImport> DroppedFilesImport::ForProgram(ZTSprites& tree)
{
    const MediaFileKinds* kinds = mainManagerObj ? mainManagerObj->mediaFileKinds() : nullptr;
    if (!kinds || !gUtilities)
        return nullptr;
    Services services;
    services.finalPathName = [](const QString& path) {
        return gPreferencesObj ? gPreferencesObj->GetFinalPathName(path) : QString();
    };
    services.openDocument = [](const QString& path) {
        return mainManagerObj && mainManagerObj->documents().ApplicationOpenFile(path);
    };
    services.pasteSpriteFile = [&tree](const QString& path) {
        return mainManagerObj &&
               SpriteMenuCommands::ImportSpriteFile(tree, path, mainManagerObj->documents().DocumentFolder());
    };
    services.splitModifierHeld = [] {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    };
    // The services are copied, not moved, because finalPathName is taken from them once more for
    // the layer splitting below.
    auto dropped = std::make_unique<DroppedFilesImport>(tree, *kinds, *gUtilities, services);
    LayeredImageSplit::Services layers;
    layers.documentFolder = [] {
        return mainManagerObj ? mainManagerObj->documents().DocumentFolder() : QString();
    };
    layers.finalPathName = services.finalPathName;
    // The splitter calls back into the importer that holds it. A plain pointer avoids an ownership
    // cycle, and it stays valid when the unique_ptr is handed on, since the object itself does not
    // move.
    DroppedFilesImport* rectangles = dropped.get();
    layers.newRectangle = [rectangles](const QString& stored, const QString& name) {
        return rectangles->NewRectangleWithStoredPicture(stored, name);
    };
    // Shared because two callbacks use the same splitter and std::function needs copyable
    // captures; it lives as long as the importer's services hold those callbacks.
    auto split = std::make_shared<LayeredImageSplit>(tree, std::move(layers));
    dropped->mServices.splitLayers = [split](const QString& path) { return split->AllImagesInFilePSD(path); };
    dropped->mServices.storedFlattenedPicture = [split](const QString& path) {
        return split->StoredFlattenedPicture(path);
    };
    return dropped;
}

// Replaces the builder of that kind; an empty function makes build refuse the files of that kind
// with an alert.
void DroppedFilesImport::setBuilder(Builder builder, BuildFile build)
{
    mBuilders[size_t(builder)] = std::move(build);
}

DroppedFilesImport::Result DroppedFilesImport::ImportDraggedFilesToStagePoint(const QStringList& paths,
                                                                              const QPointF& point)
{
    // The x coordinate doubles as a mode code: its whole part can ask for the split just as the
    // modifier key does, and its value goes on to importByKind and the builders. The fraction is
    // cut off before the comparison.
    const bool split = (mServices.splitModifierHeld && mServices.splitModifierHeld()) ||
                       static_cast<int>(point.x()) == kGenericOnlyDrop;
    return importFiles(paths, point.x(), split);
}

DroppedFilesImport::Result DroppedFilesImport::ImportChosenFiles(const QStringList& paths, bool splitLayers)
{
    // With mode code 0 a chosen SVG file is extruded; only a negative code makes it a revolved
    // shape.
    return importFiles(paths, 0, splitLayers);
}

// A PSD file qualifies by its extension alone, without being opened; a TIFF file only when it
// holds more than one image, so a single-page scan gets no offer.
bool DroppedFilesImport::OffersLayerSplit(const QString& path)
{
    const QString extension = lowerExtension(path);
    if (extension == "psd")
        return true;
    if (extension != "tif" && extension != "tiff")
        return false;
    QImageReader reader(path);
    // The order matters: imageCount has to open the file, and the test before it keeps that from
    // happening on anything but a regular file.
    return RegularFile::exists(path) && reader.imageCount() > 1;
}

DroppedFilesImport::Result DroppedFilesImport::importFiles(const QStringList& dropped, double modeCode,
                                                           bool split)
{
    Result result;
    const QStringList paths = regularFilesOf(dropped);
    if (paths.isEmpty())
        return result;
    const QString& first = paths.first();
    QString resolved = first;
    // The resolved path decides what kind of file it is; the path as given is kept for the action
    // name, the alerts and the stored path of a sound.
    mUtilities.ResolveTheAlias(resolved);
    QStringList pictures;
    const int pictureCount = CheckForImageFiles(paths, pictures);
    ZTTreeNode* node = nullptr;
    // Only the first file is tested for sound, and a sound there settles the whole import: a song
    // followed by two pictures adds the song alone.
    if (mKinds.isFileAudio(resolved)) {
        node = importSound(first);
    } else if (pictureCount > 0) {
        const QString extension = lowerExtension(pictures.first());
        const bool layered = extension == "psd" || extension == "tif" || extension == "tiff";
        // Three or more pictures and movies make a cube, one or two a rectangle. Layers are split
        // only for one or two, and then only those of the first file.
        if (pictures.size() > 2)
            node = NewCubeWithImageFiles(pictures);
        else if (split && layered && mServices.splitLayers)
            node = mServices.splitLayers(pictures.first());
        // Also the way back when a split was asked for but gave no node: the picture is then
        // imported as a plain rectangle. A cube that failed is not retried as a rectangle.
        if (!node && pictures.size() <= 2)
            node = NewRectangleWithImageFiles(pictures);
    } else {
        node = importByKind(first, resolved, modeCode, result.openedDocument);
    }
    // An opened document or a refused file leaves no node, so neither the selection nor the undo
    // name is touched.
    if (node) {
        if (node->sprite())
            mTree.SelectSprite(node->sprite());
        if (gUndoObj)
            gUndoObj->undoManager().setActionName(droppedFilesImportText("Add %1").arg(QFileInfo(first).fileName()));
    }
    result.node = node;
    return result;
}

// A pipe or a device named like a picture or a sound would block or never end: it is refused by name, and
// the other files go on.
QStringList DroppedFilesImport::regularFilesOf(const QStringList& paths) const
{
    QStringList regular;
    for (const QString& path : paths) {
        QString resolved = path;
        mUtilities.ResolveTheAlias(resolved);
        const QFileInfo info(resolved);
        // Missing paths and folders pass this filter on purpose: folders may be packages or hold
        // pictures, and a missing file is left to the later steps.
        if (info.exists() && !info.isDir() && !RegularFile::exists(resolved))
            refuse(path, droppedFilesImportText("It is not a regular file but a pipe, a socket or a device, whose contents "
                            "cannot be imported."));
        else
            regular.append(path);
    }
    return regular;
}

ZTTreeNode* DroppedFilesImport::importByKind(const QString& path, const QString& resolved, double modeCode,
                                             QString& openedDocument)
{
    // The extension of the resolved file counts, not that of an alias to it. The known extensions
    // are settled first, as the table test at the end has to read the file.
    const QString extension = lowerExtension(resolved);
    if (extension == "rtf" || extension == "rtfd")
        return build(Builder::RichText, resolved, modeCode);
    if (extension == "txt")
        return build(Builder::Chart, resolved, modeCode);
    if (extension == "svg")
        return modeCode < 0 ? mOutlines->ImportSVGRevolveFile(resolved, 0.0f)
                            : mOutlines->ImportSVGExtrudeFile(resolved);
    if (extension == "ovxobj")
        return importSpriteFile(path, resolved);
    if (extension == "ovxslo")
        return importPackage(path, resolved);
    if (extension == "obj")
        return mModels->ImportObjFile(resolved);
    if (extension == "3ds")
        return mModels->Import3DSFile(resolved);
    // Opening a document gives no node to select, so success is reported through openedDocument,
    // which stays empty when the opening fails.
    if (extension == "ovx") {
        if (mServices.openDocument && mServices.openDocument(resolved))
            openedDocument = path;
        return nullptr;
    }
    if (isTable(resolved))
        return build(Builder::Chart, resolved, modeCode);
    refuse(path, droppedFilesImportText("Orvanti imports pictures, movies, sounds, OBJ and 3DS models, SVG drawings, rich text, "
                    "tables of tab-separated text, sprite files and animation documents; this file is none "
                    "of these."));
    return nullptr;
}

// Tables come under many names (.tsv, .tab, none): a file whose text reads as a table of tab-separated
// cells is one.
bool DroppedFilesImport::isTable(const QString& path)
{
    // The error text is dropped: a failure here only means "not a table", and importByKind then
    // shows its own refusal.
    QString error;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, &error);
    // The size is checked before anything is read, so a huge file of unknown kind is not loaded
    // just to be tested; the read below is bounded by the same limit.
    if (!file || file->size() > ChartTable::kMaxBytes)
        return false;
    const std::optional<QString> text = ChartTable::textFromBytes(file->read(ChartTable::kMaxBytes), &error);
    // Without a tab the text is not taken for a table, however well it might parse as a single
    // column.
    if (!text || !text->contains(u'\t'))
        return false;
    const std::optional<ChartTable> table = ChartTable::fromText(*text, &error);
    return table && !table->isEmpty();
}

ZTTreeNode* DroppedFilesImport::importSound(const QString& path)
{
    // Without a song builder, build is called just for its refusal, before a stored path is asked
    // for. With one, the builder gets the stored path, and an empty one ends the import with no
    // alert from here.
    if (!mBuilders[size_t(Builder::Song)])
        return build(Builder::Song, path, 0);
    const QString stored = mServices.finalPathName ? mServices.finalPathName(path) : QString();
    return stored.isEmpty() ? nullptr : build(Builder::Song, stored, 0);
}

// Only the package's sprite file is read; a package from elsewhere that holds links, pipes or devices, or
// more than a sprite's worth of files, is refused whole, as the sprite library refuses it: a link would
// have the sprite file, or the media it names, read from outside the package.
ZTTreeNode* DroppedFilesImport::importPackage(const QString& path, const QString& resolved)
{
    if (!QFileInfo(resolved).isDir()) {
        refuse(path, droppedFilesImportText("It is not a sprite library package but a single file."));
        return nullptr;
    }
    // The whole package is checked before the sprite file inside it is looked up, so nothing of a
    // refused package is read as a sprite.
    if (!SpriteLibraryFolder::isStorable(resolved)) {
        refuse(path, droppedFilesImportText("It holds links, pipes or devices, or more files or bytes than a "
                                            "sprite has."));
        return nullptr;
    }
    const QString spriteFile = QDir(resolved).filePath("sprite.ovxobj");
    if (!RegularFile::exists(spriteFile)) {
        refuse(path, droppedFilesImportText("It holds no sprite file."));
        return nullptr;
    }
    return importSpriteFile(path, spriteFile);
}

ZTTreeNode* DroppedFilesImport::importSpriteFile(const QString& path, const QString& spriteFile)
{
    if (!RegularFile::exists(spriteFile)) {
        refuse(path, droppedFilesImportText("It is not a sprite file but a folder, or it cannot be found."));
        return nullptr;
    }
    // The paste answers only whether it worked. The new node is found through the selection, so
    // this relies on the paste leaving the pasted sprite selected.
    if (!mServices.pasteSpriteFile || !mServices.pasteSpriteFile(spriteFile))
        return nullptr;
    return gSpritesSelectedSprite ? gSpritesSelectedSprite->mItem() : nullptr;
}

ZTTreeNode* DroppedFilesImport::build(Builder builder, const QString& path, double modeCode)
{
    if (const BuildFile& build = mBuilders[size_t(builder)])
        return build(path, modeCode);
    // Indexed by the Builder value, so the order must match the enumeration: sound, rich text,
    // chart. A new kind of builder needs its text here, or the lookup runs past the end.
    static const char* const unavailable[] = {
        "Sounds are not available in this version of Orvanti.",
        "Texts from rich text files are not available in this version of Orvanti.",
        "Charts are not available in this version of Orvanti.",
    };
    refuse(path, droppedFilesImportText(unavailable[size_t(builder)]));
    return nullptr;
}

// Appends the pictures and movies among the paths to objectPaths and returns the larger of the two
// counts, not their sum: three images and two movies give 3 but append five paths. Zero means that
// neither was found. A folder is expanded only when it is the single path and not a package.
int DroppedFilesImport::CheckForImageFiles(const QStringList& paths, QStringList& objectPaths) const
{
    if (paths.isEmpty())
        return 0;
    QStringList candidates = paths;
    const QFileInfo only(paths.first());
    if (paths.size() == 1 && only.isDir() && !isPackage(only)) {
        candidates = folderEntries(paths.first());
        if (candidates.isEmpty())
            return 0;
    }
    int images = 0;
    int movies = 0;
    for (const QString& path : candidates) {
        if (mKinds.isFileImage(path) || isLayeredPicture(path)) {
            objectPaths.append(path);
            ++images;
        } else if (mKinds.isFileMovie(path)) {
            objectPaths.append(path);
            ++movies;
        }
    }
    return std::max(images, movies);
}

QStringList DroppedFilesImport::folderEntries(const QString& folder) const
{
    const QDir dir(folder);
    QStringList entries;
    // Subfolders are not entered, and without QDir::System pipes, sockets and devices are not
    // listed. Sorting by name gives the pictures a repeatable order.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // The limit counts files of every kind, before pictures are picked out, so pictures beyond
        // it in the name order are not seen.
        if (entries.size() >= kMaxFolderEntries)
            break;
        entries.append(entry.filePath());
    }
    return entries;
}

ZTTreeNode* DroppedFilesImport::NewRectangleWithImageFiles(const QStringList& paths)
{
    return newObjectWithImageFiles(kCastKindRectangle, paths);
}

ZTTreeNode* DroppedFilesImport::NewCubeWithImageFiles(const QStringList& paths)
{
    return newObjectWithImageFiles(kCastKindCube, paths);
}

ZTTreeNode* DroppedFilesImport::newObjectWithImageFiles(int kind, const QStringList& paths)
{
    QStringList movies;
    QStringList images;
    for (const QString& path : paths) {
        if (mKinds.isFileMovie(path))
            movies.append(path);
        else if (mKinds.isFileImage(path) || isLayeredPicture(path))
            images.append(path);
    }
    // Taken before the loops below overwrite the paths with stored ones. Images come before
    // movies, and only the last suffix is cut: "tree.old.png" gives "tree.old".
    const QString name = !images.isEmpty()       ? QFileInfo(images.first()).completeBaseName()
                         : !movies.isEmpty()     ? QFileInfo(movies.first()).completeBaseName()
                         : kind == kCastKindCube ? droppedFilesImportText("Cube")
                                                 : droppedFilesImportText("Rectangle");
    for (QString& path : movies)
        path = mServices.finalPathName ? mServices.finalPathName(path) : QString();
    for (QString& path : images)
        path = storedPicture(path);
    // One usable path is enough to make the object; with none, nothing is added to the tree.
    if (!anyNonEmpty(images) && !anyNonEmpty(movies))
        return nullptr;
    return newObjectWithStoredPictures(kind, name, images, movies);
}

// The path the document stores for a picture: a layered picture gives its flattened picture; a picture
// too large to be shown is refused here, by name, rather than left as a blank face.
QString DroppedFilesImport::storedPicture(const QString& path) const
{
    if (isLayeredPicture(path))
        return mServices.storedFlattenedPicture ? mServices.storedFlattenedPicture(path) : QString();
    QString resolved = path;
    mUtilities.ResolveTheAlias(resolved);
    const TextureImageDecoder::Header header = TextureImageDecoder::inspectFile(
        resolved, std::numeric_limits<int>::max(), TextureImageDecoder::Shape::OwnSize);
    // Only this picture is refused: the empty path takes its place in the list, and the other
    // pictures go on.
    if (!header.ok()) {
        refuse(path, droppedFilesImportText("The picture cannot be shown: %1.").arg(header.error));
        return QString();
    }
    return mServices.finalPathName ? mServices.finalPathName(path) : QString();
}

bool DroppedFilesImport::isLayeredPicture(const QString& path)
{
    return lowerExtension(path) == "psd";
}

// For pictures that already have a stored path, such as the layers of a split: the path goes in as
// it is, without the checks and the storing of storedPicture.
ZTTreeNode* DroppedFilesImport::NewRectangleWithStoredPicture(const QString& storedPath, const QString& name)
{
    return newObjectWithStoredPictures(kCastKindRectangle, name, {storedPath}, {});
}

ZTTreeNode* DroppedFilesImport::newObjectWithStoredPictures(int kind, const QString& name, QStringList images,
                                                            QStringList movies)
{
    // Movies are arranged only when there are no images; with both, the movie list keeps its
    // order. The lists are taken by value because the arranging changes them in place.
    QStringList& arranged = images.isEmpty() ? movies : images;
    if (kind == kCastKindCube)
        ImageFaceArrangement::ArrangeImagesOnCube(arranged);
    else
        ImageFaceArrangement::ArrangeImagesOnRectangle(arranged);
    // The object starts from the defaults of its kind, at the current playback time and with the
    // timeline's default duration.
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, gPlayBackTime,
                                                  TimelineHooks::current().defaultSpriteDuration());
    item.set("name", name);
    // A reference into item, not a copy, so the entries set below are part of what
    // AddNewDataToSelection receives.
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    castDict.set("gImagePaths", Value(images));
    castDict.set("gMoviePaths", Value(movies));
    castDict.set("ResizeObjectFromImages", Value(true));
    return mTree.AddNewDataToSelection(item);
}

// The alert shows only the file name. importPackage and importSpriteFile pass the path as the user
// gave it, so that an alias or a package is named, not the file found inside.
void DroppedFilesImport::refuse(const QString& path, const QString& reason) const
{
    AlertService::instance().runAlert(
        droppedFilesImportText("The file \u201c%1\u201d cannot be imported.").arg(QFileInfo(path).fileName()), reason,
        {droppedFilesImportText("OK")});
}
