/*
 * Judges an export's settings and answers the first problem as a code with the title and text of
 * an alert. A request passes through the plain number checks, then the file count, then the path,
 * and last checkDestination, which looks at the disk. The order decides which message the user
 * gets when several things are wrong. Only tellProblem speaks to the user; the other checks just
 * return their answer, so they can be asked again without a dialog.
 */
#include "Export/ExportInputCheck.h"

#include "Export/ExportFramePlan.h"
#include "Platform/System/AlertService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits.h>

namespace {

QString dialogTitle(ExportInputCheck::Kind kind)
{
    return kind == ExportInputCheck::kMovie ? QStringLiteral("Export Movie:")
                                            : QStringLiteral("Export Frame:");
}

} // namespace

std::optional<ExportInputCheck::Problem> ExportInputCheck::check(int width, int height, int from, int to,
                                                                 int endTime, double framesPerSecond)
{
    const QString range = QStringLiteral("Frame range:");
    if (width <= 0)
        return Problem{kWidth, QStringLiteral("Set Width:"),
                       QStringLiteral("Please insert a width value greater than zero.")};
    if (height <= 0)
        return Problem{kHeight, QStringLiteral("Set Height:"),
                       QStringLiteral("Please insert a height value greater than zero.")};
    if (from < 0)
        return Problem{kNegativeFrom, range, QStringLiteral("Please insert a valid frame range.")};
    // Together with the tests on either side this leaves 0 <= from <= to <= endTime. A single
    // frame, with from equal to to, passes.
    if (to > endTime)
        return Problem{
            kToPastTheEnd, range,
            QStringLiteral("Frame range exceeds the total time. Please insert a valid frame range.")};
    if (from > to)
        return Problem{kFromPastTo, range, QStringLiteral("Please insert a valid frame range.")};
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too; infinity needs the second test.
    if (!(framesPerSecond >= 1.0) || !std::isfinite(framesPerSecond))
        return Problem{kFrameRate, QStringLiteral("Frames per second:"),
                       QStringLiteral("Please insert a valid FPS value.")};
    return std::nullopt;
}

std::optional<ExportInputCheck::Problem> ExportInputCheck::check(const Request& request)
{
    if (auto problem = check(request.width, request.height, request.from, request.to, request.endTime,
                             request.framesPerSecond))
        return problem;
    // A range that passed above can still count 0 files, because FilesToExport refuses a span over
    // 4,000,000 stretched frames: at 60 frames per second, 0 to 5,000,000 is refused here.
    if (request.kind == kImageSequence &&
        ExportFramePlan::FilesToExport(request.from, request.to, request.framesPerSecond) <= 0)
        return Problem{kNoFiles, QStringLiteral("Files to export:"),
                       QStringLiteral("Cannot export 0 files.")};
    // Tested before the destination, so that a user who chose nothing is asked for a name and not
    // told about a folder.
    if (request.path.isEmpty())
        return Problem{kNoPath, dialogTitle(request.kind),
                       request.kind == kMovie ? QStringLiteral("Please choose where to save the movie.")
                                              : QStringLiteral("Please choose the name of the files.")};
    return checkDestination(request);
}

std::optional<ExportInputCheck::Problem> ExportInputCheck::checkDestination(const Request& request)
{
    const QString title = dialogTitle(request.kind);
    const QFileInfo file(request.path);
    const QFileInfo folder(file.absolutePath());
    const QString shown = QDir::toNativeSeparators(folder.absoluteFilePath());
    // Existence comes before writability, since a missing folder is not writable either and would
    // get the wrong message.
    if (!folder.isDir())
        return Problem{
            kNoFolder, title,
            QStringLiteral("The folder “%1” does not exist. Please choose another folder.").arg(shown)};
    if (!folder.isWritable())
        return Problem{
            kNoFolder, title,
            QStringLiteral("The folder “%1” cannot be written to. Please choose another folder.").arg(shown)};
    // A path that ends in a slash has an empty file name. It is also a folder, so this test has to
    // precede isDir for the user to be asked for a name.
    if (file.fileName().isEmpty())
        return Problem{kNotAFile, title,
                       request.kind == kMovie ? QStringLiteral("Please type a name for the movie.")
                                              : QStringLiteral("Please type a name for the files.")};
    if (file.isDir())
        return Problem{kNotAFile, title,
                       QStringLiteral("“%1” is a folder. Please choose a name that no folder has.")
                           .arg(QDir::toNativeSeparators(file.absoluteFilePath()))};
    // Without a longestFile, the path itself is the name to measure.
    const QString longest =
        QFileInfo(request.longestFile.isEmpty() ? request.path : request.longestFile).fileName();
    // The limit counts encoded bytes, not characters: 200 letters "é" take at least 400 bytes in
    // UTF-8, over a NAME_MAX of 255.
    if (QFile::encodeName(longest).size() > NAME_MAX)
        return Problem{kNotAFile, title,
                       QStringLiteral("The name “%1” is too long for a file. Please choose a shorter name.")
                           .arg(longest)};
    return std::nullopt;
}

std::optional<ExportInputCheck::Failure> ExportInputCheck::tellProblem(const Request& request)
{
    const std::optional<Problem> problem = check(request);
    if (!problem)
        return std::nullopt;
    AlertService::instance().beep();
    // The alert's answer is not used, as OK is its only button.
    AlertService::instance().runAlert(problem->title, problem->message, {"OK"});
    return problem->failure;
}
