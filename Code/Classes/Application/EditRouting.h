#pragma once

class EditTargets;

// The application's Copy, Cut, Paste and Delete: surfaces selected in the inspector when the selected
// sprite's object deals in surfaces, else the timeline's sprites. Nothing happens without a selected sprite.
//
// Cut removes only what it put on the pasteboard: surfaces are cut only from a 3DS model (the one object
// whose surfaces can be removed); any other selection is cut as sprites, and only when copying them worked.
class EditRouting
{
public:
    static constexpr const char* kSurfacePboardType = "ZTSurfacePboardType";

    explicit EditRouting(EditTargets& targets) : mTargets(targets) {}

    void copy();
    void cut();
    void paste();
    void del();
    bool hasSpriteClipboard() const;

private:
    bool hasSelectedSprite() const;
    bool is3DSModelSelected() const;
    bool surfacesOfSelectedObject() const;
    bool surfacesOfSelected3DSModel() const;

    EditTargets& mTargets;
};
