#include "Application/ProgramStageMouseServices.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Application/NewObjectCommands.h"
#include "Objects/ZTGLObject.h"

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

void ProgramStageMouseServices::EditTextObject(int /*castKind*/, ZTGLObject* object)
{
    if (object)
        mNewObjects.textEditors().EditSprite(dynamic_cast<ZTSprite*>(object->sprite()));
}
