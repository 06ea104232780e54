/*
 * Defines the outline colours' starting values: amber, green and blue, all opaque.
 */
#include "Objects/SelectionColors.h"

float gSelectionColor[4] = {1.0f, 0.8f, 0.0f, 1.0f};
float gMultiSelectionColor[4] = {0.0f, 1.0f, 0.2f, 1.0f};
float gGroupSelectionColor[4] = {0.0f, 0.2f, 1.0f, 1.0f};
