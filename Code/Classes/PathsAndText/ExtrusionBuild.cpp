#include "PathsAndText/ExtrusionBuild.h"

#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/OutlineFlatteningBudget.h"
#include "Platform/System/ParallelWork.h"

#include <utility>

ExtrusionBuild ExtrusionBuild::of(const std::vector<SVGPathDict>& sources, int slices, bool invertNormals)
{
    ExtrusionBuild build;
    build.mSources = sources;
    build.mSlices = slices;
    build.mInvertNormals = invertNormals;
    build.mOutlines = ExtrudeOutlines::eliminateDuplicatedPaths(sources);
    if (!build.mOutlines.empty())
        build.mOutlines = ExtrudeOutlines::eliminateUnclosedPaths(build.mOutlines);
    build.build();
    return build;
}

ExtrusionBuild ExtrusionBuild::ofPrepared(const std::vector<SVGPathDict>& outlines, int slices, bool invertNormals)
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
    if (mOutlines.empty())
        return;
    // Outlines from a document are bounded as an import bounds a drawing.
    if (!OutlineFlatteningBudget::fits(mOutlines, ExtrusionProfiles::flatnessForSlices(mSlices))) {
        mOutcome = Outcome::OverBudget;
        return;
    }
    mProfiles.makeFaceArray(mOutlines, mSlices);
    mProfiles.makeExtrudeArray(mOutlines, mSlices);
    mProfiles.rescaleAndCenter();
    mCapsBuilt = mMesh.build(mProfiles, mInvertNormals);
    mOutcome = Outcome::Built;
}

std::vector<ExtrusionBuild> ExtrusionBuild::ofEachStored(const std::vector<SVGPathDict>& outlines, int slices,
                                                         bool invertNormals)
{
    std::vector<ExtrusionBuild> builds(outlines.size());
    ParallelWork::forEachIndex(outlines.size(), [&](size_t i) {
        ValueArray stored = ExtrudeArchive::writeOutlines({outlines[i]});
        std::optional<std::vector<SVGPathDict>> read = ExtrudeArchive::readOutlines(stored);
        builds[i] = read && read->size() == 1 ? of(*read, slices, invertNormals) : of({outlines[i]}, slices, invertNormals);
        builds[i].mStored = std::move(stored);
    });
    return builds;
}

bool ExtrusionBuild::isBuildOf(const std::vector<SVGPathDict>& sources, int slices, bool invertNormals) const
{
    return mSlices == slices && mInvertNormals == invertNormals && mSources == sources;
}

std::optional<QRectF> ExtrusionBuild::extents() const
{
    if (mOutcome != Outcome::Built || mProfiles.faceArray().empty())
        return std::nullopt;
    return QRectF(QPointF(mProfiles.minX(), mProfiles.minY()), QPointF(mProfiles.maxX(), mProfiles.maxY()));
}
