#pragma once

// Adds the text kinds to the scene-object registry; the program calls it once at start-up, before any
// document is read.
class TextKindRegistration
{
public:
    static void registerAll();
};
