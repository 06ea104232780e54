#include "SpriteTreeCommandFixture.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/DroppedFilesImport.h"
#include "Application/LayeredImageSplit.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTUtilities.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Platform/Undo/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LayeredImageSplitTest : public SpriteTreeCommandFixture
{
protected:
    void SetUp() override
    {
        SpriteTreeCommandFixture::SetUp();
        DroppedFilesImport::Services hooks;
        hooks.finalPathName = [this](const QString& path) { return finalPathName(path); };
        rectangles = std::make_unique<DroppedFilesImport>(*tree, kinds, utilities, hooks);
        LayeredImageSplit::Services layers;
        layers.documentFolder = [this] { return document.path(); };
        layers.finalPathName = hooks.finalPathName;
        layers.newRectangle = [this](const QString& stored, const QString& name) {
            storedPaths.append(stored);
            return rectangles->NewRectangleWithStoredPicture(stored, name);
        };
        split = std::make_unique<LayeredImageSplit>(*tree, layers);
    }

    void TearDown() override
    {
        split.reset();
        rectangles.reset();
        SpriteTreeCommandFixture::TearDown();
    }

    // As the preferences do: copied into the document's folder (mode 0) or referred to where it is.
    QString finalPathName(const QString& path) const
    {
        if (!copyIntoDocument)
            return path;
        const QString name = QFileInfo(path).fileName();
        QFile::copy(path, document.filePath(name));
        return name;
    }

    // A shared sample file: under the environment's ORVANTI_TESTDATA_DIR, else the build's.
    static QString sample(const char* name)
    {
        const QByteArray folder = qgetenv("ORVANTI_TESTDATA_DIR");
        return (folder.isEmpty() ? QStringLiteral(ORVANTI_TESTDATA_DIR) : QString::fromLocal8Bit(folder)) +
               "/psd-psdtools/" + name;
    }

    QTemporaryDir document;
    ZTUtilities utilities;
    MediaFileKinds kinds{utilities};
    std::unique_ptr<DroppedFilesImport> rectangles;
    std::unique_ptr<LayeredImageSplit> split;
    QStringList storedPaths;
    bool copyIntoDocument = true;
};

TEST_F(LayeredImageSplitTest, EachLayerIsARectangleWhereItLiesStackedInAFolderNamedAfterTheFile)
{
    if (!QFileInfo::exists(sample("hidden-layer.psd")))
        GTEST_SKIP() << "no sample pictures at " << sample("").toStdString();
    ZTTreeNode* folder = split->AllImagesInFilePSD(sample("hidden-layer.psd"));
    ASSERT_TRUE(folder && folder->sprite());
    EXPECT_EQ(folder->sprite()->mSpriteKind(), kCastKindGroup);
    EXPECT_EQ(folder->GetDict().getString("name"), "hidden-layer");
    ASSERT_EQ(folder->numberOfChildren(), 3);
    // Picture 100 x 150; layers (20, 5, 48 x 49) and (20, 58, 59 x 17): centres about the picture's, y up.
    const struct
    {
        QString name;
        float x, y, z;
    } expected[] = {{"Background", 0, 0, 0}, {"Shape 1", -6, 45.5f, 100}, {"Shape 2", -0.5f, 8.5f, 200}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const ZTTreeNode* layer = folder->childAtIndex(i);
        ASSERT_TRUE(layer && layer->sprite());
        EXPECT_EQ(layer->sprite()->mSpriteKind(), kCastKindRectangle);
        EXPECT_EQ(layer->GetDict().getString("name"), expected[i].name);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(0), expected[i].x);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(1), expected[i].y);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(2), expected[i].z);
    }
    EXPECT_EQ(storedPaths, (QStringList{"Background.tif", "Shape 1.tif", "Shape 2.tif"}));
    EXPECT_EQ(QImageReader(document.filePath("Shape 2.tif")).size(), QSize(59, 17));
    EXPECT_FALSE(QFileInfo::exists(document.filePath(LayeredImageSplit::kTemporaryFolderName)));
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(LayeredImageSplitTest, LayerFilesOutliveTheSplitWhenMediaAreReferredTo)
{
    copyIntoDocument = false;
    ZTTreeNode* folder = split->AllImagesInFilePSD(
        QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/grey-unnamed.psd"));
    ASSERT_TRUE(folder);
    // An unnamed layer is numbered from 1 after the file.
    EXPECT_EQ(storedPaths, QStringList{"grey-unnamed_layer_1.tif"});
    EXPECT_TRUE(QFileInfo(document.filePath("grey-unnamed_layer_1.tif")).isFile());
    EXPECT_FALSE(QFileInfo::exists(document.filePath(LayeredImageSplit::kTemporaryFolderName)));
}

// Through the drop with the split modifier held: a TIFF file of several pictures is split, its first
// picture being the flattened one; a TIFF file of one picture is one rectangle, as without the modifier.
TEST_F(LayeredImageSplitTest, ATiffFileOfSeveralPicturesIsSplitWhenDroppedWithTheModifier)
{
    DroppedFilesImport::Services hooks;
    hooks.finalPathName = [this](const QString& path) { return finalPathName(path); };
    hooks.splitModifierHeld = [] { return true; };
    hooks.splitLayers = [this](const QString& path) { return split->AllImagesInFilePSD(path); };
    DroppedFilesImport dropped(*tree, kinds, utilities, hooks);
    const QString corpus = QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/TiffPageReaderFuzzer/");
    ZTTreeNode* folder = dropped.ImportDraggedFilesToStagePoint({corpus + "layers.tif"}, {}).node;
    ASSERT_TRUE(folder && folder->sprite());
    EXPECT_EQ(folder->sprite()->mSpriteKind(), kCastKindGroup);
    EXPECT_EQ(folder->GetDict().getString("name"), "layers");
    ASSERT_EQ(folder->numberOfChildren(), 2);
    // Picture 8 x 6; layers of 4 x 3 and 3 x 2 at its top left corner.
    const struct
    {
        QString name;
        float x, y, z;
    } expected[] = {{"layers_layer_1", -2, 1.5f, 0}, {"layers_layer_2", -2.5f, 2, 100}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ZTTreeNode* layer = folder->childAtIndex(i);
        ASSERT_TRUE(layer && layer->sprite());
        EXPECT_EQ(layer->GetDict().getString("name"), expected[i].name);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(0), expected[i].x);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(1), expected[i].y);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(2), expected[i].z);
    }
    EXPECT_EQ(undoManager.undoActionName(), "Add layers.tif");
    ZTTreeNode* single = dropped.ImportDraggedFilesToStagePoint({corpus + "single-msb.tif"}, {}).node;
    ASSERT_TRUE(single && single->sprite());
    EXPECT_EQ(single->sprite()->mSpriteKind(), kCastKindRectangle);
    EXPECT_EQ(single->GetDict().getString("name"), "single-msb");
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(LayeredImageSplitTest, PicturesThatCannotBeSplitAreRefusedWithAnAlertNamingTheFile)
{
    QFile source(QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/two-layers-rle.psd"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray cmyk = source.readAll();
    cmyk[25] = 4;
    const QString path = QDir(document.path()).filePath("print.psd");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(cmyk);
    out.close();
    alerts.answerAlert(0);
    EXPECT_EQ(split->AllImagesInFilePSD(path), nullptr);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, QString("The layers of \u201cprint.psd\u201d cannot be read."));
    EXPECT_EQ(int(tree->GetSpritesDict().getArray("subItems").size()), 0);
}

TEST(LayeredImageSplit, LayerNamesAreMadeSafeAsFileNames)
{
    const struct
    {
        QString name;
        QString safe;
    } cases[] = {
        {"../../etc/passwd", "_.._etc_passwd"},
        {QString("a") + QChar(0) + "b", "a_b"},
        {".hidden", "hidden"},
        {"...", ""},
        {QString(300, 'x'), QString(LayeredImageSplit::kMaxNameLength, 'x')},
        {"Слой 1", "Слой 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LayeredImageSplit::SanitisedLayerName(c.name), c.safe) << c.name.toStdString();
}

} // namespace
