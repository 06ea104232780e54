/*
 * Both arrays start zero-sized and textureless; the stage's set-up fills them.
 */
#include "Objects/StageIcon.h"

StageIcon gCameraStageIcons[4];
StageIcon gLightStageIcons[4];
