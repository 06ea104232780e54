#pragma once

#include "Platform/PropertyList/Value.h"

#include <array>
#include <optional>
#include <vector>

// The reference grid of a stage view: grey lines in the planes of the view camera, every fifth line lighter,
// and the coloured axes with their arrow cones. The geometry is computed here from the preference
// "gridDict"; ZTGLView compiles one display list per view camera from it.
class StageGrid
{
public:
    enum Axis
    {
        kX = 0,
        kY = 1,
        kZ = 2
    };
    // The kinds of list, by view camera: 0-1 front/back, 2-3 left/right, 4-5 top/bottom, 6-8 3D.
    enum Kind
    {
        kFrontBack,
        kLeftRight,
        kTopBottom,
        k3D
    };

    // Steps and sizes from the preferences are clamped so that the grid stays drawable.
    static constexpr int kMaxSteps = 1000;
    static constexpr int kMaxSize = 100000;
    static constexpr float kAxisOverhang = 25.0f;
    static constexpr float kConeDiameter = 50.0f;
    static constexpr float kConeHeight = 100.0f;
    static constexpr int kConeSlices = 16;
    static constexpr float kLineGrey = 0.4f;
    static constexpr float kFifthLineGrey = 0.7f;

    struct AxisSettings
    {
        bool on = false;
        int steps = 25;
        int size = 50;
        bool positive = true;
        bool negative = true;

        float extent() const { return float(steps * size); }
        float start() const { return negative ? -extent() : 0.0f; }
        float end() const { return positive ? extent() : 0.0f; }
        int lineCount() const;
    };

    struct Settings
    {
        std::array<AxisSettings, 3> axes;
        // The settings of "gridDict"; none when the preferences hold no such dictionary.
        static std::optional<Settings> fromDict(const Dict* gridDict);
    };

    using Point = std::array<float, 3>;
    using Color = std::array<float, 4>;

    struct Line
    {
        Point from;
        Point to;
        Color color;
    };

    struct Cone
    {
        Axis axis;
        Point base;
        Color color;
    };

    struct Geometry
    {
        std::vector<Line> lines;
        std::vector<Line> axisLines;
        std::vector<Cone> cones;
        // The 3D list switches lighting back on at its end; the plane lists leave it off.
        bool lightingOnAtEnd = false;
    };

    static Kind kindOfList(int listIndex);
    static Geometry build(Kind kind, const Settings& settings);

    // Compiles the nine lists (list index = view camera) into consecutive list names from `firstList` in the
    // current context.
    static void compileLists(unsigned firstList, const Settings& settings);
    // One arrow cone along +z without a base.
    static void DrawAxisArrowConeAltezzaSlices(float diameter, float height, int slices);

private:
    static void compile(const Geometry& geometry);
};
