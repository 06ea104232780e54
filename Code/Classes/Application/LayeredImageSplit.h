#pragma once

#include "ObjectKinds/PsdLayerReader.h"

#include <QString>

#include <functional>
#include <optional>

class ZTSprites;
class ZTTreeNode;

// A layered picture (a Photoshop document, or a TIFF file of several pictures) dropped with the split
// modifier becomes one rectangle per layer, each placed where its layer lies in the picture (y up, about
// the picture's centre), stacked 100 apart in depth, all in a folder named after the file. Each layer is
// written as a TIFF file into a temporary folder of the document, brought into the document as a dropped
// picture is, and the temporary folder is removed; when the preferences keep media where they are, the layer
// file is first copied into the document's folder, so that the rectangles keep their pictures. Layer names
// from the file are made safe as file names; nothing is written outside the temporary folder and the
// document's folder.
class LayeredImageSplit
{
public:
    static constexpr const char* kTemporaryFolderName = "TempSplitPhotoshopLayersFiles";
    static constexpr qint64 kMaxFileBytes = 512ll * 1024 * 1024;
    static constexpr int kMaxNameLength = 100;

    struct Services
    {
        std::function<QString()> documentFolder;
        // The path the document stores for a media file brought in; empty when it cannot be.
        std::function<QString(const QString&)> finalPathName;
        // A rectangle of the picture at the stored path, named, inserted; nullptr when none was made.
        std::function<ZTTreeNode*(const QString& storedPath, const QString& name)> newRectangle;
    };

    LayeredImageSplit(ZTSprites& tree, Services services);

    // The grouping folder of the layers' rectangles, or nullptr (with an alert when the file cannot be
    // read) when the file has no layer or there is no document to put them in.
    ZTTreeNode* AllImagesInFilePSD(const QString& path);
    // One rectangle of the flattened picture of a Photoshop document; nullptr as above.
    ZTTreeNode* FlattenedPicture(const QString& path);
    // The flattened picture brought into the document as a picture file, for a rectangle's or a cube's
    // face: the path the document stores, or empty (after an alert naming the file and the reason).
    QString StoredFlattenedPicture(const QString& path);

    // A file name made of a layer name: no "/" or NUL or other control characters, no leading dots, at most
    // kMaxNameLength characters; empty when nothing is left.
    static QString SanitisedLayerName(const QString& name);

private:
    enum class Wanted
    {
        Layers,
        Flattened,
    };
    // The picture's layers, or nothing after an alert naming the file and the reason.
    std::optional<PsdLayerReader::Result> readPicture(const QString& path, Wanted wanted) const;
    ZTTreeNode* rectangleOfImage(const QString& folder, const QString& fileName, const QImage& image);
    QString storedImage(const QString& folder, const QString& fileName, const QImage& image);
    QString storedPathOf(const QString& layerFile) const;
    void refuse(const QString& path, Wanted wanted, const QString& reason) const;

    ZTSprites& mTree;
    Services mServices;
};
