#pragma once

#include "Platform/Geometry/RGBAColor.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <vector>

class ZTGLObject;
class ZTSprite;

// The Texture Options window's edits on the selected sprites. An edit reaches the multi-selected sprites
// that are not locked and whose object has faces, on the faces the window chose: every face with Shift,
// else the rows selected in its face table. Unit-level values go to the unit in editing of each chosen
// face. The named edits are one undo step of the objects' faces ("mSurfacesArray") when a face changed and
// none otherwise; SetValueToSprite and SetMediaFileToCast record nothing (their callers bracket them).
class TextureOptionsEdits
{
public:
    // The high-resolution movie path's control (the slot's own tags stop at 2012).
    static constexpr int kHRMoviePath = 2013;

    struct Choice
    {
        std::vector<int> rows;
        bool allFaces = false;
        int unit = -1;
    };

    static std::vector<ZTSprite*> targets();
    static std::vector<int> facesOf(const ZTGLObject& object, const Choice& choice);

    // A unit-level value as the object keeps it (2000, 2001, 2009, 2011, 2012: the pop-up's tag or the box).
    static int SetTextureParameter(int tag, float value, const Choice& choice, const QString& actionName);
    // A face-level value (2023 projection).
    static int SetSurfaceParameter(int tag, float value, const Choice& choice, const QString& actionName);
    static int SetColor(const RGBAColor& color, const Choice& choice);
    static int SetBlendColor(const RGBAColor& color, const Choice& choice);
    // The fill mode, with fill 0 mapping the whole face again; texture coordinates follow.
    static int SetFillMode(int mode, const Choice& choice);
    // A value control's shown value (percent for 2002 and 2004-2007) or the high-resolution path (2013).
    static int SetValueToSprite(int tag, float shown, const QString& text, const Choice& choice);
    // The media of the unit of one face of every target, switched on; an empty path empties it.
    static int SetMediaFileToCast(const QString& storedPath, int face, int unit);
    // A texture slot's settings onto the unit of one face of every target.
    static int ApplyTextureSlot(const Dict& textureDict, int face, int unit, const QString& actionName);
};
