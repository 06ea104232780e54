// How long the rich-text reader takes on a file, for comparison with other readers of the same file:
// each run reads the bytes into a fresh text document, as opening a text object's file does. Usage:
//   RichTextRead --write <file.rtf> [kilobytes]   writes rich text of many styled runs and paragraphs
//   RichTextRead <file.rtf> [runs]                reads it, printing the best and the median wall time
// bench/rich_text_vs_pandoc.sh runs it beside pandoc.

#include "Platform/Text/RtfReader.h"
#include "Platform/Text/RtfWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

int writeSample(const QString& path, int kilobytes)
{
    static const QStringList words{"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing",
                                   "elit", "sed", "do", "eiusmod", "tempor", "incididunt"};
    QTextDocument document;
    QTextCursor cursor(&document);
    const QStringList families{"Helvetica", "Times", "Courier"};
    QByteArray rtf;
    for (int paragraph = 0; rtf.size() < qsizetype(kilobytes) * 1024; ++paragraph) {
        for (int run = 0; run < 200; ++run) {
            QTextCharFormat format;
            format.setFontFamilies({families[(paragraph + run) % 3]});
            format.setFontPointSize(10 + (run % 5) * 2);
            format.setFontWeight(run % 7 == 0 ? QFont::Bold : QFont::Normal);
            format.setFontItalic(run % 5 == 0);
            format.setForeground(QColor::fromHsv((run * 37) % 360, 200, 200));
            cursor.insertText(words[(paragraph * 7 + run) % words.size()] + ' ', format);
        }
        cursor.insertBlock();
        if (paragraph % 20 == 19)
            rtf = RtfWriter().write(document);
    }
    rtf = RtfWriter().write(document);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(rtf) != rtf.size())
        return 1;
    QTextStream(stdout) << "wrote " << rtf.size() / 1024 << " KB to " << path << Qt::endl;
    return 0;
}

int readFile(const QString& path, int runs)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray rtf = file.readAll();
    std::vector<double> milliseconds;
    int characters = 0;
    for (int run = 0; run < runs; ++run) {
        QTextDocument document;
        QElapsedTimer timer;
        timer.start();
        RtfReader reader;
        if (!reader.read(rtf, document)) {
            QTextStream(stdout) << "not read: " << reader.errorString() << Qt::endl;
            return 1;
        }
        milliseconds.push_back(timer.nsecsElapsed() / 1e6);
        characters = document.characterCount();
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    QTextStream(stdout) << path << ": " << rtf.size() / 1024 << " KB, " << characters << " characters; best "
                        << milliseconds.front() << " ms, median " << milliseconds[milliseconds.size() / 2]
                        << " ms over " << runs << " runs" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() >= 3 && arguments[1] == "--write")
        return writeSample(arguments[2], arguments.size() > 3 ? arguments[3].toInt() : 1792);
    if (arguments.size() >= 2)
        return readFile(arguments[1], arguments.size() > 2 ? std::max(1, arguments[2].toInt()) : 3);
    QTextStream(stdout) << "usage: RichTextRead --write <file.rtf> [kilobytes] | RichTextRead <file.rtf> [runs]"
                        << Qt::endl;
    return 2;
}
