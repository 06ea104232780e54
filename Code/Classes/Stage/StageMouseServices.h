#pragma once

#include <memory>

class SmallServices;
class ZTGLObject;
class ZTSprite;

// What the stage's mouse handling asks of the application controller, the inspector and the texture
// options window. Each of those installs its answers by deriving from this class; this base answers as a
// program without those windows would (double clicks are timed by its own clock), which is also what
// tests get unless they install their own.
class StageMouseServices
{
public:
    StageMouseServices();
    virtual ~StageMouseServices();

    static StageMouseServices& current();
    // Installs services that outlive their use; nullptr goes back to the defaults.
    static void install(StageMouseServices* services);

    // Whether this click completes a double click (asked once for every click that hits a sprite).
    virtual bool isDoubleClick();
    // A double click on a view's camera icon.
    virtual void ResetCamera();
    // A double click on a selected 2D text, 3D text or counter opens its editor.
    virtual void EditTextObject(int /*castKind*/, ZTGLObject* /*object*/) {}
    // The inspector's surfaces table: the face's row alone, or with Shift toggled in the selection.
    virtual void SelectSurfaceRow(int /*face*/, bool /*shift*/) {}
    // The inspector's image or movie field of a face, after a face texture was chosen on the stage.
    virtual void SelectImageField(int /*face*/) {}
    virtual void SelectMovieField(int /*face*/) {}
    // The Texture Options window shows the selected texture's map area again.
    virtual void UpdateMapAreaOutletsWithCurrentTexture() {}
    // A pen press while no path sprite is selected first makes a new path sprite and selects it; answers
    // that sprite, or nullptr when none was made.
    virtual ZTSprite* NewPathForPen() { return nullptr; }

private:
    std::unique_ptr<SmallServices> mDoubleClicks;
};
