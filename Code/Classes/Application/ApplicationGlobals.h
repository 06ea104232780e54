#pragma once

class ZTUtilities;

// The file-system service of the whole program, set once at start-up by the application controller
// and never owned through this pointer.
extern ZTUtilities* gUtilities;
