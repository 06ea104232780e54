// Opening and saving a document as a user does, in a process of its own: the program's stage window, stage
// parts and controller started as the program starts them, its first frame shown and the pause a user takes
// before choosing a document (BenchProgram::waitAsAUserAfterLaunch), then File Open of it and Save. Prints
// the wall time of each, of the wait for the document's first frame, of both together (what the user waits
// for before the document shows), and the peak memory above the empty program (the peak at launch). The open
// ends by drawing and showing the document's first frame itself; where it showed none, the wait for the
// first frame after it counts. Usage:
//   DocumentOpenSave --write <folder> [N] writes the benchmark documents into the folder, the animated one
//                                         with N sprites (1,000 by default), saved by the program as a user's
//                                         would be
//   DocumentOpenSave <document.ovx>       opens and saves it (run once per process: the first open counts)
// bench/document_open_save.sh runs both under Xvfb on two cores and on all cores.

#include "Animation/ZTSprites.h"
#include "BenchDocuments.h"
#include "BenchProgram.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

namespace {

// Kilobytes of a line of /proc/self/status ("VmHWM", "VmRSS").
long statusKilobytes(const QByteArray& field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ":"))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Milliseconds of processor time of the whole process: less disturbed than wall time on a busy machine.
double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The animated tree is written with only the keys it needs; the program saves every object with all of its
// keys, which makes a larger file read another way. Users open what the program saved, so that is what is
// measured: the written document is opened and saved once before any run.
bool saveAsTheProgramDoes(const QString& path)
{
    QTemporaryDir home;
    BenchProgram program(home.path());
    return program.waitForRenderer() && program.main().documents().ApplicationOpenFile(path) &&
           program.main().documents().SaveTheFile();
}

int writeDocuments(const QString& folder, int count)
{
    QTextStream out(stdout);
    const QString sprites = BenchDocuments::writeAnimatedSpritesDocument(folder, count);
    const QString reference = BenchDocuments::writeReferenceDocument(folder);
    out << "sprites: " << sprites << "\nreference: " << reference << Qt::endl;
    if (sprites.isEmpty() || reference.isEmpty())
        return 1;
    if (!saveAsTheProgramDoes(sprites)) {
        out << "the program could not open and save " << sprites << Qt::endl;
        return 1;
    }
    return 0;
}

int openAndSave(const QString& path)
{
    QTemporaryDir home;
    BenchProgram program(home.path());
    QTextStream out(stdout);
    if (!program.waitAsAUserAfterLaunch()) {
        out << "the stage view showed no frame" << Qt::endl;
        return 1;
    }
    const long emptyPeak = statusKilobytes("VmHWM");

    int framesShown = 0;
    QObject::connect(program.stage().manager()->mainView(), &ZTGLView::frameShown,
                     [&framesShown] { ++framesShown; });
    QElapsedTimer timer;
    timer.start();
    double processorStart = processorMilliseconds();
    const bool opened = program.main().documents().ApplicationOpenFile(path);
    const bool frameShownByOpen = framesShown > 0;
    const double openMs = timer.nsecsElapsed() / 1e6;
    const double openProcessorMs = processorMilliseconds() - processorStart;
    const long openPeak = statusKilobytes("VmHWM");
    if (!opened || !gSpritesObj || !gSpritesObj->rootNode()) {
        out << "the document could not be opened: " << path << Qt::endl;
        return 1;
    }
    const int sprites = int(gSpritesObj->SpritesDescendentOfItem(gSpritesObj->rootNode()).size());

    // Meshes and textures that are made when first drawn count in the open's frame, or here.
    framesShown = 0;
    timer.restart();
    if (!frameShownByOpen)
        BenchProgram::waitFor([&framesShown] { return framesShown > 0; });
    const double firstFrameMs = frameShownByOpen ? 0.0 : timer.nsecsElapsed() / 1e6;

    timer.restart();
    processorStart = processorMilliseconds();
    const bool saved = program.main().documents().SaveTheFile();
    const double saveMs = timer.nsecsElapsed() / 1e6;
    const double saveProcessorMs = processorMilliseconds() - processorStart;
    const long savePeak = statusKilobytes("VmHWM");
    if (!saved) {
        out << "the document could not be saved" << Qt::endl;
        return 1;
    }
    out << QString(
               "sprites %1  open %2 ms (processor %10 ms)  first frame %3 ms%13  open and first frame %12 ms  "
               "save %4 ms (processor %11 ms)\n"
               "peak memory: empty program %5 MB, after open %6 MB (+%7 MB), after save %8 MB (+%9 MB)")
               .arg(sprites)
               .arg(openMs, 0, 'f', 1)
               .arg(firstFrameMs, 0, 'f', 1)
               .arg(saveMs, 0, 'f', 1)
               .arg(emptyPeak / 1024.0, 0, 'f', 1)
               .arg(openPeak / 1024.0, 0, 'f', 1)
               .arg((openPeak - emptyPeak) / 1024.0, 0, 'f', 1)
               .arg(savePeak / 1024.0, 0, 'f', 1)
               .arg((savePeak - emptyPeak) / 1024.0, 0, 'f', 1)
               .arg(openProcessorMs, 0, 'f', 1)
               .arg(saveProcessorMs, 0, 'f', 1)
               .arg(openMs + firstFrameMs, 0, 'f', 1)
               .arg(frameShownByOpen ? " (shown by the open)" : "")
        << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    BenchProgram::prepareProcess();
    QApplication application(argc, argv);
    BenchProgram::registerKinds();
    const QStringList arguments = QCoreApplication::arguments();
    if ((arguments.size() == 3 || arguments.size() == 4) && arguments[1] == "--write")
        return writeDocuments(arguments[2], arguments.size() == 4 ? arguments[3].toInt() : 1000);
    if (arguments.size() == 2)
        return openAndSave(arguments[1]);
    QTextStream(stderr) << "usage: DocumentOpenSave --write <folder> [sprites] | DocumentOpenSave <document.ovx>"
                        << Qt::endl;
    return 2;
}
