/*
 * Keeps the process-wide pointer to the installed services, with one shared base object to fall
 * back on, and supplies the default clock.
 */
#include "ObjectKinds/ScriptActionServices.h"

#include <QElapsedTimer>

namespace {
ScriptActionServices* gInstalledScriptActionServices = nullptr;
} // namespace

ScriptActionServices& ScriptActionServices::current()
{
    static ScriptActionServices defaults;
    return gInstalledScriptActionServices ? *gInstalledScriptActionServices : defaults;
}

void ScriptActionServices::install(ScriptActionServices* services)
{
    gInstalledScriptActionServices = services;
}

double ScriptActionServices::secondsNow() const
{
    // The clock starts with the first call, so only differences between readings mean anything.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<double>(clock.nsecsElapsed()) * 1e-9;
}
