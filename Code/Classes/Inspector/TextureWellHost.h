#pragma once

#include <QString>

class Dict;
class OVSurfaceTextureImageView;

// What a texture well asks of the window that holds it. The well deals with the clipboard, drags and
// drops and checks what strangers hand it; its window decides which faces and sprites an edit reaches and
// how it is recorded for undo (the inspector's rows and the Texture Options window differ there).
class TextureWellHost
{
public:
    // How a texture reached the well; the window names the undo step after it.
    enum class Arrival
    {
        Paste,
        Drop
    };

    virtual ~TextureWellHost() = default;

    // Whether the well takes edits now: no export runs and a sprite whose object has the well's face is
    // selected (and not locked, where the window asks that).
    virtual bool wellTakesEdits(const OVSurfaceTextureImageView& well) const = 0;
    // Another well's slot settings arrive on this well's face and unit.
    virtual void applyTextureSlot(OVSurfaceTextureImageView& well, const Dict& textureDict,
                                  Arrival arrival) = 0;
    // A media file (a path as the document stores it; `movie` when it is a movie) arrives on the well's
    // face and unit.
    virtual void applyMediaFile(OVSurfaceTextureImageView& well, const QString& storedPath, bool movie,
                                Arrival arrival) = 0;
    virtual void deleteTexture(OVSurfaceTextureImageView& well) = 0;
    // Whether the well's face and unit are the ones the window edits (the well then shows a frame).
    virtual bool wellInEditing(const OVSurfaceTextureImageView& /*well*/) const { return false; }
    // The well took the keyboard focus, or was double-clicked.
    virtual void wellFocused(OVSurfaceTextureImageView& /*well*/) {}
    virtual void wellDoubleClicked(OVSurfaceTextureImageView& /*well*/) {}
};
