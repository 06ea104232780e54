/*
 * Drops files of many kinds on the importer and checks what becomes of them: a new sprite, an
 * opened document, a pasted sprite file, a call to an installed builder, or a refusal by alert.
 * The importer works on the fixture's sprite tree, and what it asks of the rest of the program
 * goes through hooks that record paths in opened and pasted. Files are real ones in a temporary
 * folder, because names, contents and file types all affect the outcome. Within a test the tree
 * and the alert list keep growing from row to row, so counts are taken as differences or as totals
 * over the rows.
 */
#include "FifoFixture.h"
#include "Model3DSBytes.h"
#include "SpriteTreeCommandFixture.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/DroppedFilesImport.h"
#include "Application/MediaFileKinds.h"
#include "Application/ZTUtilities.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/TextureSlot.h"
#include "Objects/ZTGLObject.h"
#include "Platform/Undo/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Rebuilds the importer for each test over a fresh tree, with hooks that do no more than note what
// was asked.
class DroppedFilesImportTest : public SpriteTreeCommandFixture
{
protected:
    void SetUp() override
    {
        // The base must run first: the importer below is given the tree.
        SpriteTreeCommandFixture::SetUp();
        DroppedFilesImport::Services hooks;
        // Returns the path unchanged, so expected paths can be compared directly with those the
        // test wrote.
        hooks.finalPathName = [](const QString& path) { return path; };
        hooks.openDocument = [this](const QString& path) {
            opened.append(path);
            return true;
        };
        // Answers false, as for a paste that inserts nothing; tests of sprite files therefore
        // expect imported() to be false even though the hook was reached.
        hooks.pasteSpriteFile = [this](const QString& path) {
            pasted.append(path);
            return false;
        };
        hooks.splitModifierHeld = [] { return false; };
        importer = std::make_unique<DroppedFilesImport>(*tree, kinds, utilities, std::move(hooks));
    }

    void TearDown() override
    {
        // The importer was built on the fixture's tree, so it goes before the base tears the
        // fixture down.
        importer.reset();
        SpriteTreeCommandFixture::TearDown();
    }

    // Writes a 4 by 2 red picture and returns its path, making missing folders on the way. The
    // contents are PNG whatever the name says, so "three.jpg" is a readable picture under another
    // extension.
    QString picture(const QString& name)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    QString undoName() const { return undoManager.undoActionName(); }

    // The dropped file is refused with one alert naming it, whose text gives the reason.
    void expectRefusedByName(const QString& path, const char* reason)
    {
        SCOPED_TRACE(path.toStdString());
        // Earlier rows leave their alerts in the list, so the check is for exactly one more than
        // before.
        const size_t before = alerts.alerts().size();
        // The answer must be queued before the import, which shows its alert during the call.
        alerts.answerAlert(0);
        EXPECT_FALSE(importer->ImportDraggedFilesToStagePoint({path}, QPointF()).imported());
        ASSERT_EQ(alerts.alerts().size(), before + 1);
        EXPECT_EQ(alerts.alerts().back().title,
                  QString("The file \u201c%1\u201d cannot be imported.").arg(QFileInfo(path).fileName()));
        EXPECT_TRUE(alerts.alerts().back().text.contains(reason)) << alerts.alerts().back().text.toStdString();
    }

    // Must be declared before kinds, which is initialised from it.
    ZTUtilities utilities;
    MediaFileKinds kinds{utilities};
    std::unique_ptr<DroppedFilesImport> importer;
    QStringList opened;
    QStringList pasted;
};

TEST_F(DroppedFilesImportTest, TheFirstFileDecidesTheKindNameAndUndoName)
{
    const QString clip = write("clip.mov");
    const QString a = picture("a.png");
    const QString b = picture("b.png");
    const QString c = picture("c.png");
    // Of the names directly in the folder, "one" sorts before "three" and "two", and it is the one
    // expected to name the cube. The text file and the picture one level further down are there to
    // be passed over.
    picture("shots/one.png");
    picture("shots/two.png");
    picture("shots/three.jpg");
    picture("shots/deeper/four.png");
    write("shots/notes.txt");
    // The smallest useful model: three vertices and the one triangle joining them.
    const QString obj = write("Teapot.obj", "v 0 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\n");
    const QString tds =
        write("Ship.3ds", Model3DSBytes::toByteArray(Model3DSBytes::file({Model3DSBytes::twoTriangles("Hull")})));
    // The sprite's name and the undo name can come from different files. With x.xyz ahead of three
    // pictures the sprite is called "a", after the first usable picture, while the undo name is
    // "Add x.xyz", after the first path dropped. For a folder the undo name is the folder's own,
    // "Add shots".
    const struct
    {
        const char* what;
        QStringList paths;
        int kind;
        QString name;
        QString undo;
    } cases[] = {
        {"one movie: a rectangle", {clip}, kCastKindRectangle, "clip", "Add clip.mov"},
        {"two images: a rectangle", {a, b}, kCastKindRectangle, "a", "Add a.png"},
        {"three images: a cube", {a, b, c}, kCastKindCube, "a", "Add a.png"},
        {"images after something else are still used",
         {write("x.xyz"), a, b, c},
         kCastKindCube,
         "a",
         "Add x.xyz"},
        {"a folder of three pictures, one level deep: a cube",
         {folder.filePath("shots")},
         kCastKindCube,
         "one",
         "Add shots"},
        {"an OBJ model", {obj}, kCastKindOBJModel, "Teapot", "Add Teapot.obj"},
        {"a 3DS model", {tds}, kCastKind3DSModel, "Ship", "Add Ship.3ds"},
    };
    // The loop's c hides the picture path of the same name, which the table has already copied.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DroppedFilesImport::Result result =
            importer->ImportDraggedFilesToStagePoint(c.paths, QPointF());
        // Fatal, since the lines below dereference both the node and its sprite.
        ASSERT_TRUE(result.node && result.node->sprite());
        EXPECT_EQ(result.node->sprite()->mSpriteKind(), c.kind);
        EXPECT_EQ(result.node->GetDict().getString("name"), c.name);
        // The new sprite must also become the selected one, replacing the selection left by the
        // row before.
        EXPECT_EQ(gSpritesSelectedSprite, result.node->sprite());
        EXPECT_EQ(undoName(), c.undo);
    }
    // Holds for every row together, so the unusable x.xyz was passed over without an alert because
    // pictures followed it.
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(DroppedFilesImportTest, FacesOfRectanglesAndCubesFollowTheWordsInTheNames)
{
    const QString dogFront = picture("dog_front.png");
    const QString cat = picture("cat.png");
    const QString xFront = picture("x_front.png");
    const QString y = picture("y.png");
    const QString zRight = picture("z_right.png");
    const QString clip = write("clip.mov");
    // The position in images or movies is the face number, and faces beyond the list are not
    // checked. In the cube row faces 0 and 1 show x_front and faces 2 to 6 show z_right, so y,
    // whose name has no word for a side, appears nowhere. In the last row face 0 carries both: cat
    // in its image unit and clip in its movie unit.
    const struct
    {
        const char* what;
        QStringList paths;
        QStringList images;
        QStringList movies;
    } cases[] = {
        {"named front fills the back", {dogFront, cat}, {dogFront, dogFront}, {}},
        {"cube", {xFront, y, zRight}, {xFront, xFront, zRight, zRight, zRight, zRight, zRight}, {}},
        {"a movie on both faces", {clip}, {}, {clip, clip}},
        {"movies are kept beside arranged images", {clip, cat}, {cat, cat}, {clip}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ZTTreeNode* node = importer->ImportDraggedFilesToStagePoint(c.paths, QPointF()).node;
        ASSERT_TRUE(node && node->sprite() && node->sprite()->castObject());
        const ZTGLObject* object = node->sprite()->castObject();
        // A face without a slot gives the text "no slot", so a missing slot is reported as a
        // failed comparison instead of crashing the test.
        const auto pathOf = [object](int face, int unit) {
            const TextureSlot* slot = object->slot(face, unit);
            return slot ? slot->path : QString("no slot");
        };
        for (int face = 0; face < c.images.size(); ++face)
            EXPECT_EQ(pathOf(face, TextureSlot::kImageUnit), c.images[face]) << face;
        for (int face = 0; face < c.movies.size(); ++face)
            EXPECT_EQ(pathOf(face, TextureSlot::kMovieUnit), c.movies[face]) << face;
    }
}

// Kinds whose builders are not in this program yet are refused with an alert naming the file; each row
// marks such a kind.
TEST_F(DroppedFilesImportTest, KindsWithoutTheirBuilderAreRefusedWithAnAlertNamingTheFile)
{
    // The whole text of the alert is compared here, not a part of it. The .txt row contains only
    // "plain", so its extension alone is enough to make it a chart.
    const struct
    {
        QString name;
        QString reason;
    } cases[] = {
        {"tone.wav", "Sounds are not available in this version of Orvanti."},
        {"letter.rtf", "Texts from rich text files are not available in this version of Orvanti."},
        {"table.txt", "Charts are not available in this version of Orvanti."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        alerts.answerAlert(0);
        const QString path = write(c.name, "plain");
        EXPECT_FALSE(importer->ImportDraggedFilesToStagePoint({path}, QPointF()).imported());
        ASSERT_FALSE(alerts.alerts().empty());
        EXPECT_EQ(alerts.alerts().back().title,
                  QString("The file \u201c%1\u201d cannot be imported.").arg(c.name));
        EXPECT_EQ(alerts.alerts().back().text, c.reason);
    }
    // A sound decides before the pictures that follow it.
    alerts.answerAlert(0);
    // The sound file is the one the loop wrote, still in the folder.
    EXPECT_FALSE(
        importer
            ->ImportDraggedFilesToStagePoint({folder.filePath("tone.wav"), picture("late.png")}, QPointF())
            .imported());
    // Counts over the whole test: neither the three refused rows nor the mixed drop has inserted
    // anything.
    EXPECT_EQ(itemCount(), 0);
    // An installed builder gets the file and the drop's mode code.
    double mode = 0;
    // Returning null means the builder made no sprite; the test only looks at the code it was
    // handed.
    importer->setBuilder(DroppedFilesImport::Builder::Chart, [&](const QString&, double code) {
        mode = code;
        return nullptr;
    });
    // The x coordinate of the point carries the mode. As mode starts at 0, finding -1 afterwards
    // also proves that the builder ran.
    importer->ImportDraggedFilesToStagePoint({write("table.txt")}, QPointF(-1, 0));
    EXPECT_EQ(mode, -1);
}

// A plain drop extrudes the outlines; the copy-only (Alt) and the generic (Ctrl) drops revolve them.
TEST_F(DroppedFilesImportTest, SVGOutlinesAreExtrudedOrRevolvedByTheDropMode)
{
    // A single filled rectangle is enough outline to build a solid from.
    const QString logo = write("logo.svg", R"(<svg width="100" height="100">
        <rect x="10" y="20" width="50" height="30" fill="#FF0000"/></svg>)");
    // The same file is dropped three times and only the mode differs, so the kind can depend on
    // nothing else.
    const struct
    {
        double mode;
        int kind;
    } cases[] = {
        {0, kCastKindPathExtrusion},
        {DroppedFilesImport::kCopyOnlyDrop, kCastKindPathRevolution},
        {DroppedFilesImport::kGenericOnlyDrop, kCastKindPathRevolution},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const DroppedFilesImport::Result result =
            importer->ImportDraggedFilesToStagePoint({logo}, {c.mode, 0});
        ASSERT_TRUE(result.node && result.node->sprite());
        EXPECT_EQ(result.node->sprite()->mSpriteKind(), c.kind);
        EXPECT_EQ(result.node->GetDict().getString("name"), "logo");
        EXPECT_EQ(undoName(), "Add logo.svg");
        EXPECT_EQ(gSpritesSelectedSprite, result.node->sprite());
    }
    // An SVG without an outline is refused by name and inserts nothing.
    alerts.answerAlert(0);
    // The file is valid SVG but has no shapes, and its alert has a title of its own, different
    // from the general refusal.
    EXPECT_FALSE(importer->ImportDraggedFilesToStagePoint({write("empty.svg", "<svg/>")}, {}).imported());
    ASSERT_FALSE(alerts.alerts().empty());
    EXPECT_EQ(alerts.alerts().back().title, QString("The SVG file “empty.svg” cannot be imported."));
    // Three items from the three modes above, and none from the empty drawing.
    EXPECT_EQ(itemCount(), 3);
}

TEST_F(DroppedFilesImportTest, DocumentsOpenSpriteFilesPasteAndUnknownFilesAreRefused)
{
    const QString document = write("Film.ovx");
    undoManager.setActionName("Before");
    const DroppedFilesImport::Result result = importer->ImportDraggedFilesToStagePoint({document}, QPointF());
    // An opened document is reported by its path and not by a node, so a caller must look at both
    // to know what happened.
    EXPECT_EQ(result.openedDocument, document);
    EXPECT_EQ(result.node, nullptr);
    EXPECT_EQ(opened, QStringList{document});
    const QString sprite = write("Walk.ovxobj");
    // A library package is a folder whose sprite lies inside it under a fixed name.
    const QString library = write("Library.ovxslo/sprite.ovxobj");
    EXPECT_FALSE(importer->ImportDraggedFilesToStagePoint({sprite}, QPointF()).imported());
    EXPECT_FALSE(
        importer->ImportDraggedFilesToStagePoint({folder.filePath("Library.ovxslo")}, QPointF()).imported());
    // The package was dropped as a folder, yet the paste hook received the sprite file inside it.
    // Both drops reached the hook, in order.
    EXPECT_EQ(pasted, (QStringList{sprite, library}));
    // An empty drop is no error: it imports nothing and raises no alert.
    EXPECT_FALSE(importer->ImportDraggedFilesToStagePoint({}, QPointF()).imported());
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_EQ(itemCount(), 0);
}

// A package is read only through its own sprite file: one that would lead elsewhere (a link), or holds
// pipes or more files than a sprite has, is refused by name with the reason and nothing of it is read.
TEST_F(DroppedFilesImportTest, PackagesThatLeadOutsideThemselvesOrHoldNoSpriteFileAreRefusedByName)
{
    // A real file that the links below point to, so a refusal cannot be put down to a dangling
    // link.
    const QString outsideSprite = write("Elsewhere/secret.ovxobj");
    // Makes an empty package folder, parents included, and returns its path for the rows to fill.
    const auto package = [this](const QString& name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    };
    const QString linkedSprite = package("Linked.ovxslo");
    // Here the sprite file itself is the link, given by an absolute path.
    EXPECT_TRUE(QFile::link(outsideSprite, linkedSprite + "/sprite.ovxobj"));
    const QString linkedMedia = package("LinkedMedia.ovxslo");
    write("LinkedMedia.ovxslo/sprite.ovxobj");
    // Here the sprite is a real file and only a picture beside it is a link. The relative target
    // counts from the link's own folder, so it does reach the file outside.
    EXPECT_TRUE(QFile::link("../Elsewhere/secret.ovxobj", linkedMedia + "/texture.png"));
    const QString withPipe = package("Pipe.ovxslo");
    write("Pipe.ovxslo/sprite.ovxobj");
    // Opening a pipe for reading can block until something writes to it, so the pipe has to be
    // found by its type and not by reading it.
    EXPECT_TRUE(FifoFixture::make(withPipe + "/movie.mov"));
    const QString crowded = package("Crowded.ovxslo");
    write("Crowded.ovxslo/sprite.ovxobj");
    // With the sprite file this makes 4097 entries. The pictures are empty, since only their
    // number matters.
    for (int index = 0; index < 4096; ++index)
        write(QStringLiteral("Crowded.ovxslo/%1.png").arg(index), "");
    const QString empty = package("Empty.ovxslo");
    // A folder bearing the sprite file's name: it exists, but is no file. The table drops its
    // parent, which is the package.
    const QString folderAsSprite = package("Folder.ovxslo/sprite.ovxobj");
    // The two opposite mix-ups: a plain file with a package's extension, and below it a folder
    // with a sprite file's extension.
    const QString fileAsPackage = write("Flat.ovxslo");
    const QString folderAsSpriteFile = package("Walk.ovxobj");
    // Each reason is a fragment looked for in the alert's text, so the rest of the wording may
    // change.
    const struct
    {
        QString path;
        const char* reason;
    } cases[] = {
        {linkedSprite, "links"},
        {linkedMedia, "links"},
        {withPipe, "pipes"},
        {crowded, "more files"},
        {empty, "no sprite file"},
        {QFileInfo(folderAsSprite).path(), "no sprite file"},
        {fileAsPackage, "not a sprite library package"},
        {folderAsSpriteFile, "not a sprite file"},
    };
    for (const auto& c : cases) {
        expectRefusedByName(c.path, c.reason);
    }
    // The hook was not called for any row, so each refusal came before a path was handed on for
    // pasting.
    EXPECT_TRUE(pasted.isEmpty()) << pasted.join(' ').toStdString();
    EXPECT_EQ(itemCount(), 0);
}

// A picture file whose header declares `size`, without its pixels: a size check reads no further.
QByteArray pngHeaderOfSize(QSize size)
{
    // PNG stores its numbers with the highest byte first: 30000 is 0x7530 and becomes the bytes 00
    // 00 75 30.
    const auto bigEndian = [](quint32 value) {
        QByteArray bytes(4, 0);
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((value >> (24 - 8 * i)) & 0xFF);
        return bytes;
    };
    // The checksum each PNG chunk ends with, worked out bit by bit. Without a correct one a reader
    // could reject the header as damaged, and the test would meet a different refusal from the one
    // about size.
    const auto crc32 = [](const QByteArray& bytes) {
        quint32 crc = 0xFFFFFFFFu;
        for (const char c : bytes) {
            crc ^= quint8(c);
            // When the low bit is 1, the subtraction from 0 gives a mask of all ones and the
            // polynomial is applied; when it is 0 the mask is 0 and the step is only a shift.
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // The explicit length 5 is needed because the literal contains zero bytes, at the first of
    // which a plain string conversion would stop.
    const QByteArray header = "IHDR" + bigEndian(quint32(size.width())) + bigEndian(quint32(size.height())) +
                              QByteArray("\x08\x02\x00\x00\x00", 5);
    const QByteArray data = "IDAT";
    const QByteArray end = "IEND";
    // A chunk is its length, its type with the data, then the checksum of type and data. The
    // length leaves out the four letters of the type, so the header's is 4 + 4 + 5 = 13, and the
    // two chunks without data have length 0.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + header + bigEndian(crc32(header)) +
           bigEndian(0) + data + bigEndian(crc32(data)) + bigEndian(0) + end + bigEndian(crc32(end));
}

// Every file that cannot be used is named in an alert with the reason; nothing is inserted for it.
TEST_F(DroppedFilesImportTest, FilesThatCannotBeUsedAreRefusedByNameWithTheReason)
{
    // Returns the path of a new pipe with a picture's or sound's name, so that only the file type
    // gives it away.
    const auto fifo = [this](const QString& name) {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(FifoFixture::make(path));
        return path;
    };
    // Order of the checks shows in the rows: pipe.wav is refused for being a pipe, not for being a
    // sound. The text in notes.tsv has no tabs, so the extension alone does not make it a table.
    const struct
    {
        QString path;
        const char* reason;
    } cases[] = {
        {write("huge.png", pngHeaderOfSize(QSize(30000, 30000))), "30000 x 30000 is too large"},
        {write("broken.png", "not a picture"), "not a readable image"},
        {fifo("pipe.png"), "not a regular file"},
        {fifo("pipe.wav"), "not a regular file"},
        {write("notes.xyz"), "this file is none of these"},
        {write("notes.tsv", "no tabs, no table"), "this file is none of these"},
    };
    for (const auto& c : cases) {
        expectRefusedByName(c.path, c.reason);
    }
    // A pipe among pictures is refused by name and the pictures go on.
    alerts.answerAlert(0);
    // One usable picture is left after the pipe, which makes a rectangle.
    const DroppedFilesImport::Result result =
        importer->ImportDraggedFilesToStagePoint({fifo("more.png"), picture("a.png")}, QPointF());
    ASSERT_TRUE(result.node && result.node->sprite());
    EXPECT_EQ(result.node->sprite()->mSpriteKind(), kCastKindRectangle);
    // The only item in the tree, so none of the refused rows above inserted anything.
    EXPECT_EQ(itemCount(), 1);
}

// What is imported in part says how much was left out.
TEST_F(DroppedFilesImportTest, APartImportSaysWhatWasLeftOut)
{
    // In cut.obj two statements are unusable: the face "1 2 9" names a ninth vertex where there
    // are at most four, and the last vertex has two coordinates instead of three. The good
    // triangle remains. In sign.svg the rectangle is built and its one text is counted as left
    // out.
    const struct
    {
        QString path;
        int kind;
        QString title;
        const char* leftOut;
    } cases[] = {
        {write("cut.obj", "v 0 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\nf 1 2 9\nv 1 1"), kCastKindOBJModel,
         "The model file \u201ccut.obj\u201d was imported in part.", "2 statement(s)"},
        {write("sign.svg", R"(<svg width="100" height="100"><rect width="50" height="30"/>
            <text x="5" y="90">Open</text></svg>)"),
         kCastKindPathExtrusion, "The SVG file \u201csign.svg\u201d is imported without its texts.",
         "1 text element(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A partial import both inserts a sprite and raises one alert, so the two are checked
        // together.
        const size_t before = alerts.alerts().size();
        alerts.answerAlert(0);
        const DroppedFilesImport::Result result = importer->ImportDraggedFilesToStagePoint({c.path}, QPointF());
        ASSERT_TRUE(result.node && result.node->sprite());
        EXPECT_EQ(result.node->sprite()->mSpriteKind(), c.kind);
        ASSERT_EQ(alerts.alerts().size(), before + 1);
        EXPECT_EQ(alerts.alerts().back().title, c.title);
        EXPECT_TRUE(alerts.alerts().back().text.contains(c.leftOut)) << alerts.alerts().back().text.toStdString();
    }
}

// A table is known by its contents under any name, as well as by ".txt".
TEST_F(DroppedFilesImportTest, TablesAreRecognisedByTheirContents)
{
    QStringList built;
    // Records the file name and builds nothing. The missing node raises no alert, as the end of
    // the test confirms.
    importer->setBuilder(DroppedFilesImport::Builder::Chart, [&built](const QString& path, double) {
        built.append(QFileInfo(path).fileName());
        return nullptr;
    });
    // Three lines of three cells, parted by tabs.
    const QByteArray table = "Sales\t2024\t2025\nApples\t3\t5\nPears\t2\t4\n";
    // The same bytes under three names: the last has no extension, so only its contents can
    // identify it.
    for (const QString& name : {QString("prices.txt"), QString("prices.tsv"), QString("prices")})
        importer->ImportDraggedFilesToStagePoint({write(name, table)}, QPointF());
    EXPECT_EQ(built, (QStringList{"prices.txt", "prices.tsv", "prices"}));
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(DroppedFilesImportTest, CheckForImageFilesCountsTheLargerOfImagesAndMovies)
{
    const QString a = picture("a.png");
    const QString clip = write("clip.mov");
    const QString other = write("clip.mp4");
    QStringList found;
    // One picture against two movies gives 2, the larger count and not the sum of 3. The list
    // still receives all three in the order dropped, without the text file.
    EXPECT_EQ(importer->CheckForImageFiles({a, write("x.txt"), clip, other}, found), 2);
    EXPECT_EQ(found, (QStringList{a, clip, other}));
    QDir(folder.path()).mkdir("empty");
    // The list is emptied first so that the last check shows that neither an empty folder nor an
    // empty drop adds to it.
    found.clear();
    EXPECT_EQ(importer->CheckForImageFiles({folder.filePath("empty")}, found), 0);
    EXPECT_EQ(importer->CheckForImageFiles({}, found), 0);
    EXPECT_TRUE(found.isEmpty());
}

} // namespace
