#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class MediaFileKinds;
class ModelImportCommands;
class SVGImportCommands;
class ZTSprites;
class ZTTreeNode;
class ZTUtilities;

// Files dropped on the stage or the timeline, or chosen in the import panels, become scene objects: the
// first file decides the kind. Images and movies go onto a rectangle (one or two files) or a cube (three or
// more), on faces chosen by the words of their names; a layered picture counts as a picture (its flattened
// picture), and becomes one rectangle per layer when the split is asked for (the drop's modifier, or the
// import panel's question); sprite files are pasted; OBJ and 3DS files become models; SVG outlines are
// extruded, or revolved when the drop's mode code is negative; an animation document is opened.
// Sounds, rich text and chart tables (named .txt, or any file that reads as a table) are built by their
// kinds' own builders, installed when those kinds exist; without one, the file is refused with an alert
// naming it. So is every file that cannot be used: one of no known kind, a pipe or device, a picture too
// large to be shown.
// A successful import selects the new sprite and names the undo step "Add <file name>".
class DroppedFilesImport
{
public:
    // The kinds built elsewhere. A builder gets the file (the media file already brought into the
    // document for a sound) and the drop's mode code, and answers the new node or nullptr.
    enum class Builder
    {
        Song,
        RichText,
        Chart,
    };
    using BuildFile = std::function<ZTTreeNode*(const QString& path, double modeCode)>;

    // Mode codes carried in the x of the drop point.
    static constexpr int kCopyOnlyDrop = -1;
    static constexpr int kGenericOnlyDrop = -2;
    // A dropped folder gives at most this many files.
    static constexpr int kMaxFolderEntries = 4096;

    struct Services
    {
        // The path the document stores for a media file brought in; empty when it cannot be.
        std::function<QString(const QString&)> finalPathName;
        // Opens an animation document; false when it did not open.
        std::function<bool(const QString&)> openDocument;
        // Pastes the sprites of a sprite file; false when nothing was pasted.
        std::function<bool(const QString&)> pasteSpriteFile;
        // Whether the split modifier is held now.
        std::function<bool()> splitModifierHeld;
        // One rectangle per layer of a layered picture, grouped; nullptr when the file has no layer.
        std::function<ZTTreeNode*(const QString&)> splitLayers;
        // A layered picture's flattened picture brought into the document: the path the document stores,
        // empty when it cannot be (after an alert).
        std::function<QString(const QString&)> storedFlattenedPicture;
    };

    struct Result
    {
        ZTTreeNode* node = nullptr;
        // The document opened, for a dropped animation document.
        QString openedDocument;
        bool imported() const { return node || !openedDocument.isEmpty(); }
    };

    DroppedFilesImport(ZTSprites& tree, const MediaFileKinds& kinds, const ZTUtilities& utilities,
                       Services services);
    ~DroppedFilesImport();
    // The import with the program's document, preferences and keyboard; nothing without the application
    // controller.
    static std::unique_ptr<DroppedFilesImport> ForProgram(ZTSprites& tree);

    void setBuilder(Builder builder, BuildFile build);

    Result ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF& point);
    // Files chosen in the import panel; the split of a layered picture is the user's answer.
    Result ImportChosenFiles(const QStringList& paths, bool splitLayers);
    // Whether a file can be split into layers: a Photoshop document, or a TIFF file of several pictures.
    static bool OffersLayerSplit(const QString& path);
    // The image and movie files of the list (or of the one folder it names, one level deep) into
    // `objectPaths`; answers the larger of the numbers of images and movies.
    int CheckForImageFiles(const QStringList& paths, QStringList& objectPaths) const;
    ZTTreeNode* NewRectangleWithImageFiles(const QStringList& paths);
    ZTTreeNode* NewCubeWithImageFiles(const QStringList& paths);
    // A rectangle of one picture already brought into the document.
    ZTTreeNode* NewRectangleWithStoredPicture(const QString& storedPath, const QString& name);

private:
    Result importFiles(const QStringList& paths, double modeCode, bool split);
    QStringList regularFilesOf(const QStringList& paths) const;
    static bool isTable(const QString& path);
    static bool isLayeredPicture(const QString& path);
    QString storedPicture(const QString& path) const;
    ZTTreeNode* importByKind(const QString& path, const QString& resolved, double modeCode,
                             QString& openedDocument);
    ZTTreeNode* importSound(const QString& path);
    ZTTreeNode* importPackage(const QString& path, const QString& resolved);
    // `path` is the file dropped, named in an alert; `spriteFile` the sprite file read.
    ZTTreeNode* importSpriteFile(const QString& path, const QString& spriteFile);
    ZTTreeNode* build(Builder builder, const QString& path, double modeCode);
    ZTTreeNode* newObjectWithImageFiles(int kind, const QStringList& paths);
    ZTTreeNode* newObjectWithStoredPictures(int kind, const QString& name, QStringList images,
                                            QStringList movies);
    QStringList folderEntries(const QString& folder) const;
    void refuse(const QString& path, const QString& reason) const;

    ZTSprites& mTree;
    std::unique_ptr<ModelImportCommands> mModels;
    std::unique_ptr<SVGImportCommands> mOutlines;
    const MediaFileKinds& mKinds;
    const ZTUtilities& mUtilities;
    Services mServices;
    std::array<BuildFile, 3> mBuilders;
};
