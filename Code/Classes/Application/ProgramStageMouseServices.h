#pragma once

#include "Stage/StageMouseServices.h"

class NewObjectCommands;

// The program's answers to the stage's mouse handling: a pen press with no path selected makes the path
// through the new-object commands, as Object > Path would; a double click on a text opens its editor; a face
// picked on the stage reaches the inspector's surfaces table and wells, and a texture's map area moved on
// the stage shows in the Texture Options window. Installed while it lives.
class ProgramStageMouseServices : public StageMouseServices
{
public:
    explicit ProgramStageMouseServices(NewObjectCommands& newObjects);
    ~ProgramStageMouseServices() override;

    ZTSprite* NewPathForPen() override;
    // A double click on a text object opens its editor.
    void EditTextObject(int castKind, ZTGLObject* object) override;
    void SelectSurfaceRow(int face, bool shift) override;
    void SelectImageField(int face) override;
    void SelectMovieField(int face) override;
    void UpdateMapAreaOutletsWithCurrentTexture() override;

private:
    NewObjectCommands& mNewObjects;
};
