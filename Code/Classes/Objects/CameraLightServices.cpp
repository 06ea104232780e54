/*
 * Answers with the installed services, or with one shared default object while none are installed.
 */
#include "Objects/CameraLightServices.h"

namespace {
CameraLightServices* gInstalled = nullptr;
}

CameraLightServices& CameraLightServices::current()
{
    static CameraLightServices defaults;
    return gInstalled ? *gInstalled : defaults;
}

void CameraLightServices::install(CameraLightServices* services)
{
    gInstalled = services;
}
