#include <QApplication>
#include <QMainWindow>
#include <QSurfaceFormat>

int main(int argc, char* argv[])
{
    // Stage views, previews and export share textures and display lists through one context group.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);

    QApplication app(argc, argv);
    QApplication::setApplicationName("Orvanti");
    QApplication::setOrganizationDomain("orvanti.org");
    QApplication::setApplicationVersion(ORVANTI_VERSION_STRING);

    QMainWindow window;
    window.setWindowTitle("Orvanti");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
