#include "Platform/System/AlertService.h"

#include "Platform/System/WidgetAlertService.h"

namespace {

AlertService* gInstalledAlertService = nullptr;

} // namespace

AlertService& AlertService::instance()
{
    if (gInstalledAlertService)
        return *gInstalledAlertService;
    static WidgetAlertService widgetService;
    return widgetService;
}

void AlertService::setInstance(AlertService* service)
{
    gInstalledAlertService = service;
}
