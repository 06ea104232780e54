#pragma once

#include "ObjectKinds/PrimitiveInputs.h"
#include "Objects/FaceMesh.h"

#include <cmath>
#include <vector>

// The geometry of one kind of primitive solid, face by face, in the unit box of its object. Plain
// arithmetic: no OpenGL, so a build can be checked and measured without a context.
class PrimitiveMeshBuilder
{
public:
    static constexpr float kPi = 3.1415927f;
    static constexpr float kHalfPi = 1.5707964f;
    static constexpr float kTwoPi = 6.2831855f;
    static constexpr int kDefaultSlices = 64;
    static constexpr int kMaxSlices = 128;
    // The fewest slices that close a full turn: with one or two it has no area, or lies flat and faces
    // both ways.
    static constexpr int kFewestRoundSlices = 3;

    virtual ~PrimitiveMeshBuilder() = default;

    virtual int faceCount() const = 0;
    // An empty mesh for an index that is not a face of the kind.
    virtual FaceMesh buildFace(int face, const PrimitiveInputs& inputs) const = 0;
    // The same geometry written over `mesh`, whose arrays keep their room. A face of hundreds of thousands
    // of values written to fresh memory costs more in first-touch page faults than in arithmetic, so the
    // kinds with such faces build them in place; the others replace the mesh.
    virtual void buildFaceInto(int face, const PrimitiveInputs& inputs, FaceMesh& mesh) const;
    std::vector<FaceMesh> buildAllFaces(const PrimitiveInputs& inputs) const;

    // A slice count as objects keep it: 0 or less gives the default, above the maximum the maximum.
    static int clampSlices(int slices);
    // The count a kind builds with: as objects keep it, raised to `fewest`, the fewest that make its shape
    // sound. A document may hold fewer than the inspector offers; it keeps them, and they draw sound.
    static int slicesToBuild(int slices, int fewest = kFewestRoundSlices);
    // Folds a start or sweep angle in degrees into (-720, 360]: the fraction plus the whole part modulo
    // 720 (sign of the value), less 360 when above 360.
    static float foldAngle(float degrees);
    static float radians(float degrees) { return degrees / 180.0f * kPi; }

protected:
    // The side of a swept surface as a strip of vertex pairs. Smooth: one pair per angle a_i = a0 + i *
    // step for i = 0 .. slices, each with the normal of its own angle. Flat: per step the pair at a_i and
    // the pair at a_(i+1), both with the normal of the middle angle, so facets share no vertices.
    // emitPair(angle, normalAngle) issues one pair.
    template <typename EmitPair>
    static void sweepPairs(int slices, bool smooth, float a0, float step, EmitPair emitPair)
    {
        if (smooth) {
            for (int i = 0; i <= slices; ++i) {
                const float a = a0 + static_cast<float>(i) * step;
                emitPair(a, a);
            }
            return;
        }
        for (int i = 0; i < slices; ++i) {
            const float a = a0 + static_cast<float>(i) * step;
            const float next = a0 + static_cast<float>(i + 1) * step;
            const float middle = a + step / 2.0f;
            emitPair(a, middle);
            emitPair(next, middle);
        }
    }

    // The angles angleOf(i) for i = 0 .. count with their sines and cosines, each evaluated once: a grid
    // of quads then shares the exact values of its corners instead of computing them four times.
    struct AngleSamples
    {
        std::vector<float> angle, sin, cos;
    };
    template <typename AngleOf> static AngleSamples sampleAngles(int count, AngleOf angleOf)
    {
        AngleSamples samples;
        const auto size = static_cast<size_t>(count) + 1;
        samples.angle.reserve(size);
        samples.sin.reserve(size);
        samples.cos.reserve(size);
        for (int i = 0; i <= count; ++i) {
            const float a = angleOf(i);
            samples.angle.push_back(a);
            samples.sin.push_back(std::sin(a));
            samples.cos.push_back(std::cos(a));
        }
        return samples;
    }

    // A sweep turned the other way covers the same wedge as the one from its end back to its start: built
    // that way its faces look outward, and every point keeps the texture of its own angle.
    struct Wedge
    {
        float start;
        float sweep;
    };
    static Wedge forwardWedge(float startDegrees, float sweepDegrees);
    // The forward wedge of a start and a sweep angle in degrees cut into `slices` steps, in radians (the
    // slices' angles are start + i * step).
    struct WedgeSteps
    {
        float start;
        float step;
    };
    static WedgeSteps wedgeSteps(float startDegrees, float sweepDegrees, int slices);
    // The angle in degrees of the cut at the start of a wedge or at its end.
    static float cutAngle(bool atStart, float startDegrees, float sweepDegrees)
    {
        return atStart ? startDegrees : startDegrees + sweepDegrees;
    }
    // Whether a cut looks as the start cut of a wedge swept forward does: a sweep turned the other way puts
    // the wedge on the other side of each cut.
    static bool looksAsStartCut(bool atStart, float sweepDegrees) { return atStart != (sweepDegrees < 0.0f); }
    // An inner radius in stage units as a share of the outer radius `halfWidth`, kept within 0 .. 1: a wall
    // whose inner side stood outside the outer one, or beyond the axis, would face inward.
    static float innerShareOf(float innerRadius, float halfWidth);
    // Texture u of a side vertex at angle a around the axis by the face's projection.
    static float sideTextureU(float angle, unsigned projection);
    // The unit normal of (p1 - p0) x (p2 - p0); the zero vector for a triangle without area.
    static void triangleNormal(float* out, const float* p0, const float* p1, const float* p2);
};
