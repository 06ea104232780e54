#include "Application/ApplicationGlobals.h"

ZTUtilities* gUtilities = nullptr;
ZTPreferences* gPreferencesObj = nullptr;
ZTMain* mainManagerObj = nullptr;
UndoManager* gUndoManager = nullptr;

bool gLaunchFinished = false;
bool gUserDocumentSwitch = true;

QStringList gImportedFiles;
QStringList gUnsavedImportedFiles;

float gWireframeLineWidth = 0.5f;
int gMaxSamples = 0;
