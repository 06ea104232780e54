#include "ApplicationGlobals.h"

ZTUtilities* gUtilities = nullptr;
