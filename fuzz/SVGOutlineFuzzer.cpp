// SVG outlines as the path, extrusion and revolution imports read them, with the y flip they all use; a
// drawing within the imports' flattening budget is then flattened into extrusion profiles. (The revolution
// import flattens each outline whole, which never makes more segments than the budget counts.) The caps'
// complexity check runs, not the tessellator.
#include "FuzzEnvironment.h"
#include "Objects/ZTGLObject.h"
#include "PathsAndText/CapComplexity.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "PathsAndText/OutlineFlatteningBudget.h"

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
