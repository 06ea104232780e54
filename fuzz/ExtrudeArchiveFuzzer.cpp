// The stored forms of an extruded outline, as a document (a property list in either form) carries its
// object dictionary: the outlines are read and flattened at the stored slices as a new object does, and the
// stored cap polygons and wall profiles are read, each set tessellated and walled as the object builds them.
#include "FuzzEnvironment.h"
#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionMesh.h"
#include "PathsAndText/ExtrusionProfiles.h"

#include <algorithm>

namespace {

void build(const ExtrusionProfiles& profiles)
{
    ExtrusionMesh mesh;
    mesh.buildCaps(profiles.faceArray());
    mesh.buildWalls(profiles.extrudeArray(), false);
}

void buildFromOutlines(const std::vector<SVGPathDict>& stored, int slices)
{
    const std::vector<SVGPathDict> outlines =
        ExtrudeOutlines::eliminateUnclosedPaths(ExtrudeOutlines::eliminateDuplicatedPaths(stored));
    if (outlines.empty())
        return;
    ExtrusionProfiles profiles;
    profiles.makeFaceArray(outlines, slices);
    profiles.makeExtrudeArray(outlines, slices);
    profiles.rescaleAndCenter();
    build(profiles);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const std::optional<Value> value = FuzzEnvironment::propertyList(data, size);
    if (!value || !value->isDict())
        return 0;
    const Dict& castDict = value->dict();
    if (const auto outlines = ExtrudeArchive::readOutlines(castDict.value("gPaths")))
        buildFromOutlines(*outlines, std::clamp(castDict.getInt("mSlices", 64), 1, 128));
    ExtrusionProfiles stored;
    stored.setArrays(ExtrudeArchive::readFaceArray(castDict.getArray("mFaceArray")),
                     ExtrudeArchive::readExtrudeArray(castDict.getArray("mExtrudeArray")));
    build(stored);
    return 0;
}
