#pragma once

#include "PathsAndText/PathProfileMesh.h"

#include <vector>

// The profile mesh of a path in static-draw buffer objects (indexes, positions, normals, texture
// coordinates), drawn as quads with the fixed-function client arrays. Every call needs the stage's shared
// context to be current.
class PathProfileBuffers
{
public:
    PathProfileBuffers() = default;
    ~PathProfileBuffers();
    PathProfileBuffers(const PathProfileBuffers&) = delete;
    PathProfileBuffers& operator=(const PathProfileBuffers&) = delete;

    void upload(const PathProfileMesh& mesh);
    // ReleaseVBOBuffers: deletes every buffer.
    void release();
    bool hasIndexes() const { return mIndexes != 0; }
    // Draws `count` indexes from `first`; texture coordinates go to each listed unit.
    void draw(int first, int count, const std::vector<int>& textureUnits) const;

private:
    unsigned mIndexes = 0, mPositions = 0, mNormals = 0, mTexCoords = 0;
};
