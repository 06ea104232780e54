#pragma once

struct FaceRecord;

// Blending is on for everything the stage draws, but a face that covers what is behind it does not need
// it, and on a software renderer blending reads and mixes the destination for every sample. A face draws
// without blending only when blending provably leaves its pixels as they would be: the alpha it sends and
// its material's diffuse alpha are exactly 1, and every texture unit enabled for it holds a texture proved
// opaque under an environment that keeps that alpha at 1. Blending is back on once the object's faces are
// drawn, so nothing else ever sees it off.
class FaceBlending
{
public:
    // Whether the face whose units 0 to unitsSet - 1 were just set from its slots covers what is behind
    // it; units at and above unitsSet must be disabled. alphaSent is the alpha of the colour sent for it.
    static bool coversWhatIsBehind(const FaceRecord& record, float alphaSent, int unitsSet);
    // Blending off for a face that covers what is behind it, on for any other.
    static void applyForFace(bool coversWhatIsBehind);
    // Blending on again if a face turned it off. Needs the context the faces were drawn in.
    static void restore();
    // Whether a texture environment keeps alpha 1 for an opaque texture and an opaque fragment.
    static bool environmentKeepsOpaque(int environment);
};
