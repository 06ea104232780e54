/*
 * Registers each text class under the same name that the item dictionaries store as className, so
 * both places must change together.
 */
#include "TextKinds/TextKindRegistration.h"

#include "Objects/SceneObjectRegistry.h"
#include "TextKinds/ZTGL2DCounter.h"
#include "TextKinds/ZTGL3DText.h"
#include "TextKinds/ZTGLText.h"

void TextKindRegistration::registerAll()
{
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLText>("ZTGLText"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGL2DCounter>("ZTGL2DCounter"));
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGL3DText>("ZTGL3DText"));
}
