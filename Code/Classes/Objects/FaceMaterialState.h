#pragma once

struct FaceRecord;

// The material the faces of one object last sent, so that faces sharing a material send it once: each
// call costs the software renderer a state validation at the next draw. It is kept only while one object's
// faces draw, in one context and with nothing else setting materials; a face drawn anywhere else sends its
// whole material.
// Ambient and diffuse are always sent: with colour-material tracking on, the colour each face sends
// overwrites them.
class FaceMaterialState
{
public:
    // Sends the face's material, leaving out the parts the previous face of the object already sent.
    static void apply(const FaceRecord& record);
    // Around the drawing of one object's faces. An object drawn within another's faces ends the sharing
    // for the rest of the outer object's faces, which then send their whole material.
    static void beginObjectFaces();
    static void endObjectFaces();
};
