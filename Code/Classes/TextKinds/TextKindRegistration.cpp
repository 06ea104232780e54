#include "TextKinds/TextKindRegistration.h"

#include "Objects/SceneObjectRegistry.h"
#include "TextKinds/ZTGLText.h"

void TextKindRegistration::registerAll()
{
    SceneObjectRegistry::add(SceneObjectRegistry::entryOf<ZTGLText>("ZTGLText"));
}
