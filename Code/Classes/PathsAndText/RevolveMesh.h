#pragma once

#include <QPointF>

#include <vector>

// A flat profile swept around the vertical axis: the profile normalised into the object's box with its
// smoothed normals and arc length, and the swept quad strips. Plain arrays; the object draws them.
class RevolveMesh
{
public:
    struct ProfilePoint
    {
        double x = 0.0, y = 0.0, nx = 0.0, ny = 0.0, v = 0.0;
    };
    struct Sweep
    {
        float startAngle = 0.0f; // degrees about the vertical axis
        float angle = 0.0f;      // degrees swept
        float verticalStep = 0.0f;
        int slices = 64;         // steps per full turn
        float axisOffset = 0.0f; // distance from the axis in normalised units
        float normalSign = 1.0f;
        unsigned projection = 0;
    };

    static constexpr int kMaxSteps = 128 * 64;
    // The fewest steps a full turn is swept in: one has no area, two lie flat and face both ways. A
    // document may hold fewer slices than the inspector offers; the object keeps them.
    static constexpr int kFewestStepsPerTurn = 3;
    // What one sweep may build, 32 MB of vertex data: a spiral of many turns or a long profile is swept in
    // wider steps, so that a document cannot ask every frame for a mesh of hundreds of megabytes.
    static constexpr size_t kMaxVertices = 1000000;

    // The number of steps of a sweep; none for a sweep shorter than one step or a negative one.
    static int stepCount(int slices, float angle);

    // Normalises the points: x by the largest x, heights by their mean (the half height).
    void setProfile(const std::vector<QPointF>& points);
    const std::vector<ProfilePoint>& profile() const { return mProfile; }
    float minY() const { return mMinY; }
    float maxY() const { return mMaxY; }
    float halfWidth() const { return mHalfWidth; }
    float halfHeight() const { return mHalfHeight; }

    // One strip per profile segment, (steps + 1) * 2 vertices each: point i then point i + 1.
    void sweep(const Sweep& sweep);
    int stripCount() const { return mStripCount; }
    int verticesPerStrip() const { return mVerticesPerStrip; }
    const std::vector<float>& vertices() const { return mVertices; }
    const std::vector<float>& normals() const { return mNormals; }
    const std::vector<float>& texCoords() const { return mTexCoords; }

private:
    std::vector<ProfilePoint> mProfile;
    float mMinY = 0.0f, mMaxY = 0.0f, mHalfWidth = 0.0f, mHalfHeight = 0.0f;
    int mStripCount = 0;
    int mVerticesPerStrip = 0;
    std::vector<float> mVertices, mNormals, mTexCoords;
};
