/*
 * Turns coloured outlines into an extruded mesh and records how that ended. One entry point merges
 * and splits its outlines first, another takes them as they are, and both then run the same steps:
 * budget check, flattening to profiles, centring, mesh. The inputs are kept beside the result, so
 * a later request can be compared with them and the build reused.
 */
#include "PathsAndText/ExtrusionBuild.h"

#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/OutlineFlatteningBudget.h"
#include "Platform/System/ParallelWork.h"

#include <algorithm>
#include <utility>

namespace {

bool outlineIsOneSubPath(const SVGPathDict& outline)
{
    // A path with no move at all also passes as one sub-path.
    int moves = 0;
    for (int i = 0; i < outline.path.elementCount(); ++i)
        moves += outline.path.elementAt(i).type == BezierPath::ElementType::MoveTo ? 1 : 0;
    return moves <= 1;
}

} // namespace

ExtrusionBuild ExtrusionBuild::of(std::vector<SVGPathDict> sources, int slices, bool invertNormals)
{
    ExtrusionBuild build;
    build.mSources = std::move(sources);
    build.mSlices = slices;
    build.mInvertNormals = invertNormals;
    // Works on a copy: mSources must stay as it was given, because isBuildOf compares against it.
    build.mOutlines = ExtrudeOutlines::eliminateDuplicatedPaths(build.mSources);
    if (!build.mOutlines.empty())
        build.mOutlines = ExtrudeOutlines::eliminateUnclosedPaths(build.mOutlines);
    build.build();
    return build;
}

ExtrusionBuild ExtrusionBuild::ofPrepared(const std::vector<SVGPathDict>& outlines, int slices,
                                          bool invertNormals)
{
    ExtrusionBuild build;
    build.mSources = outlines;
    build.mSlices = slices;
    build.mInvertNormals = invertNormals;
    build.mOutlines = outlines;
    build.build();
    return build;
}

void ExtrusionBuild::build()
{
    // Returns before any outcome is set, so an empty build keeps its initial one and has no
    // extents.
    if (mOutlines.empty())
        return;
    // Outlines from a document are bounded as an import bounds a drawing. An outline of one sub-path
    // flattens to its cap polygon as the budget counts it, so such outlines are counted as they flatten;
    // the budget counts the sub-paths of others apart, each with a flattened path's element budget.
    if (!std::all_of(mOutlines.begin(), mOutlines.end(), outlineIsOneSubPath) &&
        !OutlineFlatteningBudget::fits(mOutlines, ExtrusionProfiles::flatnessForSlices(mSlices))) {
        mOutcome = Outcome::OverBudget;
        return;
    }
    if (!mProfiles.makeArrays(mOutlines, mSlices, OutlineFlatteningBudget::kMaxSegments)) {
        // Drops whatever was flattened before the limit was met, so an over-budget build holds no
        // partial profiles.
        mProfiles = ExtrusionProfiles();
        mOutcome = Outcome::OverBudget;
        return;
    }
    // Must come before the mesh, which takes its coordinates from the profiles.
    mProfiles.rescaleAndCenter();
    // The outcome is Built whatever this answers; mCapsBuilt has to be asked separately.
    mCapsBuilt = mMesh.build(mProfiles, mInvertNormals);
    mOutcome = Outcome::Built;
}

std::vector<ExtrusionBuild> ExtrusionBuild::ofEachStored(const std::vector<SVGPathDict>& outlines, int slices,
                                                         bool invertNormals)
{
    std::vector<ExtrusionBuild> builds(outlines.size());
    // The vector has its full size beforehand and each task writes only its own element, so the
    // tasks need no lock.
    ParallelWork::forEachIndex(outlines.size(), [&](size_t i) {
        ValueArray stored = ExtrudeArchive::writeOutlines({outlines[i]});
        std::optional<std::vector<SVGPathDict>> read = ExtrudeArchive::readOutlines(stored);
        // Building from the outline as read back makes the sources agree with mStored, rounding
        // included. If it does not come back as exactly one outline, the original is used.
        builds[i] = of(read && read->size() == 1 ? std::move(*read) : std::vector<SVGPathDict>{outlines[i]},
                       slices, invertNormals);
        // Set last, since the assignment above replaces the whole element.
        builds[i].mStored = std::move(stored);
    });
    return builds;
}

bool ExtrusionBuild::isBuildOf(const std::vector<SVGPathDict>& sources, int slices, bool invertNormals) const
{
    // The outlines are compared last, after the two cheap tests.
    return mSlices == slices && mInvertNormals == invertNormals && mSources == sources;
}

std::optional<QRectF> ExtrusionBuild::extents() const
{
    if (mOutcome != Outcome::Built || mProfiles.faceArray().empty())
        return std::nullopt;
    return QRectF(QPointF(mProfiles.minX(), mProfiles.minY()), QPointF(mProfiles.maxX(), mProfiles.maxY()));
}
