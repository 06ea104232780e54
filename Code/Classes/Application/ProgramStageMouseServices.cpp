/*
 * Connects the stage's mouse handling to the new-object commands and the inspector. The
 * constructor installs the object as the current service and the destructor withdraws it, so the
 * NewObjectCommands it refers to must outlive it. Inspector calls do nothing while no inspector
 * exists.
 */
#include "Application/ProgramStageMouseServices.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Application/NewObjectCommands.h"
#include "Inspector/OVTexturesOptions.h"
#include "Inspector/ZTInspector.h"
#include "Objects/ZTGLObject.h"

ProgramStageMouseServices::ProgramStageMouseServices(NewObjectCommands& newObjects) : mNewObjects(newObjects)
{
    StageMouseServices::install(this);
}

ProgramStageMouseServices::~ProgramStageMouseServices()
{
    // Withdraws only itself: if another service has been installed since, that one stays current.
    if (&StageMouseServices::current() == this)
        StageMouseServices::install(nullptr);
}

ZTSprite* ProgramStageMouseServices::NewPathForPen()
{
    ZTTreeNode* node = mNewObjects.NewObject(NewObjectCommands::kTagNewPath);
    // When the command makes no node, the pen gets null instead of a path.
    return node ? node->sprite() : nullptr;
}

void ProgramStageMouseServices::EditTextObject(int /*castKind*/, ZTGLObject* object)
{
    if (object)
        mNewObjects.textEditors().EditSprite(dynamic_cast<ZTSprite*>(object->sprite()));
}

void ProgramStageMouseServices::SelectSurfaceRow(int face, bool shift)
{
    if (inspectorManagerObj)
        inspectorManagerObj->SelectSurfaceRow(face, shift);
}

void ProgramStageMouseServices::SelectImageField(int face)
{
    if (inspectorManagerObj)
        inspectorManagerObj->SelectImageField(face);
}

void ProgramStageMouseServices::SelectMovieField(int face)
{
    if (inspectorManagerObj)
        inspectorManagerObj->SelectMovieField(face);
}

void ProgramStageMouseServices::UpdateMapAreaOutletsWithCurrentTexture()
{
    if (inspectorManagerObj)
        inspectorManagerObj->textureOptions().UpdateMapAreaOutletsWithCurrentTexture();
}
