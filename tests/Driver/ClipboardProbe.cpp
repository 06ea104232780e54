// A second process on the same display's clipboard, for the tests of copying and pasting between running
// instances:
//   ClipboardProbe read TYPE         prints the clipboard's data of TYPE in base64 (exit 1 without any)
//   ClipboardProbe write TYPE FILE   owns the clipboard with FILE's bytes as TYPE, prints "ready" and
//                                    serves them until its standard input closes
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {

int read(const QString& type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(type))
        return 1;
    std::printf("%s\n", data->data(type).toBase64().constData());
    return 0;
}

int write(QGuiApplication& app, const QString& type, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    auto* data = new QMimeData;
    data->setData(type, file.readAll());
    QGuiApplication::clipboard()->setMimeData(data);
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    return app.exec();
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 3 && arguments[1] == "read")
        return read(arguments[2]);
    if (arguments.size() == 4 && arguments[1] == "write")
        return write(app, arguments[2], arguments[3]);
    std::fprintf(stderr, "usage: ClipboardProbe read TYPE | write TYPE FILE\n");
    return 2;
}
