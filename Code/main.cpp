#include "Application/OVApp.h"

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

    OVApp app(argc, argv);
    QApplication::setApplicationName("Orvanti");
    QApplication::setOrganizationDomain("orvanti.org");
    QApplication::setApplicationVersion(ORVANTI_VERSION_STRING);
    QGuiApplication::setDesktopFileName("org.orvanti.Orvanti");

    const QStringList documents = OVApp::documentPathsFromArguments(QCoreApplication::arguments());
    if (!documents.isEmpty() && OVApp::handOverToRunningInstance(documents))
        return 0;
    return app.run(documents);
}
