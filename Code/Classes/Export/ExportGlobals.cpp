/*
 * Defines the export's shared rate and range with their starting values.
 */
#include "Export/ExportGlobals.h"

float gFramesPerSecond = 60.0f;
int gExportFirstFrame = 0;
int gExportLastFrame = 0;
