// SVG outlines as the path, extrusion and revolution imports read them, with the y flip they all use.
#include "FuzzEnvironment.h"
#include "PathsAndText/OVImportFromSVG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    OVImportFromSVG reader;
    reader.setReverseCoords(true);
    if (const auto outlines =
            reader.parseSVGData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        for (const SVGPathDict& outline : *outlines)
            outline.path.flattened();
    return 0;
}
