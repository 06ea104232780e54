#pragma once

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

// False until the third start-up stage has run: until then requests to open documents are only
// remembered, and a quit terminates at once.
extern bool gLaunchFinished;
// False only while a script action replaces the open document: no save prompt, no loading window, and
// the tool windows stay as they are.
extern bool gUserDocumentSwitch;
