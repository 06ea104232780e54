#pragma once

#include "Platform/Geometry/RGBAColor.h"
#include "Platform/PropertyList/Value.h"

#include <vector>

// The edits of the surfaces table's rows and wells on the selected sprites and everything inside them,
// each one undo step of the objects' faces ("mSurfacesArray"), named singular or plural by what it
// changed, and none when it changed nothing. `rows` are the table's selected rows, ascending.
class SurfaceRowCommands
{
public:
    // The face's on flag flips: the new flag is the opposite of the selected object's own flag of the
    // face. With Shift every face of every target takes it. Answers the new flag.
    static bool ChooseMapOn(int face, bool shift);
    // The colour goes to every face (Shift), else to the selected rows, else to the face alone.
    static void ChooseColorFace(int face, const RGBAColor& color, const std::vector<int>& rows, bool shift);
    // A texture slot's settings go to the unit of the face (or, with rows selected or Shift, as
    // StageSelectionCommands spreads them) under the action name.
    static void ApplyTextureSlot(const Dict& textureDict, int face, int unit, const QString& actionName);
    // A media file (as the document stores it) goes on the unit of the face, as "Set Texture".
    static void ApplyMediaFile(const QString& storedPath, int face, int unit);
    // Empties the unit of the selected rows' faces, or of the face alone when no row is selected.
    static void DeleteTexture(int face, int unit, const std::vector<int>& rows);
};
