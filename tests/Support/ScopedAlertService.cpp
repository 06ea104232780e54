/*
 * Remembers the current alert service before replacing it, so nested scopes must end in reverse
 * order.
 */
#include "ScopedAlertService.h"

#include "Platform/System/AlertService.h"

ScopedAlertService::ScopedAlertService(AlertService& service) : mPrevious(&AlertService::instance())
{
    AlertService::setInstance(&service);
}

ScopedAlertService::~ScopedAlertService()
{
    AlertService::setInstance(mPrevious);
}
