/*
 * Splits layered PSD files and TIFF files of several pictures into sprites, then checks the folder
 * made, the layers' positions, the stored files, undo names and alerts. The fixture joins two
 * objects by callbacks: the splitter hands each layer's stored picture to a DroppedFilesImport,
 * which makes the rectangle. Some tests call the splitter directly; others build a second
 * DroppedFilesImport whose hooks lead back to the splitter, so that a dropped or chosen file takes
 * the whole way. Layer files end up in a temporary folder that plays the document's.
 */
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
#include "TestDataPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Keeps the importer that makes rectangles and the splitter that calls it, both working on the
// base fixture's tree. storedPaths records the stored name of each layer in the order the splitter
// delivers them, and copyIntoDocument has to be set before the split it is meant for.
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
        // The importer is looked up when a layer arrives, not when the hook is made, so rectangles
        // must stay alive as long as split can run.
        layers.newRectangle = [this](const QString& stored, const QString& name) {
            storedPaths.append(stored);
            return rectangles->NewRectangleWithStoredPicture(stored, name);
        };
        split = std::make_unique<LayeredImageSplit>(*tree, layers);
    }

    void TearDown() override
    {
        // The reverse of the order of building: the splitter calls into rectangles, and both were
        // given the tree, so they go before the base fixture is torn down.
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
        // QFile::copy does not overwrite. If the document already has a file of this name, that
        // file stays and its bare name is returned all the same.
        QFile::copy(path, document.filePath(name));
        return name;
    }

    // A shared sample file: under the environment's ORVANTI_TESTDATA_DIR, else the build's.
    static QString sample(const char* name)
    {
        // qgetenv gives an empty array for a variable that is unset as well as for one set to
        // nothing, so both fall back to the folder compiled in.
        const QByteArray folder = qgetenv("ORVANTI_TESTDATA_DIR");
        return (folder.isEmpty() ? QStringLiteral(ORVANTI_TESTDATA_DIR) : QString::fromLocal8Bit(folder)) +
               "/psd-psdtools/" + name;
    }

    QTemporaryDir document;
    // Declared before kinds, whose initialiser uses it: members are built in the order of
    // declaration.
    ZTUtilities utilities;
    MediaFileKinds kinds{utilities};
    std::unique_ptr<DroppedFilesImport> rectangles;
    std::unique_ptr<LayeredImageSplit> split;
    QStringList storedPaths;
    bool copyIntoDocument = true;
};

TEST_F(LayeredImageSplitTest, EachLayerIsARectangleWhereItLiesStackedInAFolderNamedAfterTheFile)
{
    // This sample lies outside the source tree's fuzz corpus and may be absent, in which case the
    // test is skipped, not failed.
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
    // Shape 1 worked through: x is 20 + 48/2 - 100/2 = -6, and y is 150/2 - (5 + 49/2) = 45.5,
    // since file rows count downwards and the stage's y upwards. Shape 2 gives 20 + 29.5 - 50 =
    // -0.5 and 75 - (58 + 8.5) = 8.5. Depth grows by 100 for each layer from the back, starting at
    // 0.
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
    // The names are bare because finalPathName copied the files into the document's folder, and
    // their order is that of the children, back to front.
    EXPECT_EQ(storedPaths, (QStringList{"Background.tif", "Shape 1.tif", "Shape 2.tif"}));
    // The stored file has the layer's own size, not the 100 x 150 of the whole picture; the
    // sprite's position makes up for the cropping.
    EXPECT_EQ(QImageReader(document.filePath("Shape 2.tif")).size(), QSize(59, 17));
    EXPECT_FALSE(QFileInfo::exists(document.filePath(LayeredImageSplit::kTemporaryFolderName)));
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(LayeredImageSplitTest, LayerFilesOutliveTheSplitWhenMediaAreReferredTo)
{
    // With copying off, finalPathName returns its argument and copies nothing. The layer file
    // therefore has to lie in the document's folder by itself and still be there once the
    // temporary folder is gone.
    copyIntoDocument = false;
    ZTTreeNode* folder = split->AllImagesInFilePSD(
        QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/grey-unnamed.psd"));
    ASSERT_TRUE(folder);
    // An unnamed layer is numbered from 1 after the file.
    EXPECT_EQ(storedPaths, QStringList{"grey-unnamed_layer_1.tif"});
    EXPECT_TRUE(QFileInfo(document.filePath("grey-unnamed_layer_1.tif")).isFile());
    EXPECT_FALSE(QFileInfo::exists(document.filePath(LayeredImageSplit::kTemporaryFolderName)));
}

// The split's temporary folder is its own: a folder of the user's or a link under its name stays as it was.
TEST_F(LayeredImageSplitTest, WhatHasTheTemporaryFoldersNameIsLeftAsItWas)
{
    const QString usual = document.filePath(LayeredImageSplit::kTemporaryFolderName);
    QTemporaryDir elsewhere;
    // The first round puts a real folder with content under the name, the second a link to a
    // folder outside the document. Cleaning up by name alone would delete "mine" in the first, and
    // writing by name alone would put files into elsewhere in the second.
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link);
        if (link)
            ASSERT_TRUE(QFile::link(elsewhere.path(), usual));
        else
            ASSERT_TRUE(QDir().mkpath(usual + "/mine"));
        ASSERT_TRUE(split->AllImagesInFilePSD(
            QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/grey-unnamed.psd")));
        // Hidden entries are listed too, so whatever folder the split worked in must have been
        // removed. Only the layer file and the entry made above may remain; QDir sorts by name by
        // default, which is why the order of the expected list matters.
        EXPECT_EQ(QDir(document.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{storedPaths.back(), LayeredImageSplit::kTemporaryFolderName}));
        EXPECT_EQ(QFileInfo(usual).isSymLink(), link);
        EXPECT_TRUE(link || QFileInfo(usual + "/mine").isDir());
        EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
        // The next round needs both names free. The link is removed as a file, which leaves its
        // target alone, while the real folder goes together with its content.
        QFile::remove(document.filePath(storedPaths.back()));
        link ? QFile::remove(usual) : QDir(usual).removeRecursively();
    }
}

// Through the drop with the split modifier held: a TIFF file of several pictures is split, its first
// picture being the flattened one; a TIFF file of one picture is one rectangle, as without the modifier.
TEST_F(LayeredImageSplitTest, ATiffFileOfSeveralPicturesIsSplitWhenDroppedWithTheModifier)
{
    DroppedFilesImport::Services hooks;
    hooks.finalPathName = [this](const QString& path) { return finalPathName(path); };
    hooks.splitModifierHeld = [] { return true; };
    hooks.splitLayers = [this](const QString& path) { return split->AllImagesInFilePSD(path); };
    // This importer only decides whether to split. The layers still become rectangles through the
    // fixture's own importer, which has no split hooks, so the callbacks cannot run in a circle.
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
    // Layer 1 is centred at x = 4/2 - 8/2 = -2 and y = 6/2 - 3/2 = 1.5, layer 2 at 1.5 - 4 = -2.5
    // and 3 - 1 = 2. The numbers in the names start at 1 with the first real layer, as the
    // flattened picture is left out of the count.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ZTTreeNode* layer = folder->childAtIndex(i);
        ASSERT_TRUE(layer && layer->sprite());
        EXPECT_EQ(layer->GetDict().getString("name"), expected[i].name);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(0), expected[i].x);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(1), expected[i].y);
        EXPECT_FLOAT_EQ(layer->sprite()->GetTimeParameter(2), expected[i].z);
    }
    // The undo action is named after the dropped file, although the drop added a folder and two
    // rectangles.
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
    // Bytes 24 and 25 of a PSD header hold the colour mode, high byte first, and 4 stands for
    // CMYK. The rest of the file stays as it was, so the colour mode alone causes the refusal.
    cmyk[25] = 4;
    const QString path = QDir(document.path()).filePath("print.psd");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(cmyk);
    // Closing writes out what QFile has buffered. The splitter opens the file by its path and
    // could otherwise find it incomplete.
    out.close();
    // The answer is prepared before the call, because the alert comes up while the split is still
    // running.
    alerts.answerAlert(0);
    EXPECT_EQ(split->AllImagesInFilePSD(path), nullptr);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, QString("The layers of \u201cprint.psd\u201d cannot be read."));
    // A refused file must leave no empty folder behind in the tree.
    EXPECT_EQ(int(tree->GetSpritesDict().getArray("subItems").size()), 0);
}

// A layered picture is a picture like the others: its flattened picture takes a face, among two more on a
// cube. It is split only when asked: by the drop's modifier or by the import panel's question.
TEST_F(LayeredImageSplitTest, ALayeredPictureIsOneOfThePicturesUnlessItsSplitIsAsked)
{
    bool modifier = false;
    DroppedFilesImport::Services hooks;
    hooks.finalPathName = [this](const QString& path) { return finalPathName(path); };
    // Captured by reference, so that each case below can switch the modifier for the same
    // importer.
    hooks.splitModifierHeld = [&modifier] { return modifier; };
    hooks.splitLayers = [this](const QString& path) { return split->AllImagesInFilePSD(path); };
    hooks.storedFlattenedPicture = [this](const QString& path) { return split->StoredFlattenedPicture(path); };
    DroppedFilesImport dropped(*tree, kinds, utilities, hooks);
    const QString psd = QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/two-layers-rle.psd");
    QTemporaryDir outside;
    QStringList pictures;
    for (const char* name : {"a.png", "b.png"}) {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::blue);
        pictures.append(outside.filePath(name));
        ASSERT_TRUE(image.save(pictures.back(), "PNG"));
    }
    const struct
    {
        const char* what;
        QStringList paths;
        bool modifier;
        // Without a value the case is a drop; with one it goes through ImportChosenFiles, and the
        // value is the answer to the question about splitting.
        std::optional<bool> panelSplit;
        int kind;
    } cases[] = {
        {"dropped first of three", {psd, pictures[0], pictures[1]}, false, {}, kCastKindCube},
        {"dropped with the modifier among three", {psd, pictures[0], pictures[1]}, true, {}, kCastKindCube},
        {"dropped first of two", {psd, pictures[0]}, false, {}, kCastKindRectangle},
        {"dropped first of two with the modifier", {psd, pictures[0]}, true, {}, kCastKindGroup},
        {"chosen, one picture", {psd}, false, false, kCastKindRectangle},
        {"chosen, split", {psd}, false, true, kCastKindGroup},
    };
    // Holding the modifier turns two files from a rectangle into a split group, but three files
    // make a cube either way. The layered file comes first in each case, so the node and the undo
    // action bear its name throughout. The cases share one tree, and results pile up there; only
    // the returned node is examined.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        modifier = c.modifier;
        const DroppedFilesImport::Result result = c.panelSplit
                                                      ? dropped.ImportChosenFiles(c.paths, *c.panelSplit)
                                                      : dropped.ImportDraggedFilesToStagePoint(c.paths, {});
        ASSERT_TRUE(result.node && result.node->sprite());
        EXPECT_EQ(result.node->sprite()->mSpriteKind(), c.kind);
        EXPECT_EQ(result.node->GetDict().getString("name"), "two-layers-rle");
        EXPECT_EQ(undoManager.undoActionName(), "Add two-layers-rle.psd");
    }
    EXPECT_TRUE(QFileInfo(document.filePath("two-layers-rle.tif")).isFile()) << "the flattened picture";
    EXPECT_TRUE(DroppedFilesImport::OffersLayerSplit(psd));
    EXPECT_FALSE(DroppedFilesImport::OffersLayerSplit(pictures[0]));
    EXPECT_TRUE(alerts.alerts().empty());
}

// A header that announces far more pixels than the file holds: asked for the picture alone, the alert says
// so, not that layers were asked for.
TEST_F(LayeredImageSplitTest, APictureWhoseHeaderLiesIsRefusedWithTheRealReason)
{
    QFile source(QStringLiteral(ORVANTI_SOURCE_DIR "/fuzz/corpus/PsdLayerReaderFuzzer/two-layers-rle.psd"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray lying = source.readAll();
    for (int offset : {14, 18}) { // height, width: 20000, big-endian
        lying[offset] = 0;
        lying[offset + 1] = 0;
        // 0x4E is 78 and 0x20 is 32, so the last two bytes give 78 * 256 + 32 = 20000.
        lying[offset + 2] = char(0x4E);
        lying[offset + 3] = char(0x20);
    }
    const QString path = QDir(document.path()).filePath("lying.psd");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lying);
    out.close();
    // No split hooks are set, so the drop can only ask for the flattened picture.
    DroppedFilesImport::Services hooks;
    hooks.finalPathName = [this](const QString& file) { return finalPathName(file); };
    hooks.storedFlattenedPicture = [this](const QString& file) { return split->StoredFlattenedPicture(file); };
    DroppedFilesImport dropped(*tree, kinds, utilities, hooks);
    alerts.answerAlert(0);
    EXPECT_FALSE(dropped.ImportDraggedFilesToStagePoint({path}, {}).imported());
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, QString("The picture \u201clying.psd\u201d cannot be imported."));
    // The size quoted is the one written into the header above, which shows that the alert passes
    // on the reader's own reason.
    EXPECT_TRUE(alerts.alerts()[0].text.contains("20000 x 20000")) << alerts.alerts()[0].text.toStdString();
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
    // In the first case the slashes become underscores and only the leading dots go:
    // "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd". A name of
    // nothing but dots ends up empty, a long one is cut to kMaxNameLength, and letters outside
    // ASCII are kept.
    for (const auto& c : cases)
        EXPECT_EQ(LayeredImageSplit::SanitisedLayerName(c.name), c.safe) << c.name.toStdString();
}

} // namespace
