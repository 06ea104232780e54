#include "PathsAndText/PathKindRegistration.h"

#include "Objects/SceneObjectRegistry.h"
#include "PathsAndText/ZTGLPath.h"

void PathKindRegistration::registerAll()
{
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLPath>("ZTGLPath"));
}
