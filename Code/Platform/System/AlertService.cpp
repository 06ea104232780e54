/*
 * Each call picks the service afresh: the installed one, else the program's, else the log, so
 * clearing a pointer falls back to the next.
 */
#include "Platform/System/AlertService.h"

#include "Platform/System/LogAlertService.h"

namespace {

AlertService* gInstalledAlertService = nullptr;
AlertService* gProgramAlertService = nullptr;

} // namespace

AlertService& AlertService::instance()
{
    if (gInstalledAlertService)
        return *gInstalledAlertService;
    if (gProgramAlertService)
        return *gProgramAlertService;
    // Built only when a call first finds both pointers null.
    static LogAlertService logService;
    return logService;
}

void AlertService::setInstance(AlertService* service)
{
    gInstalledAlertService = service;
}

void AlertService::setProgramService(AlertService* service)
{
    gProgramAlertService = service;
}
