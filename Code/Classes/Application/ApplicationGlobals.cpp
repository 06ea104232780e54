/*
 * Defines the application globals with the values they hold before start-up.
 */
#include "Application/ApplicationGlobals.h"

ZTUtilities* gUtilities = nullptr;
ZTPreferences* gPreferencesObj = nullptr;
ZTMain* mainManagerObj = nullptr;

bool gLaunchFinished = false;
bool gUserDocumentSwitch = true;
