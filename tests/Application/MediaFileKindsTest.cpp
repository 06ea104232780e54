/*
 * Sorts files into image, movie, sound or none, and checks how the extension, a link's target, the
 * contents and being a folder weigh in. The fixture makes files and links in a temporary folder,
 * so that a name can be tried with and without a file behind it. A known extension settles the
 * kind, and the contents count where it is unknown. The last two tests look at the extension lists
 * and at how their text is cut into lines.
 */
#include "Application/MediaFileKinds.h"
#include "Application/ZTUtilities.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The first bytes of a RIFF WAVE file, which QMimeDatabase recognises as sound.
const QByteArray kWaveHeader = QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
const QByteArray kPngHeader = QByteArray::fromHex("89504E470D0A1A0A0000000D49484452");

class MediaFileKindsTest : public ::testing::Test
{
protected:
    QString makeFile(const QString& name, const QByteArray& contents = QByteArray()) const
    {
        const QString path = mDir.path() + "/" + name;
        // The file object closes at the end of this function, so the contents are on disk before a
        // caller uses the path. With the default argument the file is empty and only its name can
        // tell its kind.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        return path;
    }

    QString makeLink(const QString& target, const QString& name) const
    {
        const QString path = mDir.path() + "/" + name;
        EXPECT_TRUE(QFile::link(target, path));
        return path;
    }

    QTemporaryDir mDir;
    // Has to stand before mKinds, which is constructed from it.
    ZTUtilities mUtilities;
    MediaFileKinds mKinds{mUtilities};
};

TEST_F(MediaFileKindsTest, KindsByExtensionIgnoreCase)
{
    struct Case
    {
        QString name;
        int kind;
    };
    // The last two names are edge cases: in ".jpg" the dot begins a hidden name and marks no
    // extension, and "trailing." has an empty one. Neither may match an entry of the lists.
    const std::vector<Case> cases = {
        {"photo.jpg", MediaFileKinds::kFileKindImage}, {"PHOTO.JPG", MediaFileKinds::kFileKindImage},
        {"scan.TIFF", MediaFileKinds::kFileKindImage}, {"clip.MOV", MediaFileKinds::kFileKindMovie},
        {"clip.mp4", MediaFileKinds::kFileKindMovie},  {"song.mp3", MediaFileKinds::kFileKindSound},
        {"take.Wav", MediaFileKinds::kFileKindSound},  {"effect.qtz", MediaFileKinds::kFileKindMovie},
        {"notes.txt", MediaFileKinds::kFileKindNone},  {"README", MediaFileKinds::kFileKindNone},
        {".jpg", MediaFileKinds::kFileKindNone},       {"trailing.", MediaFileKinds::kFileKindNone},
    };
    for (const Case& c : cases) {
        // Names of files that do not exist are classified by their extension alone.
        EXPECT_EQ(mKinds.WhichFileKind(mDir.path() + "/absent/" + c.name), c.kind) << c.name.toStdString();
        EXPECT_EQ(mKinds.WhichFileKind(makeFile(c.name)), c.kind) << c.name.toStdString();
    }
    EXPECT_EQ(mKinds.WhichFileKind(QString()), MediaFileKinds::kFileKindNone);
    EXPECT_FALSE(mKinds.isFileImage(""));
    EXPECT_FALSE(mKinds.isFileAudio(""));
}

TEST_F(MediaFileKindsTest, AFolderNamedLikeMediaIsNoMedia)
{
    for (const QString name : {"photos.jpg", "Clips.MOV", "tracks.mp3", "effect.qtz", "robot.ovxobj"}) {
        SCOPED_TRACE(name.toStdString());
        const QString folder = mDir.path() + "/" + name;
        ASSERT_TRUE(QDir().mkdir(folder));
        // The names carry media extensions, one of them in capitals, so only the check for a
        // folder can lead to this result.
        EXPECT_EQ(mKinds.WhichFileKind(folder), MediaFileKinds::kFileKindNone);
        EXPECT_FALSE(mKinds.isFileImage(folder));
        EXPECT_FALSE(mKinds.isFileMovie(folder));
        EXPECT_FALSE(mKinds.isFileAudio(folder));
        EXPECT_FALSE(mKinds.isFileQuartz(folder));
        EXPECT_FALSE(mKinds.isFileOVXOBJ(folder));
        // Reached through a link, it is the same folder.
        EXPECT_EQ(mKinds.WhichFileKind(makeLink(folder, "link-" + name)), MediaFileKinds::kFileKindNone);
    }
}

TEST_F(MediaFileKindsTest, AliasesAreClassifiedByTheirTargets)
{
    const QString image = makeFile("picture.jpg");
    const QString link = makeLink(image, "shortcut");
    EXPECT_TRUE(mKinds.isFileImage(link));
    EXPECT_EQ(mKinds.WhichFileKind(link), MediaFileKinds::kFileKindImage);

    const QString sprite = makeFile("robot.ovxobj");
    EXPECT_TRUE(mKinds.isFileOVXOBJ(makeLink(sprite, "robot-link")));
    // No file of this spelling was made. Where the file system tells case apart, the extension
    // alone has to decide, whatever its case.
    EXPECT_TRUE(mKinds.isFileOVXOBJ(mDir.path() + "/ROBOT.OVXOBJ"));
    EXPECT_TRUE(mKinds.isFileQuartz(makeLink(makeFile("glow.QTZ"), "glow-link")));

    // A sprite-library package is recognised by its own name only.
    const QString package = makeFile("shelf.ovxslo");
    EXPECT_TRUE(mKinds.isFileOVXSLO(package));
    EXPECT_FALSE(mKinds.isFileOVXSLO(makeLink(package, "shelf-link")));
}

TEST_F(MediaFileKindsTest, ContentsDecideWhenTheExtensionIsUnknown)
{
    EXPECT_TRUE(mKinds.isFileImage(makeFile("image.bin", kPngHeader)));
    EXPECT_EQ(mKinds.WhichFileKind(makeFile("voice.dat", kWaveHeader)), MediaFileKinds::kFileKindSound);
    // Asks about the file made in the line above, so the order of these two checks matters.
    EXPECT_EQ(mKinds.GetType(mDir.path() + "/voice.dat"), "audio/x-wav");
}

TEST_F(MediaFileKindsTest, AMovieNameIsNeverTakenForSound)
{
    // The contents say sound and the extension says movie; the extension has to win in both calls
    // below.
    const QString movie = makeFile("interview.mov", kWaveHeader);
    EXPECT_FALSE(mKinds.isFileAudio(movie));
    EXPECT_EQ(mKinds.WhichFileKind(movie), MediaFileKinds::kFileKindMovie);
}

TEST(MediaFileKindsResources, ListsComeFromTheResources)
{
    ZTUtilities utilities;
    MediaFileKinds kinds(utilities);
    EXPECT_TRUE(kinds.mImageExtensionsArray().contains("png"));
    EXPECT_TRUE(kinds.mMovieExtensionsArray().contains("mov"));
    EXPECT_TRUE(kinds.mAudioExtensionsArray().contains("aiff"));
    for (const QStringList* list :
         {&kinds.mImageExtensionsArray(), &kinds.mMovieExtensionsArray(), &kinds.mAudioExtensionsArray()}) {
        // An empty entry could match names without an extension, such as README, which are
        // expected to be of no kind.
        EXPECT_FALSE(list->contains(""));
        for (const QString& extension : *list) {
            EXPECT_EQ(extension, extension.toLower());
            EXPECT_FALSE(extension.startsWith('.'));
        }
    }
    const QStringList raw = MediaFileKinds::GetArrayFromResourceFile("ImageExtensions");
    ASSERT_FALSE(raw.isEmpty());
    // The raw list keeps the empty element that a final line break leaves behind; the three lists
    // checked above must be free of it.
    EXPECT_EQ(raw.last(), "");
    EXPECT_TRUE(MediaFileKinds::GetArrayFromResourceFile("NoSuchResource").isEmpty());
}

TEST(MediaFileKindsResources, LinesKeepEmptyElements)
{
    // Carriage return and line feed each end a line here, so "\r\n" yields an empty element
    // between "jpg" and "png". A lone "\r" gives just the two names, and a line break at the end
    // adds an empty last element.
    EXPECT_EQ(MediaFileKinds::LinesOf("jpg\r\npng"), QStringList({"jpg", "", "png"}));
    EXPECT_EQ(MediaFileKinds::LinesOf("jpg\npng\n"), QStringList({"jpg", "png", ""}));
    EXPECT_EQ(MediaFileKinds::LinesOf("jpg\rpng"), QStringList({"jpg", "png"}));
}

} // namespace
