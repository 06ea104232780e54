#pragma once

#include "Platform/Geometry/BezierPath.h"

#include <vector>

class QTextDocument;

// The glyph outlines of a text set on one line: each glyph follows the last by its advance, in the font of
// its character (no kerning, no line breaks), one point a unit, y upwards from the baseline. Each contour
// is a path of its own: a move, then lines and curves, ending with a line back to its start.
class GlyphContours
{
public:
    // Characters without a font of their own take the system font at this size.
    static constexpr double kDefaultPointSize = 140.0;
    // Longer texts are set up to here.
    static constexpr int kMaxCharacters = 4096;

    static std::vector<BezierPath> contoursOfLine(const QTextDocument& text);
};
