/*
 * Adds three scene-object classes to the registry, each as an entry built from its type and the
 * name string beside it, which matches the class name.
 */
#include "PathsAndText/PathKindRegistration.h"

#include "Objects/SceneObjectRegistry.h"
#include "PathsAndText/ZTGLPath.h"
#include "PathsAndText/ZTGLPathExtrude.h"
#include "PathsAndText/ZTGLPathRevolve.h"

void PathKindRegistration::registerAll()
{
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLPath>("ZTGLPath"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLPathExtrude>("ZTGLPathExtrude"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLPathRevolve>("ZTGLPathRevolve"));
}
