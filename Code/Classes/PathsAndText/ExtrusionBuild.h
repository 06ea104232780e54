#pragma once

#include "PathsAndText/ExtrusionMesh.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/SVGPathDict.h"

#include <QRectF>

#include <optional>
#include <vector>

// What an extrusion builds from its outlines when it is made: the outlines without duplicates and open
// pieces, their flattened profiles and the mesh. A build touches only its own members and its thread's
// tessellator, so the outlines of a whole drawing are built at once on several threads, and each build
// is then handed to its object on the main thread.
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

    static ExtrusionBuild of(const std::vector<SVGPathDict>& sources, int slices, bool invertNormals);
    // One build per outline, in their order, on two threads or as many as the machine runs at once.
    static std::vector<ExtrusionBuild> ofEach(const std::vector<SVGPathDict>& outlines, int slices,
                                              bool invertNormals);

    // Whether this is what an object of these outlines and settings would build.
    bool isBuildOf(const std::vector<SVGPathDict>& sources, int slices, bool invertNormals) const;
    Outcome outcome() const { return mOutcome; }
    // Where the outlines lie in the drawing; nothing when they leave nothing to draw.
    std::optional<QRectF> extents() const;
    // False, with the mesh's error set, when the tessellator could not fill the caps.
    bool capsBuilt() const { return mCapsBuilt; }

    std::vector<SVGPathDict>& outlines() { return mOutlines; }
    ExtrusionProfiles& profiles() { return mProfiles; }
    const ExtrusionProfiles& profiles() const { return mProfiles; }
    ExtrusionMesh& mesh() { return mMesh; }
    const ExtrusionMesh& mesh() const { return mMesh; }

private:
    std::vector<SVGPathDict> mSources;
    int mSlices = 0;
    bool mInvertNormals = false;
    Outcome mOutcome = Outcome::Nothing;
    bool mCapsBuilt = false;
    std::vector<SVGPathDict> mOutlines;
    ExtrusionProfiles mProfiles;
    ExtrusionMesh mMesh;
};
