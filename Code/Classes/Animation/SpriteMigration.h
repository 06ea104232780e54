#pragma once

#include "Animation/AxisEntry.h"
#include "Platform/PropertyList/Value.h"

#include <array>

// Brings sprite dictionaries written by older versions of the program to the current form while they are
// read. Every step is chosen by the version of the data being read and by the class of the scene object.
class SpriteMigration
{
public:
    static constexpr int kOldPositionCount = 23;

    // Changes a SpriteDict in place: data of a version receives every step whose bound is at least that
    // version, in order. Data above kLastChangedVersion passes unchanged.
    static void UpdateSpriteDict(Dict& spriteDict, int version);
    static constexpr int kLastChangedVersion = 154999;
    static bool changesVersion(int version) { return version <= kLastChangedVersion; }
    // The axis of an old parameter position (0-22) for a sprite of the kind; -1 when the kind has none.
    static int UpdateParamameterTag(int oldPosition, int spriteKind);
    // The 76 axis entries of the oldest form, which kept its curves by old position in "gBezierArray" and
    // its constants by old key in "scalarValuesDict" of the CastDict.
    static std::array<AxisEntry, 76> UpdateBezierPaths(const ValueArray& bezierArray, const Dict& castDict,
                                                       int spriteKind);
    // Whether a path sprite of this version still needs the two travel key frames on axis 69.
    static bool NeedsPathTravelKeyFrames(const Dict& spriteDict, int version);

private:
    static Dict& scalarValues(Dict& spriteDict, Dict& castDict);
    static void updateOldSphere(Dict& spriteDict, Dict& castDict);
    static void addAnchors(Dict& spriteDict, Dict& castDict);
    static void reorderFaces(Dict& castDict, const QString& className);
    static void renameCastKeys(Dict& castDict);
    static void updateOldPath(Dict& spriteDict, Dict& castDict);
    static void updateLookAhead(Dict& castDict);
};
