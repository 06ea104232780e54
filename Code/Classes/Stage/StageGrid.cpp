/*
 * Turns the grid settings into plain lists of lines and cones, then records those as OpenGL
 * display lists. Settings::fromDict reads and clamps the three axes, build picks the planes and
 * axes for a kind of view without touching OpenGL, and compileLists wraps each result between
 * glNewList and glEndList. The order of the lines matters while building, because one running
 * colour passes from line to line and from plane to plane.
 */
#include "Stage/StageGrid.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

using Color = StageGrid::Color;
using Point = StageGrid::Point;

constexpr Color kWhite{1, 1, 1, 1};
constexpr std::array<Color, 3> kAxisColors{{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}};
const char* const kAxisNames[3] = {"X", "Y", "Z"};

Color grey(float level)
{
    return {level, level, level, 1.0f};
}

// The struct's own defaults serve as fallbacks. The two upper limits keep steps * size at
// 100,000,000 or less, which fits the int product in extent().
StageGrid::AxisSettings readAxis(const Dict& grid, const char* name)
{
    const QString prefix = QStringLiteral("grid") + QLatin1String(name);
    StageGrid::AxisSettings axis;
    axis.on = grid.getBool(prefix + "On", axis.on);
    axis.steps = std::clamp(grid.getInt(prefix + "Steps", axis.steps), 0, StageGrid::kMaxSteps);
    axis.size = std::clamp(grid.getInt(prefix + "Size", axis.size), 0, StageGrid::kMaxSize);
    axis.positive = grid.getBool(prefix + "Positive", axis.positive);
    axis.negative = grid.getBool(prefix + "Negative", axis.negative);
    return axis;
}

// The lines of one plane spanned by axes a and b, drawn as two families, with the colour that OpenGL would
// hold carried from line to line (the colour state of the compiled list).
class PlaneLines
{
public:
    PlaneLines(StageGrid::Geometry& geometry, Color& color, bool whiteZeroLines)
        : mGeometry(geometry), mColor(color), mWhiteZeroLines(whiteZeroLines)
    {
    }

    void add(const StageGrid::Settings& settings, StageGrid::Axis a, StageGrid::Axis b)
    {
        addFamily(settings.axes[a], a, settings.axes[b], b);
        addFamily(settings.axes[b], b, settings.axes[a], a);
    }

private:
    // Lines parallel to `along`, one for each value over `over`.
    void addFamily(const StageGrid::AxisSettings& along, StageGrid::Axis alongAxis,
                   const StageGrid::AxisSettings& over, StageGrid::Axis overAxis)
    {
        const int count = over.lineCount();
        for (int k = 0; k < count; ++k) {
            const float value = over.start() + float(k) * float(over.size);
            const bool fifth = k % 5 == 0;
            if (fifth)
                mColor = grey(StageGrid::kFifthLineGrey);
            // Tested after the fifth-line grey so that white wins on a zero line.
            if (mWhiteZeroLines && value == 0.0f)
                mColor = kWhite;
            Point from{0, 0, 0};
            Point to{0, 0, 0};
            // Both ends share the value on the axis being stepped over, and the third axis stays
            // 0, so the plane passes through the origin.
            from[overAxis] = to[overAxis] = value;
            from[alongAxis] = along.start();
            // The positive half of the axis itself is left to the coloured axis line.
            to[alongAxis] = value == 0.0f ? 0.0f : along.end();
            mGeometry.lines.push_back({from, to, mColor});
            if (fifth)
                mColor = grey(StageGrid::kLineGrey);
        }
    }

    StageGrid::Geometry& mGeometry;
    Color& mColor;
    bool mWhiteZeroLines;
};

// Each axis line runs from the origin to 25 units past the end of the grid, 1275 with the
// defaults, and its cone stands on that tip. An axis without a positive side ends at 0, so its tip
// lies at 25.
void addAxes(StageGrid::Geometry& geometry, const StageGrid::Settings& settings,
             std::initializer_list<StageGrid::Axis> lineAxes,
             std::initializer_list<StageGrid::Axis> coneOrder)
{
    for (StageGrid::Axis axis : lineAxes) {
        Point tip{0, 0, 0};
        tip[axis] = settings.axes[axis].end() + StageGrid::kAxisOverhang;
        geometry.axisLines.push_back({Point{0, 0, 0}, tip, kAxisColors[axis]});
    }
    for (StageGrid::Axis axis : coneOrder) {
        Point base{0, 0, 0};
        base[axis] = settings.axes[axis].end() + StageGrid::kAxisOverhang;
        geometry.cones.push_back({axis, base, kAxisColors[axis]});
    }
}

void vertex(const Point& p)
{
    glVertex3f(p[0], p[1], p[2]);
}

void color(const Color& c)
{
    glColor4f(c[0], c[1], c[2], c[3]);
}

void drawLines(const std::vector<StageGrid::Line>& lines)
{
    glBegin(GL_LINES);
    for (const StageGrid::Line& line : lines) {
        color(line.color);
        vertex(line.from);
        vertex(line.to);
    }
    glEnd();
}

void drawCone(const StageGrid::Cone& cone)
{
    glPushMatrix();
    glTranslatef(cone.base[0], cone.base[1], cone.base[2]);
    // The cone is modelled along +z: a quarter turn about y brings it to +x, and a negative one
    // about x brings it to +y. Z needs no turn.
    if (cone.axis == StageGrid::kX)
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
    else if (cone.axis == StageGrid::kY)
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    color(cone.color);
    StageGrid::DrawAxisArrowConeAltezzaSlices(StageGrid::kConeDiameter, StageGrid::kConeHeight,
                                              StageGrid::kConeSlices);
    glPopMatrix();
}

} // namespace

int StageGrid::AxisSettings::lineCount() const
{
    // Zero is counted once: 25 steps give 51 lines with both sides and 26 with one. With neither
    // side a single line at zero remains.
    if (positive && negative)
        return 2 * steps + 1;
    if (positive || negative)
        return steps + 1;
    return 1;
}

std::optional<StageGrid::Settings> StageGrid::Settings::fromDict(const Dict* gridDict)
{
    if (!gridDict)
        return std::nullopt;
    Settings settings;
    for (int axis = 0; axis < 3; ++axis)
        settings.axes[axis] = readAxis(*gridDict, kAxisNames[axis]);
    return settings;
}

StageGrid::Kind StageGrid::kindOfList(int listIndex)
{
    if (listIndex <= 1)
        return kFrontBack;
    if (listIndex <= 3)
        return kLeftRight;
    if (listIndex <= 5)
        return kTopBottom;
    return k3D;
}

StageGrid::Geometry StageGrid::build(Kind kind, const Settings& settings)
{
    Geometry geometry;
    Color current = grey(kind == kFrontBack || kind == kLeftRight ? 0.5f : kLineGrey);
    switch (kind) {
    case kFrontBack:
        PlaneLines(geometry, current, false).add(settings, kX, kY);
        addAxes(geometry, settings, {kX, kY}, {kX, kY});
        break;
    case kLeftRight:
        PlaneLines(geometry, current, false).add(settings, kY, kZ);
        addAxes(geometry, settings, {kY, kZ}, {kZ, kY});
        break;
    case kTopBottom:
        PlaneLines(geometry, current, true).add(settings, kX, kZ);
        addAxes(geometry, settings, {kX, kZ}, {kZ, kX});
        break;
    case k3D: {
        // One PlaneLines serves all three planes, so the running colour carries over. Each flag
        // here switches a plane: X gives XZ, Y gives XY and Z gives YZ. The axis lines and cones
        // are added whatever the flags say.
        PlaneLines planes(geometry, current, false);
        if (settings.axes[kX].on)
            planes.add(settings, kX, kZ);
        if (settings.axes[kY].on)
            planes.add(settings, kX, kY);
        if (settings.axes[kZ].on)
            planes.add(settings, kY, kZ);
        addAxes(geometry, settings, {kX, kY, kZ}, {kZ, kX, kY});
        geometry.lightingOnAtEnd = true;
        break;
    }
    }
    return geometry;
}

void StageGrid::compileLists(unsigned firstList, const Settings& settings)
{
    for (int index = 0; index < 9; ++index) {
        glNewList(firstList + unsigned(index), GL_COMPILE);
        compile(build(kindOfList(index), settings));
        glEndList();
    }
}

void StageGrid::compile(const Geometry& geometry)
{
    // Textures are unbound and lighting is off so that the plain glColor values show. glPopMatrix
    // brings back the matrix alone; the other state set here stays in force after the list has
    // run.
    glPushMatrix();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glLineWidth(1.0f);
    drawLines(geometry.lines);
    drawLines(geometry.axisLines);
    // The cones have no base, so culling is off to keep the inside visible from behind.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_CULL_FACE);
    for (const Cone& cone : geometry.cones)
        drawCone(cone);
    glPopMatrix();
    if (geometry.lightingOnAtEnd)
        glEnable(GL_LIGHTING);
}

void StageGrid::DrawAxisArrowConeAltezzaSlices(float diameter, float height, int slices)
{
    if (slices < 1)
        return;
    const float radius = diameter / 2.0f;
    const float step = 2.0f * float(M_PI) / float(slices);
    const float slope = std::sin(std::atan2(radius, height));
    glBegin(GL_QUAD_STRIP);
    // The loop runs to slices inclusive, repeating the first edge to close the strip: 16 slices
    // give 17 pairs of vertices. Each pair joins the tip to a point on the rim.
    for (int k = 0; k <= slices; ++k) {
        const float angle = float(k) * step;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        glNormal3f(slope * c, slope * s, slope);
        glVertex3f(0.0f, 0.0f, height);
        glVertex3f(radius * c, radius * s, 0.0f);
    }
    glEnd();
}
