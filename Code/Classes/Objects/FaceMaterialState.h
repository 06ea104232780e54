#pragma once

struct FaceRecord;

// The material the faces of one object last sent, so that faces sharing a material send it once: each
// call costs the software renderer a state validation at the next draw. It holds only while one object's
// faces draw, in one context and with nothing else setting materials; it is forgotten on both sides of
// that, so a face drawn anywhere else sends its whole material.
// Ambient and diffuse are always sent: with colour-material tracking on, the colour each face sends
// overwrites them.
class FaceMaterialState
{
public:
    // Sends the face's material, leaving out the parts the previous face of the object already sent.
    static void apply(const FaceRecord& record);
    // The next face sends its whole material.
    static void forget();
};
