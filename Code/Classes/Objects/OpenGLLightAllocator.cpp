/*
 * Shares eight OpenGL light numbers between the static lights, which take the low ones, and
 * registered light objects, which take what is left. Each change to the static count or to the
 * list of objects ends in assignNumbers(), which serves lights without a number in registration
 * order and leaves numbers already held alone. Callers keep a handle and ask for the number anew,
 * since a change in the static count can move it.
 */
#include "Objects/OpenGLLightAllocator.h"

#include "Platform/System/Log.h"

#include <algorithm>

OpenGLLightAllocator& OpenGLLightAllocator::shared()
{
    static OpenGLLightAllocator allocator;
    return allocator;
}

void OpenGLLightAllocator::SetStaticLightCount(int count)
{
    // With 3 static lights, numbers 0 to 2 are theirs: an object on 2 loses it and gets the lowest
    // free one from 3 up, while an object on 5 keeps its number.
    mStaticLightCount = std::clamp(count, 0, kLightCount);
    for (ObjectLight& light : mObjectLights)
        if (light.number && *light.number < mStaticLightCount)
            light.number.reset();
    assignNumbers();
}

OpenGLLightAllocator::Handle OpenGLLightAllocator::RegisterObjectLight()
{
    const Handle handle = mNextHandle++;
    mObjectLights.push_back({handle, std::nullopt, false});
    assignNumbers();
    return handle;
}

void OpenGLLightAllocator::UnregisterObjectLight(Handle handle)
{
    std::erase_if(mObjectLights, [handle](const ObjectLight& light) { return light.handle == handle; });
    assignNumbers();
}

std::optional<int> OpenGLLightAllocator::ObjectLightNumber(Handle handle) const
{
    const ObjectLight* light = find(handle);
    return light ? light->number : std::nullopt;
}

std::vector<int> OpenGLLightAllocator::ObjectLightNumbers() const
{
    std::vector<int> numbers;
    for (const ObjectLight& light : mObjectLights)
        if (light.number)
            numbers.push_back(*light.number);
    return numbers;
}

bool OpenGLLightAllocator::isInUse(int number) const
{
    if (number < mStaticLightCount)
        return true;
    // An empty number never equals an int, so dark lights block nothing.
    return std::any_of(mObjectLights.begin(), mObjectLights.end(),
                       [number](const ObjectLight& light) { return light.number == number; });
}

void OpenGLLightAllocator::assignNumbers()
{
    for (ObjectLight& light : mObjectLights) {
        if (light.number)
            continue;
        for (int number = mStaticLightCount; number < kLightCount && !light.number; ++number)
            if (!isInUse(number))
                light.number = number;
        if (light.number) {
            // Clearing the flag lets a light that later loses its number be logged again; one that
            // stays dark is logged once.
            light.reportedDark = false;
        } else if (!light.reportedDark) {
            light.reportedDark = true;
            Log::write(QStringLiteral("ZTGLLight - no free OpenGL light among the %1; the light stays dark")
                           .arg(kLightCount));
        }
    }
}

OpenGLLightAllocator::ObjectLight* OpenGLLightAllocator::find(Handle handle)
{
    auto it = std::find_if(mObjectLights.begin(), mObjectLights.end(),
                           [handle](const ObjectLight& light) { return light.handle == handle; });
    return it == mObjectLights.end() ? nullptr : &*it;
}

const OpenGLLightAllocator::ObjectLight* OpenGLLightAllocator::find(Handle handle) const
{
    return const_cast<OpenGLLightAllocator*>(this)->find(handle);
}
