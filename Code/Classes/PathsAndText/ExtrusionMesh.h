#pragma once

#include "PathsAndText/ExtrusionProfiles.h"
#include "Platform/Geometry/Tessellator.h"

#include <QString>

#include <cstdint>
#include <vector>

// The geometry of an extruded outline in the unit box, built from normalised cap polygons and wall
// profiles: one set of cap triangles shared by the front (z = +1) and the back (z = -1), and the side
// walls as quads from z = -1 to z = +1. Plain arrays ready for vertex buffers; GLU tessellates the
// caps without an OpenGL context.
class ExtrusionMesh
{
public:
    // Caps: the polygons are filled with the non-zero rule, so an inner outline running the other way
    // is a hole and overlapping outlines running the same way merge. Answers false, with error()
    // set and no cap triangles, when the tessellator fails or the polygons are too complex for it to
    // fill in a moment (CapComplexity).
    bool buildCaps(const std::vector<ExtrusionProfiles::Polygon>& polygons);
    // Walls: normals point away from the area of the largest outline, or towards it when inverted.
    void buildWalls(const std::vector<ExtrusionProfiles::Profile>& profiles, bool invertNormals);
    // The caps of the profiles' face array and the walls of their extrude array; answers as buildCaps.
    bool build(const ExtrusionProfiles& profiles, bool invertNormals);

    // Two floats per distinct cap vertex and per texture coordinate (u, v); three indexes per triangle.
    const std::vector<float>& capVertices() const { return mCapVertices; }
    const std::vector<float>& capTexCoords() const { return mCapTexCoords; }
    const std::vector<uint32_t>& capIndexes() const { return mCapIndexes; }
    // Three floats per wall vertex and normal, two per texture coordinate; four indexes per quad.
    const std::vector<float>& wallVertices() const { return mWallVertices; }
    const std::vector<float>& wallNormals() const { return mWallNormals; }
    const std::vector<float>& wallTexCoords() const { return mWallTexCoords; }
    const std::vector<uint32_t>& wallIndexes() const { return mWallIndexes; }
    // Whether the walls' front faces wind counter-clockwise.
    bool wallFrontFaceCounterClockwise() const { return mWallFrontFaceCounterClockwise; }
    const QString& error() const { return mError; }
    // Whether the last caps were refused as too complex to fill in a moment (the import refuses the drawing).
    bool capsTooComplex() const { return mCapsTooComplex; }

    // Half the shoelace sum; 1 for fewer than three points.
    static double signedArea(const ExtrusionProfiles::Profile& profile);

private:
    // Numbers each distinct corner position once, in the order the triangles first reach it.
    void numberCapCorners(const Tessellator& tessellator);
    // Writes the profile's wall from its first point and its first quad index on, into arrays sized for it;
    // answers where the next profile's quad indexes go. steps is room for the distances between the points,
    // shared by every profile of the walls.
    size_t addWallProfile(const ExtrusionProfiles::Profile& profile, float sign, size_t first,
                          size_t quadIndexes, std::vector<float>& steps);

    std::vector<float> mCapVertices;
    std::vector<float> mCapTexCoords;
    std::vector<uint32_t> mCapIndexes;
    std::vector<float> mWallVertices;
    std::vector<float> mWallNormals;
    std::vector<float> mWallTexCoords;
    std::vector<uint32_t> mWallIndexes;
    bool mWallFrontFaceCounterClockwise = true;
    bool mCapsTooComplex = false;
    QString mError;
};
