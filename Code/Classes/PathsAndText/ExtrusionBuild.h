#pragma once

#include "PathsAndText/ExtrusionMesh.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/SVGPathDict.h"
#include "Platform/PropertyList/Value.h"

#include <QRectF>

#include <optional>
#include <vector>

// What an extrusion builds from its outlines: the outlines without duplicates and open pieces, their
// flattened profiles and the mesh. A build touches only its own members and its thread's tessellator, so the
// outlines of a whole drawing are built at once on several threads, and each build is then handed to its
// object on the main thread.
class ExtrusionBuild
{
public:
    enum class Outcome
    {
        // Nothing is left once duplicated and open outlines are dropped.
        Nothing,
        // The outlines would flatten to more segments than an object may make; no profiles nor mesh.
        OverBudget,
        Built
    };

    // What an object made of these outlines builds.
    static ExtrusionBuild of(std::vector<SVGPathDict> sources, int slices, bool invertNormals);
    // What an object builds again from the outlines it keeps, already rid of duplicates and open pieces
    // when it was made (its slices changed).
    static ExtrusionBuild ofPrepared(const std::vector<SVGPathDict>& outlines, int slices,
                                     bool invertNormals);
    // One build per outline of a drawing, in their order, made at once on ParallelWork's threads. Each is
    // the build of its outline as the new object of it stores it (storedOutlines()) and reads it back, so
    // the object takes the build: colours written as text do not read back the same.
    static std::vector<ExtrusionBuild> ofEachStored(const std::vector<SVGPathDict>& outlines, int slices,
                                                    bool invertNormals);

    // Whether this is what an object of these outlines and settings would build.
    bool isBuildOf(const std::vector<SVGPathDict>& sources, int slices, bool invertNormals) const;
    Outcome outcome() const { return mOutcome; }
    // Where the outlines lie in the drawing; nothing when they leave nothing to draw.
    std::optional<QRectF> extents() const;
    // False, with the mesh's error set, when the tessellator could not fill the caps.
    bool capsBuilt() const { return mCapsBuilt; }
    // Past a bound that keeps a build from taking minutes: too many segments once flattened, or caps too
    // complex to fill. An import refuses such a drawing, an object keeps what it had.
    bool tooComplex() const { return mOutcome == Outcome::OverBudget || mMesh.capsTooComplex(); }
    // The outline as its new object stores it ("gPaths"), for builds of ofEachStored; empty for others.
    ValueArray& storedOutlines() { return mStored; }

    std::vector<SVGPathDict>& outlines() { return mOutlines; }
    ExtrusionProfiles& profiles() { return mProfiles; }
    const ExtrusionProfiles& profiles() const { return mProfiles; }
    ExtrusionMesh& mesh() { return mMesh; }
    const ExtrusionMesh& mesh() const { return mMesh; }

private:
    // Flattens the prepared outlines and builds the mesh, unless they are over the flattening budget.
    void build();

    ValueArray mStored;
    std::vector<SVGPathDict> mSources;
    int mSlices = 0;
    bool mInvertNormals = false;
    Outcome mOutcome = Outcome::Nothing;
    bool mCapsBuilt = false;
    std::vector<SVGPathDict> mOutlines;
    ExtrusionProfiles mProfiles;
    ExtrusionMesh mMesh;
};
