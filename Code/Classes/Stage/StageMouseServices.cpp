/*
 * Gives the stage's mouse code one current services object, the installed one or else a built-in
 * default.
 */
#include "Stage/StageMouseServices.h"

#include "Stage/SmallServices.h"
#include "Stage/StageCommands.h"

namespace {

StageMouseServices* gInstalledMouseServices = nullptr;

} // namespace

StageMouseServices::StageMouseServices() : mDoubleClicks(std::make_unique<SmallServices>()) {}

StageMouseServices::~StageMouseServices() = default;

StageMouseServices& StageMouseServices::current()
{
    static StageMouseServices defaults;
    return gInstalledMouseServices ? *gInstalledMouseServices : defaults;
}

void StageMouseServices::install(StageMouseServices* services)
{
    // Only the pointer is kept, so an object must be replaced or uninstalled before it is
    // destroyed.
    gInstalledMouseServices = services;
}

bool StageMouseServices::isDoubleClick()
{
    return mDoubleClicks->isDoubleClick();
}

void StageMouseServices::ResetCamera()
{
    StageCommands().ResetCamera(false);
}
