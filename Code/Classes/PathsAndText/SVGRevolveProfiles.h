#pragma once

#include "PathsAndText/SVGPathDict.h"
#include "Platform/PropertyList/Value.h"

#include <QRectF>

#include <vector>

// The profiles a revolve import sweeps, made from the outlines of an SVG drawing: each outline opened (a
// closing segment is not part of the profile, a move with nothing drawn from it leaves no trace),
// flattened, one point per element, in drawing units.
class SVGRevolveProfiles
{
public:
    static constexpr double kFlatness = 0.5;

    struct Profile
    {
        std::vector<QPointF> points;
        // The stroke, else the fill, else white.
        RGBAColor color;
    };

    // The profiles of the outlines that keep more than one element once opened. `frame` gets the body they
    // sweep: origin (min x, min y), width twice the largest x, height the y extent.
    static std::vector<Profile> fromOutlines(const std::vector<SVGPathDict>& outlines,
                                             QRectF* frame = nullptr);
    // The stored profile of a revolved object: "vertexOfPath" [{"x", "y"}...] and "strokeColorString".
    static Dict profileDict(const Profile& profile);

private:
    static BezierPath openOutline(const BezierPath& path);
};
