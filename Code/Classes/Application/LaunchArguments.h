#pragma once

#include <QStringList>

#include <optional>

// The command line: the documents to open, and the questions a command line may ask. "--help" and
// "--version" are answered on standard output before any window system is touched, as programs built on
// Qt's command-line parser do.
class LaunchArguments
{
public:
    // The exit code when the command line asked for help or the version (already answered); none when the
    // program is to start.
    static std::optional<int> answerWithoutGui(int argc, char** argv);
    // The documents named (a document file or its animation folder each), made absolute. `arguments` are
    // the application's, without Qt's own options.
    static QStringList documentPaths(const QStringList& arguments);
};
