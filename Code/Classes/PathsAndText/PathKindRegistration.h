#pragma once

// Adds the path object to the scene-object registry; the program calls it once at start-up, before any
// document is read.
class PathKindRegistration
{
public:
    static void registerAll();
};
