/*
 * Maps class names to the rows that create scene objects and answer class-level questions about
 * them. Lookups go through one table, which starts with the group, camera and light and is
 * extended or changed through add. Creation finds the row, makes an object and then initialises it
 * from the dictionary; a missing row or a failed initialisation logs a line and gives null.
 */
#include "Objects/SceneObjectRegistry.h"

#include "Objects/ObjectSprite.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLGroup.h"
#include "Objects/ZTGLLight.h"
#include "Platform/System/Log.h"

#include <cstring>
#include <vector>

namespace {

// The classes of this library; the object kinds add theirs at start-up (ObjectKindRegistration).
std::vector<SceneObjectRegistry::Entry>& entries()
{
    // Built on the first call, so add also works while static objects of other files are still
    // being set up.
    static std::vector<SceneObjectRegistry::Entry> table = {
        SceneObjectRegistry::entryOf<ZTGLGroup>("ZTGLGroup"),
        SceneObjectRegistry::entryOf<ZTGLCamera>("ZTGLCamera"),
        SceneObjectRegistry::entryOf<ZTGLLight>("ZTGLLight"),
    };
    return table;
}

QString nameOf(ObjectSprite* sprite)
{
    return sprite ? sprite->spriteName() : QString();
}

} // namespace

void SceneObjectRegistry::add(const Entry& entry)
{
    for (Entry& row : entries())
        if (std::strcmp(row.className, entry.className) == 0) {
            // Replaced in place, so the name keeps a single row and find, which stops at the first
            // match, sees the new one.
            row = entry;
            return;
        }
    entries().push_back(entry);
}

// The pointer leads into the table's vector, so it holds only until an add makes the vector grow.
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
    return CreateCastOfClass(castDict.getString(QStringLiteral("className")), sprite, castDict);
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
    // On failure the unique_ptr destroys the object when the function returns.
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
    // For an unknown class the caller's flags stay as they were.
    if (!entry)
        return false;
    entry->parameterFlags(flags);
    return true;
}
