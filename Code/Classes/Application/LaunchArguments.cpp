#include "Application/LaunchArguments.h"

#include "Application/ProgramVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

QString launchArgumentsText(const char* text)
{
    return QCoreApplication::translate("LaunchArguments", text);
}

struct Parser
{
    Parser()
    {
        parser.setApplicationDescription(launchArgumentsText("Authoring and playing 3D animations."));
        parser.addPositionalArgument(
            "documents", launchArgumentsText("Animation documents (.ovx files or their folders) to open."), "[documents...]");
    }

    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
};

} // namespace

std::optional<int> LaunchArguments::answerWithoutGui(int argc, char** argv)
{
    // A core application names the program in the usage line and reads the arguments in the locale's
    // encoding; it goes before the GUI application exists.
    int coreArgc = argc;
    QCoreApplication core(coreArgc, argv);
    Parser parsed;
    // Qt's own options (-platform, -style …) are not known here: the GUI application takes them later.
    parsed.parser.parse(QCoreApplication::arguments());
    if (parsed.parser.isSet(parsed.help) || parsed.parser.isSet("help-all")) {
        QTextStream(stdout) << parsed.parser.helpText();
        return 0;
    }
    if (parsed.parser.isSet(parsed.version)) {
        QTextStream(stdout) << QCoreApplication::applicationName() << ' ' << ProgramVersion::string()
                            << Qt::endl;
        return 0;
    }
    return std::nullopt;
}

QStringList LaunchArguments::documentPaths(const QStringList& arguments)
{
    Parser parsed;
    parsed.parser.parse(arguments);
    QStringList paths;
    for (const QString& argument : parsed.parser.positionalArguments()) {
        if (!argument.isEmpty())
            paths.append(QFileInfo(argument).absoluteFilePath());
    }
    return paths;
}
