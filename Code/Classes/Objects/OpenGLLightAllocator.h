#pragma once

#include <optional>
#include <set>
#include <vector>

// The one owner of the OpenGL light numbers GL_LIGHT0 ... GL_LIGHT7. Static light i of the document always
// drives GL_LIGHT0 + i; each light object holds a handle and is given the lowest number that no static light
// and no other light object uses. When none is free the light object has no number (it stays dark) and one
// log line says so; it gets a number again as soon as one is freed. A light object may lose its number to a
// static light added later, and is then moved to another free number.
class OpenGLLightAllocator
{
public:
    // OpenGL guarantees at least this many lights; no more are ever handed out.
    static constexpr int kLightCount = 8;

    using Handle = int;

    // The program's allocator (the stage's static lights and every light object share it).
    static OpenGLLightAllocator& shared();

    // The document has `count` static lights: numbers 0 .. count - 1 (at most 7) are theirs from now on.
    void SetStaticLightCount(int count);
    int staticLightCount() const { return mStaticLightCount; }

    // A new light object; it is given a free number at once when there is one.
    Handle RegisterObjectLight();
    void UnregisterObjectLight(Handle handle);
    // The light's offset from GL_LIGHT0, or none while it has no number (or the handle is unknown).
    std::optional<int> ObjectLightNumber(Handle handle) const;
    // The numbers light objects hold now, so a view can switch off those of lights that were not placed.
    std::vector<int> ObjectLightNumbers() const;

private:
    struct ObjectLight
    {
        Handle handle;
        std::optional<int> number;
        bool reportedDark = false;
    };

    bool isInUse(int number) const;
    void assignNumbers();
    ObjectLight* find(Handle handle);
    const ObjectLight* find(Handle handle) const;

    int mStaticLightCount = 0;
    Handle mNextHandle = 1;
    // In registration order, so the oldest dark light is the first to get a freed number.
    std::vector<ObjectLight> mObjectLights;
};
