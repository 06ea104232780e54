/*
 * Gives the scene-object registry one entry for each object class included here, built by the
 * registry's entryOf template from the class and a string with that class's name. The function
 * keeps nothing itself; the registry holds the result.
 */
#include "ObjectKinds/ObjectKindRegistration.h"

#include "ObjectKinds/ZTGL3DS.h"
#include "ObjectKinds/ZTGLCake.h"
#include "ObjectKinds/ZTGLChart.h"
#include "ObjectKinds/ZTGLCone.h"
#include "ObjectKinds/ZTGLCube.h"
#include "ObjectKinds/ZTGLCylinder.h"
#include "ObjectKinds/ZTGLDisk.h"
#include "ObjectKinds/ZTGLImage.h"
#include "ObjectKinds/ZTGLObj.h"
#include "ObjectKinds/ZTGLScript.h"
#include "ObjectKinds/ZTGLSong.h"
#include "ObjectKinds/ZTGLSphere.h"
#include "ObjectKinds/ZTGLStar.h"
#include "ObjectKinds/ZTGLTorus.h"
#include "ObjectKinds/ZTGLTube.h"
#include "Objects/SceneObjectRegistry.h"

// A further kind needs both its header included above and a line in this list; without the line
// this function gives the registry no entry for it.
void ObjectKindRegistration::registerAll()
{
    // The type and the string are given separately, so the compiler does not notice when they
    // differ. The string is the name that documents, pastes and creation commands ask for.
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLSphere>("ZTGLSphere"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLImage>("ZTGLImage"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLCube>("ZTGLCube"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLCylinder>("ZTGLCylinder"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLTube>("ZTGLTube"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLCake>("ZTGLCake"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLCone>("ZTGLCone"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLTorus>("ZTGLTorus"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLDisk>("ZTGLDisk"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLStar>("ZTGLStar"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLObj>("ZTGLObj"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGL3DS>("ZTGL3DS"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLSong>("ZTGLSong"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLScript>("ZTGLScript"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLChart>("ZTGLChart"));
}
