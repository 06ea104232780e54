#pragma once

class ProgramGlobalsGuard;

// The program globals of each library, handed to the guard that restores them between tests. Each function
// lives in a small library of its own that links the library whose globals it names, so a suite keeps the
// globals of exactly the libraries it links.
namespace ProgramGlobals {
void keepPlatform(ProgramGlobalsGuard& guard);
void keepObjects(ProgramGlobalsGuard& guard);
void keepAnimation(ProgramGlobalsGuard& guard);
void keepStage(ProgramGlobalsGuard& guard);
void keepApplication(ProgramGlobalsGuard& guard);
} // namespace ProgramGlobals
