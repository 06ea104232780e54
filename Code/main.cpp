#include "Application/LaunchArguments.h"
#include "Application/OVApp.h"
#include "Application/ProgramVersion.h"
#include "Platform/System/ProcessHeap.h"

#include <QSurfaceFormat>

int main(int argc, char* argv[])
{
    // Before anything of size is allocated, so that the heap's room is reserved once.
    ProcessHeap::prepare();
    // Stage views, previews and export share textures and display lists through one context group.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
    QCoreApplication::setApplicationName("Orvanti");
    QCoreApplication::setOrganizationDomain("orvanti.org");
    QCoreApplication::setApplicationVersion(ProgramVersion::string());

    if (const std::optional<int> answered = LaunchArguments::answerWithoutGui(argc, argv))
        return *answered;

    OVApp app(argc, argv);
    QGuiApplication::setDesktopFileName("org.orvanti.Orvanti");

    const QStringList documents = LaunchArguments::documentPaths(QCoreApplication::arguments());
    if (!documents.isEmpty() && OVApp::handOverToRunningInstance(documents))
        return 0;
    return app.run(documents);
}
