#pragma once

#include <vector>

// The client arrays and buffers faces draw from. Each switch of an array costs a call and, in the software
// renderer, a revalidation of the arrays at the next draw, so within one object's faces the arrays stay on
// from one face to the next and are switched off once, when the object's faces end. A face drawn outside
// an object's faces switches its arrays off and unbinds its buffers after its draw, as code drawing after
// it expects. Every face of every kind goes through here, so what is remembered is always what is set.
class FaceArrays
{
public:
    // Around the drawing of one object's faces. An object drawn within another's faces ends the sharing
    // for the rest of the outer object's faces, which then switch their arrays on and off each.
    static void beginObjectFaces();
    static void endObjectFaces();

    // Before a face's draw: positions and normals on, texture coordinates on exactly the listed units,
    // all from the given buffers (tightly packed floats: 3 per position and normal, 2 per coordinate),
    // and the face's indexes bound.
    static void bind(unsigned positions, unsigned normals, unsigned texCoords, unsigned indexes,
                     const std::vector<int>& textureUnits);
    // After a face's draw.
    static void finishFace();
};
