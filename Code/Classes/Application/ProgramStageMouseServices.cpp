#include "Application/ProgramStageMouseServices.h"

#include "Animation/ZTTreeNode.h"
#include "Application/NewObjectCommands.h"

ProgramStageMouseServices::ProgramStageMouseServices(NewObjectCommands& newObjects) : mNewObjects(newObjects)
{
    StageMouseServices::install(this);
}

ProgramStageMouseServices::~ProgramStageMouseServices()
{
    if (&StageMouseServices::current() == this)
        StageMouseServices::install(nullptr);
}

ZTSprite* ProgramStageMouseServices::NewPathForPen()
{
    ZTTreeNode* node = mNewObjects.NewObject(NewObjectCommands::kTagNewPath);
    return node ? node->sprite() : nullptr;
}
