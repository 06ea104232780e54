#pragma once

#include <QStringList>

class UndoManager;
class ZTMain;
class ZTPreferences;
class ZTUtilities;

// Program globals of the application subsystem. The application controller sets them at start-up; none
// of these pointers owns what it points to. Managers that the program does not have yet stay null, and
// their callers skip them.

// The file-system service of the whole program.
extern ZTUtilities* gUtilities;
// The preferences (set by the preferences object itself when it is made).
extern ZTPreferences* gPreferencesObj;
// The application controller.
extern ZTMain* mainManagerObj;
// The program's one undo manager.
extern UndoManager* gUndoManager;

// False until the third start-up stage has run: until then requests to open documents are only
// remembered, and a quit terminates at once.
extern bool gLaunchFinished;
// False only while a script action replaces the open document: no save prompt, no loading window, and
// the tool windows stay as they are.
extern bool gUserDocumentSwitch;

// Names of the media files brought into the animation folder since the document was opened, and those of
// them that were new in the folder and are not saved yet ("Don't Save" deletes these).
extern QStringList gImportedFiles;
extern QStringList gUnsavedImportedFiles;

// Line width of wire-frame drawing (preference "genWireframeLineWidth").
extern float gWireframeLineWidth;
// The renderer's largest multisample count, set by the OpenGL report at start-up.
extern int gMaxSamples;
