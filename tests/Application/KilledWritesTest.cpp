#include "Application/ZTDownload.h"
#include "Browser/SpriteLibraryFolder.h"
#include "Browser/SpriteLibrarySprite.h"
#include "Export/ExportImageWriter.h"
#include "Export/ImageSequenceFormat.h"
#include "Export/ImageSequenceSink.h"
#include "Platform/Media/MovieCodecTable.h"
#include "Platform/Media/MovieFileWriter.h"
#include "Platform/Media/MovieInfo.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/Text/RichTextFile.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextCursor>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QImage stripes()
{
    QImage image(640, 480, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 13, (x ^ y) & 0xff, 200));
    return image;
}

// A writer of the user's files, what it writes into a folder, and what the program does before it writes
// there again.
struct KilledWriter
{
    const char* what;
    std::function<void(const QString& folder)> write;
    std::function<void(const QString& folder)> nextUse;
    // Whether a file the writer left is one of its own names.
    std::function<bool(const QString& name)> isOwnName;
    // Whether a file of its own is whole (not a part of one).
    std::function<bool(const QString& path)> isWhole = [](const QString&) { return true; };
};

bool isWholeMovie(const QString& path)
{
    MovieInfo info;
    QString error;
    return !path.endsWith("/Walk.mov") || (MovieInfo::read(path, &info, &error) && info.durationSeconds > 0.9);
}

bool isWholePicture(const QString& path)
{
    return !path.endsWith(".png") || !QImage(path).isNull();
}

constexpr qsizetype kDownloadBytes = 2 * 1024 * 1024;

bool isWholeDownload(const QString& path)
{
    return !path.endsWith(".dmg") || QFileInfo(path).size() == kDownloadBytes || path.endsWith("/Next.dmg");
}

const KilledWriter kWriters[] = {
    {"a downloaded update",
     [](const QString& folder) {
         // Each save takes a new name, so that kills fall on saves that succeed as well as on ones that
         // find the name taken.
         static int saves = 0;
         QString error;
         ZTDownload::SaveDownloadedData(
             QString("%1/Orvanti %2-%3.dmg").arg(folder).arg(getpid()).arg(++saves),
             QByteArray(kDownloadBytes, 'd'), &error);
     },
     // The next download there.
     [](const QString& folder) {
         QString error;
         ZTDownload::SaveDownloadedData(folder + "/Next.dmg", "next", &error);
     },
     [](const QString& name) {
         return (name.startsWith("Orvanti ") && name.endsWith(".dmg")) || name == "Next.dmg";
     },
     isWholeDownload},
    {"an exported movie",
     [](const QString& folder) {
         MovieFileWriter movie;
         QString error;
         const MovieFileWriter::Video video{MovieCodecTable::FourCharCode("mp4v"), QSize(320, 240), 30, 512, 10, 0};
         if (!movie.open(folder + "/Walk.mov", video, {2}, &error))
             return;
         const std::vector<std::uint8_t> frame(320 * 240 * 4, 90);
         for (int i = 0; i < 30; ++i)
             movie.exportFrame(frame.data(), QSize(320, 240), &error);
         movie.writeSound(0, std::vector<std::int16_t>(48000 * 2, 300), &error);
         movie.finish(&error);
     },
     // The next export there.
     [](const QString& folder) {
         MovieFileWriter movie;
         QString error;
         movie.open(folder + "/Run.mov", {MovieCodecTable::FourCharCode("mp4v"), QSize(32, 32), 30, 512, 10, 0},
                    {}, &error);
     },
     [](const QString& name) { return name == "Walk.mov" || name == "Run.mov"; }, isWholeMovie},
    {"an exported picture",
     [](const QString& folder) {
         QString error;
         ExportImageWriter::SaveOutputImageToFile(stripes(), folder + "/Walk 0001.png",
                                                  ImageSequenceFormat::fromTag(ImageSequenceFormat::kPNG),
                                                  &error);
     },
     // The next export of pictures there.
     [](const QString& folder) {
         ImageSequenceSink(folder + "/Run", ImageSequenceFormat::fromTag(ImageSequenceFormat::kPNG), 4, 1,
                           QSize(32, 32), false);
     },
     [](const QString& name) { return name == "Walk 0001.png"; }, isWholePicture},
    {"a rich text folder",
     [](const QString& folder) {
         QTextDocument text;
         QTextCursor cursor(&text);
         cursor.insertText(QString(20000, 'a'));
         cursor.insertImage(stripes());
         QString error;
         RichTextFile::writeFolder(text, folder + "/Title.rtfd", &error);
     },
     // The next save of the text.
     [](const QString& folder) {
         QTextDocument text;
         QString error;
         RichTextFile::writeFolder(text, folder + "/Title.rtfd", &error);
     },
     [](const QString& name) { return name == "Title.rtfd" || name == "TXT.rtf" || name == "Picture 1.png"; },
     isWholePicture},
    {"a sprite library package",
     [](const QString& folder) {
         SpriteLibraryFolder library;
         library.open(folder);
         SpriteLibrarySprite sprite{"Walk", 3, stripes(), [](const QString& path, QString* error) {
                                        return AtomicSaveFile::writeWhole(path, QByteArray(200000, 's'), error);
                                    }};
         QString error;
         library.addSprite(sprite, &error);
     },
     [](const QString& folder) { SpriteLibraryFolder().open(folder); },
     [](const QString& name) {
         return name.endsWith(".ovxslo") || name == SpriteLibraryFolder::kSpriteFileName ||
                name == SpriteLibraryFolder::kKindFileName || name == SpriteLibraryFolder::kPreviewFileName;
     }},
};

// Killed at random moments while it writes, again and again, on a file system without unnamed temporary
// files (where a temporary has a name all along): its files are whole, and once the folder is used again
// only they are there.
TEST(KilledWritesTest, NoWriterOfTheUsersFilesLeavesAPartOrATemporaryBehind)
{
    std::srand(52);
    for (const KilledWriter& writer : kWriters) {
        QTemporaryDir dir;
        const QString folder = dir.path();
        writer.write(folder);
        for (int kill = 0; kill < 12; ++kill) {
            int started[2];
            ASSERT_EQ(pipe(started), 0);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                AtomicSaveFile::setUnnamedTemporariesAllowed(false);
                // The first write says how long one takes; the kill is drawn over two of them after it.
                QElapsedTimer timer;
                timer.start();
                writer.write(folder);
                const qint64 micros = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
                (void)!::write(started[1], &micros, sizeof micros);
                for (;;)
                    writer.write(folder);
            }
            qint64 micros = 0;
            ASSERT_EQ(read(started[0], &micros, sizeof micros), qint64(sizeof micros)) << writer.what;
            close(started[0]);
            close(started[1]);
            usleep(static_cast<useconds_t>(std::rand() % (2 * micros)));
            ::kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
        }
        writer.nextUse(folder);
        QStringList strangers;
        QStringList parts;
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            if (!writer.isOwnName(QFileInfo(path).fileName()))
                strangers << QFileInfo(path).fileName();
            else if (!writer.isWhole(path))
                parts << QFileInfo(path).fileName();
        }
        EXPECT_EQ(strangers, QStringList()) << writer.what;
        EXPECT_EQ(parts, QStringList()) << writer.what;
    }
}

} // namespace
