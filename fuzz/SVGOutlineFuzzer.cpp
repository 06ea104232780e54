// SVG outlines as the path, extrusion and revolution imports read them, with the y flip they all use. The
// path import turns them into a path object's nodes through its dictionaries and rebuilds what is derived
// from them: the tables, a tube around them and a follower's answers. A drawing within the imports'
// flattening budget is then flattened into extrusion profiles. (The revolution import flattens each outline
// whole, which never makes more segments than the budget counts.) The caps' complexity check runs, not the
// tessellator.
#include "FuzzEnvironment.h"
#include "Objects/ZTGLObject.h"
#include "PathsAndText/CapComplexity.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "PathsAndText/OutlineFlatteningBudget.h"
#include "PathsAndText/PathArchive.h"
#include "PathsAndText/PathFollowing.h"
#include "PathsAndText/PathOutlineImport.h"
#include "PathsAndText/PathProfileMesh.h"
#include "PathsAndText/PathTables.h"

namespace {
void importAsPath(const std::vector<SVGPathDict>& outlines, int slices)
{
    const std::vector<PathEntry> imported = PathOutlineImport::pathsFromOutlines(outlines);
    if (imported.empty())
        return;
    std::vector<PathEntry> paths = PathArchive::readPaths(PathArchive::writePaths(imported));
    constexpr int kFrames = 30;
    PathTables tables;
    tables.allocate(float(kFrames));
    float granularity = 1.0f;
    tables.rebuild(paths, {0.0f, 150.0f, -20.0f}, granularity);
    PathProfileMesh::tube(tables, {10.0f}, slices);
    for (int mode = 0; mode <= 2; ++mode)
        if (const std::optional<double> target =
                PathFollowing::targetLength(kFrames + 1, kFrames, -10, mode, tables))
            PathFollowing::fineIndex(*target, tables);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    OVImportFromSVG reader;
    reader.setReverseCoords(true);
    const auto read = reader.parseSVGData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!read)
        return 0;
    const std::vector<SVGPathDict> outlines = ExtrudeOutlines::eliminateDuplicatedPaths(*read);
    const int slices = ZTGLObject::kDefaultSlices;
    importAsPath(outlines, slices);
    if (!OutlineFlatteningBudget::fits(outlines, ExtrusionProfiles::flatnessForSlices(slices)))
        return 0;
    const std::vector<SVGPathDict> pieces = ExtrudeOutlines::eliminateUnclosedPaths(outlines);
    ExtrusionProfiles profiles;
    profiles.makeFaceArray(pieces, slices);
    profiles.makeExtrudeArray(pieces, slices);
    profiles.rescaleAndCenter();
    // What stands between the caps and the tessellator, which is left out: its time is what is bounded.
    CapComplexity::fitsTessellator(profiles.faceArray());
    return 0;
}
