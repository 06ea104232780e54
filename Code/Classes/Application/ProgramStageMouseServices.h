#pragma once

#include "Stage/StageMouseServices.h"

class NewObjectCommands;

// The program's answers to the stage's mouse handling: a pen press with no path selected makes the path
// through the new-object commands, as Object > Path would; a double click on a text opens its editor.
// Installed while it lives.
class ProgramStageMouseServices : public StageMouseServices
{
public:
    explicit ProgramStageMouseServices(NewObjectCommands& newObjects);
    ~ProgramStageMouseServices() override;

    ZTSprite* NewPathForPen() override;
    // A double click on a text object opens its editor.
    void EditTextObject(int castKind, ZTGLObject* object) override;

private:
    NewObjectCommands& mNewObjects;
};
