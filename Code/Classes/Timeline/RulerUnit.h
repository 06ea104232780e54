#pragma once

#include <QString>

#include <vector>

// A unit a ruler measures in: how many client units (frames on a time ruler, points at zoom 1) one unit
// spans, and how its marks are spaced. Labels are drawn at whole multiples of one unit times products of the
// step-up cycle (when marks would crowd) or the step-down cycle (when there is room); finer marks divide the
// label step by the step-down cycle again. The units are shared by every ruler of the program.
struct RulerUnit
{
    QString name;
    QString abbreviation;
    double pointsPerUnit = 1.0;
    std::vector<double> stepUpCycle;
    std::vector<double> stepDownCycle;

    // The units of the timeline: one tick is one frame, one second is 60 frames.
    static const RulerUnit& Ticks();
    static const RulerUnit& Seconds();
    // One point per unit, for value rulers.
    static const RulerUnit& Points();
    // The unit registered under the name; Points for an unknown name.
    static const RulerUnit& named(const QString& name);
    // Adds or replaces a unit for every ruler.
    static void registerUnit(const RulerUnit& unit);
};
