#pragma once

#include "Timeline/RulerUnit.h"

#include <QString>

#include <vector>

// Where a ruler draws its marks: the labelled marks and up to three levels of finer ones for a stretch of
// the client's coordinates, at the scale the client is shown. Arithmetic only, so the spacing rules can be
// checked without a window.
class RulerMarks
{
public:
    struct Mark
    {
        // In client units (frames on a time ruler).
        double location = 0.0;
        // 0 for a labelled mark, 1 to 3 for ever finer ones.
        int level = 0;
        QString label;
    };

    static constexpr int kFinestLevel = 3;

    // `pointsPerClientUnit`: screen points one client unit takes. `originOffset`: the client location that
    // reads 0. Labels stay at least `minLabelSpacing` points apart, finer marks `minMarkSpacing`.
    RulerMarks(const RulerUnit& unit, double pointsPerClientUnit, double originOffset,
               double minLabelSpacing = 40.0, double minMarkSpacing = 4.0);

    // Units between two labels.
    double labelStep() const { return mSteps.front(); }
    // Units between two marks of each level, labelled first.
    const std::vector<double>& steps() const { return mSteps; }

    // The marks from `first` to `last` (client units), in order.
    std::vector<Mark> marksBetween(double first, double last) const;
    // The label of a value in units: "100", "1.5", "-2".
    static QString labelOf(double value);

private:
    double pointsPerStep(double step) const { return step * mPointsPerUnit; }
    int levelOf(long long multipleOfFinest) const;

    const RulerUnit& mUnit;
    double mPointsPerUnit;
    double mOriginOffset;
    std::vector<double> mSteps;
};
