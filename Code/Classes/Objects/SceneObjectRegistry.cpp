#include "Objects/SceneObjectRegistry.h"

#include "ObjectKinds/ZTGLCake.h"
#include "ObjectKinds/ZTGLCone.h"
#include "ObjectKinds/ZTGLCube.h"
#include "ObjectKinds/ZTGLCylinder.h"
#include "ObjectKinds/ZTGLDisk.h"
#include "ObjectKinds/ZTGLImage.h"
#include "ObjectKinds/ZTGLSphere.h"
#include "ObjectKinds/ZTGLStar.h"
#include "ObjectKinds/ZTGLTorus.h"
#include "ObjectKinds/ZTGLTube.h"
#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLGroup.h"
#include "Objects/ZTGLLight.h"
#include "Platform/System/Log.h"

#include <array>

namespace {

template <class ObjectClass> std::unique_ptr<ZTGLObject> makeObject()
{
    return std::make_unique<ObjectClass>();
}

template <class ObjectClass> SceneObjectRegistry::Entry entryOf(const char* className)
{
    return {className, ObjectClass::GetCastKind(), &ObjectClass::GetCastParameterFlags,
            &makeObject<ObjectClass>};
}

// One row per scene-object class of the program; a new class adds its row here.
const auto& entries()
{
    static const std::array table = {
        entryOf<ZTGLGroup>("ZTGLGroup"),       entryOf<ZTGLSphere>("ZTGLSphere"),
        entryOf<ZTGLImage>("ZTGLImage"),       entryOf<ZTGLCube>("ZTGLCube"),
        entryOf<ZTGLCylinder>("ZTGLCylinder"), entryOf<ZTGLTube>("ZTGLTube"),
        entryOf<ZTGLCake>("ZTGLCake"),         entryOf<ZTGLCone>("ZTGLCone"),
        entryOf<ZTGLTorus>("ZTGLTorus"),       entryOf<ZTGLDisk>("ZTGLDisk"),
        entryOf<ZTGLStar>("ZTGLStar"),         entryOf<ZTGLCamera>("ZTGLCamera"),
        entryOf<ZTGLLight>("ZTGLLight"),
    };
    return table;
}

QString nameOf(ObjectSprite* sprite)
{
    return sprite ? sprite->spriteName() : QString();
}

} // namespace

const SceneObjectRegistry::Entry* SceneObjectRegistry::find(const QString& className)
{
    for (const Entry& entry : entries())
        if (className == QLatin1String(entry.className))
            return &entry;
    return nullptr;
}

std::unique_ptr<ZTGLObject> SceneObjectRegistry::CreateCastFromDict(ObjectSprite* sprite,
                                                                    const Dict& castDict)
{
    return CreateCastOfClass(castDict.getString("className"), sprite, castDict);
}

std::unique_ptr<ZTGLObject> SceneObjectRegistry::CreateCastOfClass(const QString& className,
                                                                   ObjectSprite* sprite, const Dict& castDict)
{
    const Entry* entry = find(className);
    if (!entry) {
        Log::write(
            QStringLiteral("ZTSprite %1 - CreateCastFromDict of className %2 - castClass failed to load")
                .arg(nameOf(sprite), className));
        return nullptr;
    }
    std::unique_ptr<ZTGLObject> object = entry->make();
    if (!object->initWithSpriteCastDict(sprite, castDict)) {
        Log::write(QStringLiteral("ZTSprite %1 - CreateCastFromDict of className %2 - gCastOfSprite is nil")
                       .arg(nameOf(sprite), className));
        return nullptr;
    }
    return object;
}

std::optional<int> SceneObjectRegistry::GetCastKind(const QString& className)
{
    const Entry* entry = find(className);
    return entry ? std::optional<int>(entry->castKind) : std::nullopt;
}

bool SceneObjectRegistry::GetCastParameterFlags(const QString& className, CastParameterFlags& flags)
{
    const Entry* entry = find(className);
    if (!entry)
        return false;
    entry->parameterFlags(flags);
    return true;
}
