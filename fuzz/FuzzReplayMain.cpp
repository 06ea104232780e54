// Runs every fuzz target once on each file of its seed corpus and of its kept crashers, so that the test
// build (with its sanitizers) catches a regression on any input the fuzzers have met. Usage: FuzzReplay <fuzz
// folder> [target ...]. A target without any input fails: its corpus has gone missing; so does a folder of
// inputs that names no target.
#include "FuzzReplayTargets.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

int replayFolder(const FuzzReplayTarget& target, const QDir& folder)
{
    int inputs = 0;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files, QDir::Name)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        std::printf("%s %s\n", target.name, qPrintable(entry.fileName()));
        std::fflush(stdout);
        target.testOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        ++inputs;
    }
    return inputs;
}

bool isTarget(const QString& name)
{
    for (const FuzzReplayTarget& target : kFuzzReplayTargets) {
        if (name == QLatin1String(target.name))
            return true;
    }
    return false;
}

// A folder of inputs under a name no target has (a typo, a renamed target) would otherwise never be replayed.
int foldersOfNoTarget(const QDir& root, const QString& kind)
{
    int strays = 0;
    const QDir folder(root.filePath(kind));
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!isTarget(name)) {
            std::fprintf(stderr, "%s/%s names no fuzz target\n", qPrintable(kind), qPrintable(name));
            ++strays;
        }
    }
    return strays;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: FuzzReplay <fuzz folder> [target ...]\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    QStringList chosen;
    for (int i = 2; i < argc; ++i)
        chosen.append(QString::fromLocal8Bit(argv[i]));
    int failures = 0;
    for (const FuzzReplayTarget& target : kFuzzReplayTargets) {
        if (!chosen.isEmpty() && !chosen.contains(target.name))
            continue;
        const int inputs =
            replayFolder(target, QDir(root.filePath(QStringLiteral("corpus/") + target.name))) +
            replayFolder(target, QDir(root.filePath(QStringLiteral("crashers/") + target.name)));
        if (inputs == 0) {
            std::fprintf(stderr, "%s has no seed corpus\n", target.name);
            ++failures;
        }
    }
    if (chosen.isEmpty())
        failures += foldersOfNoTarget(root, QStringLiteral("corpus")) +
                    foldersOfNoTarget(root, QStringLiteral("crashers"));
    return failures == 0 ? 0 : 1;
}
