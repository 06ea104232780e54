#include "Export/ExportInputCheck.h"

#include "Platform/System/AlertService.h"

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
    if (to > endTime)
        return Problem{
            kToPastTheEnd, range,
            QStringLiteral("Frame range exceeds the total time. Please insert a valid frame range.")};
    if (from > to)
        return Problem{kFromPastTo, range, QStringLiteral("Please insert a valid frame range.")};
    if (!(framesPerSecond >= 1.0))
        return Problem{kFrameRate, QStringLiteral("Frames per second:"),
                       QStringLiteral("Please insert a valid FPS value.")};
    return std::nullopt;
}

std::optional<ExportInputCheck::Problem> ExportInputCheck::check(const Request& request)
{
    if (auto problem = check(request.width, request.height, request.from, request.to, request.endTime,
                             request.framesPerSecond))
        return problem;
    if (!request.path.isEmpty())
        return std::nullopt;
    if (request.kind == kMovie)
        return Problem{kNoPath, QStringLiteral("Export Movie:"),
                       QStringLiteral("Please choose where to save the movie.")};
    return Problem{kNoPath, QStringLiteral("Export Frame:"),
                   QStringLiteral("Please choose the name of the files.")};
}

std::optional<ExportInputCheck::Failure> ExportInputCheck::tellProblem(const Request& request)
{
    const std::optional<Problem> problem = check(request);
    if (!problem)
        return std::nullopt;
    AlertService::instance().beep();
    AlertService::instance().runAlert(problem->title, problem->message, {"OK"});
    return problem->failure;
}
