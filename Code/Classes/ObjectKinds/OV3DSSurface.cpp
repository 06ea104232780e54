/*
 * Removes triangles in place: kept ones slide to the front in their order, then the tail is cut.
 */
#include "ObjectKinds/OV3DSSurface.h"

size_t OV3DSSurface::dropTrianglesOutsideVertices()
{
    const size_t vertices = vertexCount();
    size_t kept = 0;
    for (size_t t = 0; t + 2 < polygon.size(); t += 3) {
        if (polygon[t] >= vertices || polygon[t + 1] >= vertices || polygon[t + 2] >= vertices)
            continue;
        polygon[kept] = polygon[t];
        polygon[kept + 1] = polygon[t + 1];
        polygon[kept + 2] = polygon[t + 2];
        kept += 3;
    }
    // Counted before the resize, because triangleCount reads the list being cut.
    const size_t dropped = triangleCount() - kept / 3;
    polygon.resize(kept);
    return dropped;
}
