#pragma once

#include "Platform/PropertyList/Value.h"

#include <QList>

class ZTGLPathExtrude;

// The faces of an extruded outline (front cap, back cap, walls) as mesh surfaces, in the form a 3DS model
// stores and pastes its own, so that they can be pasted into a model. Each surface faces outward with the
// model's single winding; the walls stay quads.
class ExtrusionSurfaceCopy
{
public:
    // The object's CastDict whose "mSurfacesArray" holds the listed faces in the list's order (indexes of
    // no face are passed over); empty for an empty list.
    static Dict CopySurfaces(const ZTGLPathExtrude& extrusion, const QList<int>& indexes);
};
