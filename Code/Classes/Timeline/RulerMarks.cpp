/*
 * Chooses the spacing of a ruler's marks for one scale, then lists the marks of a stretch. The
 * constructor fills mSteps with the label step followed by ever smaller ones; marksBetween walks
 * the multiples of the last step, and levelOf gives each the coarsest level that fits. The unit is
 * held by reference and must outlive the object.
 */
#include "Timeline/RulerMarks.h"

#include <cmath>

namespace {

// No scale is so extreme that a ruler needs more than this many cycle steps to space its labels.
constexpr int kMaxCycleSteps = 64;
// A screen holds far fewer marks than this; beyond it the stretch asked for is not a visible one.
constexpr long long kMaxMarks = 20000;

// The cycle repeats from its start when the steps outrun it.
double cycleFactor(const std::vector<double>& cycle, int step, double fallback)
{
    return cycle.empty() ? fallback : cycle[static_cast<size_t>(step) % cycle.size()];
}

} // namespace

RulerMarks::RulerMarks(const RulerUnit& unit, double pointsPerClientUnit, double originOffset,
                       double minLabelSpacing, double minMarkSpacing)
    : mUnit(unit), mPointsPerUnit(std::abs(unit.pointsPerUnit * pointsPerClientUnit)),
      mOriginOffset(originOffset)
{
    double step = 1.0;
    // The finer marks go on through the step-down cycle where the labels left it.
    int downSteps = 0;
    if (mPointsPerUnit > 0.0 && std::isfinite(mPointsPerUnit)) {
        // With Ticks at 1 point per frame and 40 points between labels, steps 1 and 10 are too
        // tight, so labels go to 100; the finer steps become 50, 10 and 5.
        for (int i = 0; i < kMaxCycleSteps && pointsPerStep(step) < minLabelSpacing; ++i) {
            const double factor = cycleFactor(unit.stepUpCycle, i, 10.0);
            if (factor <= 1.0)
                break;
            step *= factor;
        }
        const bool steppedUp = step > 1.0;
        // Seconds at 2 points per frame take 120 points, so 0.5 (60 points) fits and 0.1 (12
        // points) does not. The finer marks then resume at the 0.2 factor: 0.1, then 0.05.
        for (; !steppedUp && downSteps < kMaxCycleSteps; ++downSteps) {
            const double factor = cycleFactor(unit.stepDownCycle, downSteps, 0.5);
            if (factor <= 0.0 || factor >= 1.0 || pointsPerStep(step * factor) < minLabelSpacing)
                break;
            step *= factor;
        }
    }
    mSteps.push_back(step);
    for (int i = 0; i < kFinestLevel && mPointsPerUnit > 0.0; ++i) {
        const double factor = cycleFactor(unit.stepDownCycle, downSteps + i, 0.5);
        const double finer = mSteps.back() * factor;
        if (factor <= 0.0 || factor >= 1.0 || pointsPerStep(finer) < minMarkSpacing)
            break;
        mSteps.push_back(finer);
    }
}

std::vector<RulerMarks::Mark> RulerMarks::marksBetween(double first, double last) const
{
    std::vector<Mark> marks;
    const double finest = mSteps.back() * mUnit.pointsPerUnit;
    if (!(mPointsPerUnit > 0.0) || !std::isfinite(mPointsPerUnit) || !(finest > 0.0) ||
        !std::isfinite(first) || !std::isfinite(last) || last < first)
        return marks;
    // The small tolerance keeps a mark that lies exactly on either end from being lost to
    // rounding.
    const double from = std::ceil((first - mOriginOffset) / finest - 1e-9);
    const double to = std::floor((last - mOriginOffset) / finest + 1e-9);
    if (to - from > static_cast<double>(kMaxMarks))
        return marks;
    for (auto k = static_cast<long long>(from); k <= static_cast<long long>(to); ++k) {
        Mark mark;
        mark.location = mOriginOffset + static_cast<double>(k) * finest;
        mark.level = levelOf(k);
        if (mark.level == 0)
            mark.label = labelOf(static_cast<double>(k) * mSteps.back());
        marks.push_back(mark);
    }
    return marks;
}

int RulerMarks::levelOf(long long multipleOfFinest) const
{
    const double value = static_cast<double>(multipleOfFinest) * mSteps.back();
    for (size_t level = 0; level + 1 < mSteps.size(); ++level) {
        const double ratio = value / mSteps[level];
        // Products of factors such as 0.2 are inexact, hence a tolerance instead of equality. With
        // steps 100, 50, 10 and 5, the value 10 first divides evenly at level 2.
        if (std::abs(ratio - std::round(ratio)) < 1e-6)
            return static_cast<int>(level);
    }
    return static_cast<int>(mSteps.size()) - 1;
}

QString RulerMarks::labelOf(double value)
{
    if (std::abs(value) < 1e-9)
        return QStringLiteral("0");
    // Twelve digits hide rounding noise, so 3 times 0.1 reads "0.3".
    return QString::number(value, 'g', 12);
}
