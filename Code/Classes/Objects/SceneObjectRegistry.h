#pragma once

#include "Objects/CastKind.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <memory>
#include <optional>

class ObjectSprite;
class ZTGLObject;

// The closed list of the program's scene-object classes: the group, camera and light of this library, and
// the kinds that the program adds at start-up before any document is read. The "className" of a CastDict
// comes from outside files, so it only ever selects a row of this table: a name that is not in it makes
// nothing.
class SceneObjectRegistry
{
public:
    struct Entry
    {
        const char* className;
        int castKind;
        void (*parameterFlags)(CastParameterFlags& flags);
        std::unique_ptr<ZTGLObject> (*make)();
    };

    template <class ObjectClass> static Entry entryOf(const char* className)
    {
        return {className, ObjectClass::GetCastKind(), &ObjectClass::GetCastParameterFlags,
                [] { return std::unique_ptr<ZTGLObject>(std::make_unique<ObjectClass>()); }};
    }
    // Adds a class, or replaces the row of the same name (adding twice is harmless).
    static void add(const Entry& entry);

    // The row of the class, or null for a name no class of the program has (compared exactly).
    static const Entry* find(const QString& className);

    // CreateCastFromDict: a new object of the class named by "className", initialised from the dictionary
    // for the sprite. Null when the name selects no class or the object cannot be made, each with its log
    // line naming the sprite and the class.
    static std::unique_ptr<ZTGLObject> CreateCastFromDict(ObjectSprite* sprite, const Dict& castDict);
    // The same for a class chosen by the program itself (a script attached to an object).
    static std::unique_ptr<ZTGLObject> CreateCastOfClass(const QString& className, ObjectSprite* sprite,
                                                         const Dict& castDict);

    // Class operations by name: none for an unknown class.
    static std::optional<int> GetCastKind(const QString& className);
    static bool GetCastParameterFlags(const QString& className, CastParameterFlags& flags);
};
