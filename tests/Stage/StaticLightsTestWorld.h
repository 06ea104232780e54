#pragma once

#include "Objects/ZTStaticLights.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StaticLightIcons.h"

// The static lights of a test with the program's undo manager and the two built-in lights; row
// `selected` is selected.
struct StaticLightsTestWorld
{
    explicit StaticLightsTestWorld(int selected = 0)
    {
        gUndoManager = &undo;
        lights.SetDefaultLights(Dict{});
        lights.SetSelectedRows({selected});
    }
    ~StaticLightsTestWorld() { gUndoManager = nullptr; }

    const Dict& light(int row) const { return lights.GetStaticLights()[row].dict(); }

    UndoManager undo;
    ZTStaticLights lights;
    StaticLightIcons icons{lights};
};
