#include "QtTestEnvironment.h"

#include <QGuiApplication>
#include <QSurfaceFormat>

#include <algorithm>

namespace {

QtTestEnvironment::Kind gRequiredKind = QtTestEnvironment::Kind::Core;

} // namespace

QtTestEnvironment::QtTestEnvironment(Kind kind)
{
    require(kind);
}

QtTestEnvironment::~QtTestEnvironment() = default;

void QtTestEnvironment::SetUp()
{
    if (QCoreApplication::instance() || gRequiredKind == Kind::Widgets)
        return;
    if (gRequiredKind == Kind::Core) {
        mApplication = std::make_unique<QCoreApplication>(mArgc, mArgv);
        return;
    }
    // Model suites run without a display; they still get a working (offscreen) GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareGuiApplication();
    mApplication = std::make_unique<QGuiApplication>(mArgc, mArgv);
}

void QtTestEnvironment::TearDown()
{
    // A GUI application stays until the process ends: destroying it unloads the platform plugin and the GL
    // driver, whose process-lifetime allocations would then show up as leaks from an unnamed module.
    // It remains reachable through QCoreApplication::instance().
    if (qobject_cast<QGuiApplication*>(mApplication.get()))
        static_cast<void>(mApplication.release());
    mApplication.reset();
}

void QtTestEnvironment::require(Kind kind)
{
    gRequiredKind = std::max(gRequiredKind, kind);
}

void QtTestEnvironment::prepareGuiApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}
