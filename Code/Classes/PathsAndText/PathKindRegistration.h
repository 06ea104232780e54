#pragma once

// Adds the path, extruded outline and revolved profile objects to the scene-object registry; the program
// calls it once at start-up, before any document is read.
class PathKindRegistration
{
public:
    static void registerAll();
};
