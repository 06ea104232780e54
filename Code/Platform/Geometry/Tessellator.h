#pragma once

#include <QPointF>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

struct GLUtesselator;

// The GLU polygon tessellator behind a small interface: contours in, separate triangles out.
// It needs no OpenGL context. Points where edges cross are made by the tessellator and kept here,
// so every delivered position stays valid until the next tessellate() or clear().
class Tessellator
{
public:
    using Position = std::array<double, 3>;

    enum class WindingRule
    {
        Odd,
        NonZero,
        Positive,
        Negative,
        AbsGeqTwo
    };

    Tessellator();
    ~Tessellator();
    Tessellator(const Tessellator&) = delete;
    Tessellator& operator=(const Tessellator&) = delete;

    void setWindingRule(WindingRule rule) { mWindingRule = rule; }
    WindingRule windingRule() const { return mWindingRule; }
    // The polygon's normal; (0, 0, 0), the default, lets the tessellator work it out.
    void setNormal(const Position& normal) { mNormal = normal; }

    // A contour is a closed loop: its last point joins its first. Contours with fewer than three
    // points are kept, but cannot add area.
    void addContour(std::span<const Position> points);
    void addContour(std::span<const QPointF> points); // in the plane z = 0

    // Tessellates the contours added since the last clear(). Answers false, with an empty triangle
    // list and errorString() set, when the tessellator reports an error or a point is not finite.
    bool tessellate();

    // Three positions per triangle, in the order the tessellator delivered them.
    const std::vector<Position>& triangles() const { return mTriangles; }
    // For each position of triangles(), where it came from: the place of the contour point among all the
    // points added, or for a point the tessellator made where edges cross, the number of points added plus
    // its place among those it made. Corners of one source share a position, so a caller numbering
    // distinct positions looks each source up once.
    const std::vector<uint32_t>& triangleSources() const { return mSources; }
    // One more than the largest source there can be.
    size_t sourceCount() const { return mPoints.size() + mCombined.size(); }
    int triangleCount() const { return static_cast<int>(mTriangles.size() / 3); }
    QString errorString() const { return mError; }

    // Forgets the contours, the triangles and the error; the buffers keep their room for the next contours.
    void clear();
    // The bytes the buffers hold room for, kept across clear().
    size_t heldBytes() const;

private:
    static void beginCallback(unsigned type, void* self);
    static void edgeFlagCallback(unsigned char flag, void* self);
    static void vertexCallback(void* vertex, void* self);
    static void combineCallback(double coords[3], void* vertexData[4], float weight[4], void** outData,
                                void* self);
    static void errorCallback(unsigned error, void* self);

    GLUtesselator* mTess = nullptr;
    WindingRule mWindingRule = WindingRule::Odd;
    Position mNormal{0.0, 0.0, 0.0};
    // The contours' points one after another, and where each contour ends: one buffer for them all, kept
    // from one tessellation to the next, instead of one allocation per contour.
    std::vector<Position> mPoints;
    std::vector<size_t> mContourEnds;
    struct CombinedPoint
    {
        Position position;
        uint32_t source;
    };
    // Deque: positions handed to GLU must not move while it works.
    std::deque<CombinedPoint> mCombined;
    std::vector<Position> mTriangles;
    std::vector<uint32_t> mSources;
    QString mError;
};
