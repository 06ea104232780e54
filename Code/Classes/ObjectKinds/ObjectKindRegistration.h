#pragma once

// Adds the object kinds of this library to the scene-object registry, so that documents, pastes and
// creation commands can make them by class name. The program does it once at start-up, before any
// document is read; doing it again changes nothing.
class ObjectKindRegistration
{
public:
    static void registerAll();
};
