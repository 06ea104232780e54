/*
 * Makes small test media by running ffmpeg as a child process and reads facts back through
 * ffprobe, both found on the search path. The movie and tone makers build an argument list that
 * ends with the output path, hand it to ffmpeg() and answer that path, or an empty string when the
 * run failed. The copy makers load a source file into memory and write a shortened or altered
 * version elsewhere. No state is kept between calls and no file is deleted here, so the folders
 * belong to the caller.
 */
#include "MediaFixtures.h"

#include <QFile>
#include <QProcess>

#include <algorithm>

bool MediaFixtures::ffmpeg(const QStringList& arguments)
{
    QProcess process;
    // With -nostdin ffmpeg cannot wait on the test run's terminal, and -y makes it replace an
    // existing file instead of asking.
    process.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-nostdin", "-y"} + arguments);
    // The wait is false when the program could not start or runs past 120 seconds. The exit status
    // comes before the exit code because the code means nothing after a crash.
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

QString MediaFixtures::makeThreeToneMovie(const QString& folder, const QString& name, int rate,
                                          double seconds)
{
    const QString duration = QString::number(seconds);
    // The picture is input 0 and the tones become inputs 1, 2 and 3, in the order the loop adds
    // them; the -map numbers below depend on that.
    QStringList arguments{"-f", "lavfi", "-i",
                          QString("testsrc2=size=32x24:rate=%1:duration=%2").arg(rate).arg(duration)};
    for (int frequency : {440, 660, 880})
        arguments << "-f"
                  << "lavfi"
                  << "-i" << QString("sine=frequency=%1:duration=%2").arg(frequency).arg(duration);
    // Left to itself ffmpeg would keep only one sound stream, so each input is mapped by hand.
    // Disposition 0 clears the default flag of the middle track, while the outer two are flagged
    // explicitly.
    arguments << "-map"
              << "0"
              << "-map"
              << "1"
              << "-map"
              << "2"
              << "-map"
              << "3"
              << "-c:v"
              << "mpeg4"
              << "-c:a"
              << "pcm_s16le"
              << "-disposition:a:0"
              << "default"
              << "-disposition:a:1"
              << "0"
              << "-disposition:a:2"
              << "default";
    const QString path = folder + "/" + name;
    return ffmpeg(arguments << path) ? path : QString();
}

QString MediaFixtures::makeTone(const QString& folder, const QString& name, int frequency, double seconds)
{
    const QString path = folder + '/' + name;
    // The sine source is mono; -ac 2 is what makes the file stereo.
    const QStringList arguments{
        "-f",   "lavfi",
        "-i",   QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2").arg(frequency).arg(seconds),
        "-ac",  "2",
        "-c:a", "pcm_s16le",
        path};
    return ffmpeg(arguments) ? path : QString();
}

QString MediaFixtures::makeMovie(const QString& folder, const QString& name, QSize size, int rate,
                                 double seconds, int keyInterval, bool withSound)
{
    const QString path = folder + '/' + name;
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
                              .arg(size.width())
                              .arg(size.height())
                              .arg(rate)
                              .arg(seconds)};
    if (withSound)
        arguments << "-f"
                  << "lavfi"
                  << "-i" << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds);
    // Options apply to the next file named, so the codec settings must follow all inputs; that is
    // why withSound is tested a second time below. -g caps the distance between key frames: 15 at
    // 30 frames per second gives one at least every half second.
    arguments << "-c:v"
              << "mpeg4"
              << "-q:v"
              << "3"
              << "-g" << QString::number(keyInterval) << "-pix_fmt"
              << "yuv420p";
    if (withSound)
        arguments << "-c:a"
                  << "aac";
    arguments << path;
    return ffmpeg(arguments) ? path : QString();
}

QImage MediaFixtures::referenceFrame(const QString& moviePath, double seconds, const QString& scratchFolder)
{
    // The time is part of the name, so different times in one folder get separate files, such as
    // reference-0.5.png for 0.5.
    const QString out = scratchFolder + QStringLiteral("/reference-%1.png").arg(seconds);
    // -ss stands before -i so that it seeks in the input. The fixed six decimals keep a tiny time
    // from being written with an exponent.
    if (!ffmpeg({"-ss", QString::number(seconds, 'f', 6), "-i", moviePath, "-frames:v", "1", "-pix_fmt",
                 "bgra", out}))
        return QImage();
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

// Prints bare values, one per line, without section wrappers or keys. When ffprobe prints nothing,
// probedDuration answers 0 and probedSize an invalid size.
QString MediaFixtures::probe(const QString& path, const QStringList& entries)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
                  QStringList{"-v", "error"} + entries + QStringList{"-of", "default=nw=1:nk=1", path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

double MediaFixtures::probedDuration(const QString& path)
{
    return probe(path, {"-show_entries", "format=duration"}).toDouble();
}

QSize MediaFixtures::probedSize(const QString& path)
{
    // Width comes before height: "32" and "24" on two lines become 32 x 24.
    const QStringList lines =
        probe(path, {"-select_streams", "v:0", "-show_entries", "stream=width,height"}).split('\n');
    return lines.size() == 2 ? QSize(lines[0].toInt(), lines[1].toInt()) : QSize();
}

// The copy must not be the source itself, since opening it for writing empties it before the
// source is read. The same holds for the other two copy makers.
QString MediaFixtures::truncatedCopy(const QString& path, double fraction, const QString& copyPath)
{
    QFile source(path);
    QFile copy(copyPath);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return QString();
    // The byte count is rounded down: 0.25 of 1001 bytes keeps the first 250.
    copy.write(source.read(static_cast<qint64>(source.size() * fraction)));
    return copyPath;
}

QString MediaFixtures::damagedCopy(const QString& path, double fraction, int count, const QString& copyPath)
{
    QFile source(path);
    QFile copy(copyPath);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return QString();
    QByteArray bytes = source.readAll();
    const qsizetype from = static_cast<qsizetype>(bytes.size() * fraction);
    // The end is clamped to the file, whose size stays the same. For 1000 bytes, fraction 0.5 and
    // count 20, bytes 500 to 519 change, and byte 500 becomes 18500 & 0xFF = 68.
    for (qsizetype i = from; i < std::min<qsizetype>(from + count, bytes.size()); ++i)
        bytes[i] = static_cast<char>((i * 37) & 0xFF);
    copy.write(bytes);
    return copyPath;
}

QString MediaFixtures::garbledPictureCopy(const QString& path, int count, const QString& copyPath)
{
    // ffprobe prints each packet's size before its position, whatever order they are asked in.
    QProcess process;
    process.start(QStringLiteral("ffprobe"), {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                              "packet=size,pos", "-of", "csv=p=0", path});
    process.waitForFinished(30000);
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QFile source(path);
    QFile copy(copyPath);
    if (lines.isEmpty() || !source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return QString();
    QByteArray bytes = source.readAll();
    // A count of 0 gives an unaltered copy, and one above the number of packets covers them all.
    const qsizetype packets = count < 0 ? lines.size() : std::min<qsizetype>(count, lines.size());
    for (qsizetype packet = 0; packet < packets; ++packet) {
        const QStringList fields = lines[packet].split(',');
        const qsizetype size = fields.value(0).toLongLong();
        const qsizetype position = fields.value(1).toLongLong();
        // A missing or non-numeric field converts to 0 and is refused here, before the fill could
        // leave the buffer. A line "1200,48" overwrites bytes 48 to 1247.
        if (fields.size() != 2 || position <= 0 || size <= 0 || position + size > bytes.size())
            return QString();
        std::fill_n(bytes.begin() + position, size, char(0x5A));
    }
    // A short write counts as failure too.
    return copy.write(bytes) == bytes.size() ? copyPath : QString();
}
