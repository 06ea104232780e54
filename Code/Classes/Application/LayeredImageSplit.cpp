#include "Application/LayeredImageSplit.h"

#include "Platform/Geometry/ImageResolution.h"
#include "Animation/SpriteCommands.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/NewObjectCommands.h"
#include "ObjectKinds/TiffPageReader.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/FileOperations.h"
#include "Platform/System/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

namespace {

QString layeredImageSplitText(const char* text)
{
    return QCoreApplication::translate("LayeredImageSplit", text);
}

// The folder the split writes its pictures in before they are stored: made afresh under the usual name or,
// when something has it already (a folder of the user's, a link leading elsewhere), under a free one, so
// that nothing but what the split made goes with it however the split ends.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString& path)
    {
        const QString free = FileOperations::uniquePathInFolder(path);
        if (!free.isEmpty() && QDir().mkdir(free))
            mPath = free;
    }
    ~TemporaryFolder()
    {
        if (!mPath.isEmpty())
            FileOperations::removeFolder(mPath);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    bool isMade() const { return !mPath.isEmpty(); }
    const QString& path() const { return mPath; }

private:
    QString mPath;
};

} // namespace

LayeredImageSplit::LayeredImageSplit(ZTSprites& tree, Services services)
    : mTree(tree), mServices(std::move(services))
{
}

QString LayeredImageSplit::SanitisedLayerName(const QString& name)
{
    QString safe;
    for (const QChar c : name)
        safe.append(c == '/' || c == '\\' || c.category() == QChar::Other_Control ? QChar('_') : c);
    while (safe.startsWith('.'))
        safe.remove(0, 1);
    safe = safe.trimmed();
    if (safe.size() > kMaxNameLength)
        safe.truncate(kMaxNameLength);
    return safe;
}

ZTTreeNode* LayeredImageSplit::AllImagesInFilePSD(const QString& path)
{
    const QString document = mServices.documentFolder ? mServices.documentFolder() : QString();
    if (document.isEmpty())
        return nullptr;
    const std::optional<PsdLayerReader::Result> picture = readPicture(path, Wanted::Layers);
    if (!picture)
        return nullptr;
    if (picture->layers.empty())
        return nullptr;
    TemporaryFolder folder(QDir(document).filePath(kTemporaryFolderName));
    if (!folder.isMade())
        return nullptr;
    const QString baseName = QFileInfo(path).completeBaseName();
    std::vector<ZTTreeNode*> made;
    float z = 0.0f;
    for (size_t i = 0; i < picture->layers.size(); ++i, z += 100.0f) {
        const PsdLayerReader::Layer& layer = picture->layers[i];
        const QString name = SanitisedLayerName(layer.name);
        const QString fileName =
            name.isEmpty() ? QStringLiteral("%1_layer_%2.tif").arg(SanitisedLayerName(baseName)).arg(i + 1)
                           : name + QStringLiteral(".tif");
        ZTTreeNode* node = rectangleOfImage(folder.path(), fileName, layer.image);
        if (!node || !node->sprite())
            continue;
        const QRectF rect = layer.rect;
        node->sprite()->SetTimeParameterTo(0, float(rect.center().x() - picture->width / 2.0));
        node->sprite()->SetTimeParameterTo(1, float(picture->height / 2.0 - rect.center().y()));
        node->sprite()->SetTimeParameterTo(2, z);
        made.push_back(node);
    }
    if (made.empty())
        return nullptr;
    mTree.selection().SelectNodes(made, made.back());
    ZTTreeNode* folderNode =
        SpriteCommands(mTree).ChooseGroupSprites(NewObjectCommands(mTree, nullptr).MakeGroupDict());
    if (!folderNode)
        return made.back();
    folderNode->SetName(baseName);
    return folderNode;
}

ZTTreeNode* LayeredImageSplit::FlattenedPicture(const QString& path)
{
    const QString stored = StoredFlattenedPicture(path);
    return stored.isEmpty() || !mServices.newRectangle
               ? nullptr
               : mServices.newRectangle(stored, QFileInfo(stored).completeBaseName());
}

QString LayeredImageSplit::StoredFlattenedPicture(const QString& path)
{
    const QString document = mServices.documentFolder ? mServices.documentFolder() : QString();
    if (document.isEmpty())
        return QString();
    const std::optional<PsdLayerReader::Result> picture = readPicture(path, Wanted::Flattened);
    if (!picture)
        return QString();
    if (picture->merged.isNull()) {
        refuse(path, Wanted::Flattened, QString::fromStdString(picture->mergedProblem));
        return QString();
    }
    TemporaryFolder folder(QDir(document).filePath(kTemporaryFolderName));
    if (!folder.isMade())
        return QString();
    return storedImage(folder.path(), SanitisedLayerName(QFileInfo(path).completeBaseName()) + ".tif",
                       picture->merged);
}

std::optional<PsdLayerReader::Result> LayeredImageSplit::readPicture(const QString& path, Wanted wanted) const
{
    QString error;
    std::unique_ptr<QFile> file = RegularFile::openForReading(path, &error);
    if (!file || file->size() > kMaxFileBytes) {
        refuse(path, wanted, file ? layeredImageSplitText("The file is larger than a layered picture may be.") : error);
        return std::nullopt;
    }
    const QByteArray bytes = file->read(kMaxFileBytes);
    std::string reason;
    const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        size_t(bytes.size()));
    const bool tiff = QStringList{"tif", "tiff"}.contains(QFileInfo(path).suffix().toLower());
    std::optional<PsdLayerReader::Result> picture =
        tiff ? TiffPageReader::read(span, &reason) : PsdLayerReader::read(span, &reason);
    if (!picture)
        refuse(path, wanted, QString::fromStdString(reason));
    return picture;
}

ZTTreeNode* LayeredImageSplit::rectangleOfImage(const QString& folder, const QString& fileName,
                                                const QImage& image)
{
    const QString stored = storedImage(folder, fileName, image);
    return stored.isEmpty() || !mServices.newRectangle
               ? nullptr
               : mServices.newRectangle(stored, QFileInfo(stored).completeBaseName());
}

QString LayeredImageSplit::storedImage(const QString& folder, const QString& fileName, const QImage& image)
{
    const QString target = FileOperations::uniquePathInFolder(QDir(folder).filePath(fileName));
    if (target.isEmpty() || image.isNull())
        return QString();
    QImageWriter writer(target, "tiff");
    QImage picture = image;
    picture.setDotsPerMeterX(kImageDotsPerMeter);
    picture.setDotsPerMeterY(kImageDotsPerMeter);
    if (!writer.write(picture))
        return QString();
    return storedPathOf(target);
}

// A file that the preferences would only refer to would go with the temporary folder: it is copied into
// the document's folder instead.
QString LayeredImageSplit::storedPathOf(const QString& layerFile) const
{
    const QString stored = mServices.finalPathName ? mServices.finalPathName(layerFile) : QString();
    if (stored.isEmpty() || QDir::cleanPath(stored) != QDir::cleanPath(layerFile))
        return stored;
    const QString document = mServices.documentFolder ? mServices.documentFolder() : QString();
    const QString kept =
        FileOperations::uniquePathInFolder(QDir(document).filePath(QFileInfo(layerFile).fileName()));
    if (kept.isEmpty() || !FileOperations::copyFile(layerFile, kept))
        return QString();
    return QFileInfo(kept).fileName();
}

// The message names what the user asked for: the layers of a split, or the picture itself.
void LayeredImageSplit::refuse(const QString& path, Wanted wanted, const QString& reason) const
{
    const QString name = QFileInfo(path).fileName();
    AlertService::instance().runAlert(wanted == Wanted::Layers
                                          ? layeredImageSplitText("The layers of \u201c%1\u201d cannot be read.").arg(name)
                                          : layeredImageSplitText("The picture \u201c%1\u201d cannot be imported.").arg(name),
                                      reason, {layeredImageSplitText("OK")});
}
