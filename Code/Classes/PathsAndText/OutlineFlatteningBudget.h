#pragma once

#include "PathsAndText/SVGPathDict.h"

#include <QtGlobal>

#include <vector>

// How many line segments the outlines of one drawing (an SVG file, or the outlines of one extruded object)
// become once their curves are flattened, counted up to a bound. Outlines are flattened to within a fixed
// distance in drawing units, before they are scaled to the object, so a drawing of huge coordinates turns
// every curve into the most segments a curve may get. Each flattened path stays bounded that way, but a file
// of many such outlines would keep an import busy for minutes: a drawing past kMaxSegments is refused.
//
// Each sub-path is counted flattened on its own, as an extrusion flattens its pieces, each with the element
// budget of a whole path: counted as one path, an outline of many sub-paths would spend that budget once and
// then take each remaining curve as one segment, and pass here with a few hundred sub-paths of huge curves
// that the extrusion then flattens in full. A whole outline flattened at once, as the revolution does, never
// makes more segments than its sub-paths counted apart.
class OutlineFlatteningBudget
{
public:
    // Two segments for each of the most elements an SVG file may hold, and twice what one outline may
    // flatten to: far above a drawing of ordinary coordinates, far below what keeps an import busy for
    // minutes.
    static constexpr qint64 kMaxSegments = qint64(1) << 21;

    // Whether the sub-paths of the outlines, their curves flattened to within flatness, make at most limit
    // elements together. The outlines are counted on ParallelWork's threads, and counting stops at the
    // first sub-path past the limit, so it costs at most limit elements plus one flattened path's a thread.
    static bool fits(const std::vector<SVGPathDict>& outlines, double flatness, qint64 limit = kMaxSegments);
};
