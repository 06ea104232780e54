#pragma once

// A widget that has Cut, Copy, Paste and Delete of its own while it holds the keyboard focus (a texture
// well, the background well). The menu commands reach it before the application's, so that choosing one
// with the mouse does what its shortcut does.
class EditCommandResponder
{
public:
    enum class Edit
    {
        Cut,
        Copy,
        Paste,
        Delete
    };

    virtual ~EditCommandResponder() = default;

    // Whether the edit would do something now; the menu item is enabled exactly then.
    virtual bool canPerformEdit(Edit edit) const = 0;
    virtual void performEdit(Edit edit) = 0;
};
