#include "PathsAndText/ExtrusionBuild.h"

#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/OutlineFlatteningBudget.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

namespace {

// At least two threads, else one per core the process may run on (not every core of the machine): a thread
// waiting for a core holds up the whole import.
size_t extrusionBuildThreadCount()
{
    const unsigned machine = std::max(2u, std::thread::hardware_concurrency());
    const int usable = QThread::idealThreadCount();
    return std::clamp<size_t>(size_t(std::max(usable, 1)), 2, machine);
}

} // namespace

ExtrusionBuild ExtrusionBuild::of(const std::vector<SVGPathDict>& sources, int slices, bool invertNormals)
{
    ExtrusionBuild build;
    build.mSources = sources;
    build.mSlices = slices;
    build.mInvertNormals = invertNormals;
    build.mOutlines = ExtrudeOutlines::eliminateDuplicatedPaths(sources);
    if (!build.mOutlines.empty())
        build.mOutlines = ExtrudeOutlines::eliminateUnclosedPaths(build.mOutlines);
    if (build.mOutlines.empty())
        return build;
    // Outlines from a document are bounded as an import bounds a drawing.
    if (!OutlineFlatteningBudget::fits(build.mOutlines, ExtrusionProfiles::flatnessForSlices(slices))) {
        build.mOutcome = Outcome::OverBudget;
        return build;
    }
    build.mProfiles.makeFaceArray(build.mOutlines, slices);
    build.mProfiles.makeExtrudeArray(build.mOutlines, slices);
    build.mProfiles.rescaleAndCenter();
    build.mCapsBuilt = build.mMesh.buildCaps(build.mProfiles.faceArray());
    build.mMesh.buildWalls(build.mProfiles.extrudeArray(), invertNormals);
    build.mOutcome = Outcome::Built;
    return build;
}

std::vector<ExtrusionBuild> ExtrusionBuild::ofEach(const std::vector<SVGPathDict>& outlines, int slices,
                                                   bool invertNormals)
{
    std::vector<ExtrusionBuild> builds(outlines.size());
    // Outlines differ a lot in cost, so each thread takes the next one left rather than a fixed share.
    std::atomic<size_t> next{0};
    const auto buildRemaining = [&] {
        for (size_t i = next++; i < outlines.size(); i = next++)
            builds[i] = of({outlines[i]}, slices, invertNormals);
    };
    const size_t threads = std::min(outlines.size(), extrusionBuildThreadCount());
    std::vector<std::future<void>> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.push_back(std::async(std::launch::async, buildRemaining));
    buildRemaining();
    for (std::future<void>& helper : helpers)
        helper.get();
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
