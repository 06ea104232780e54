/*
 * Samples a bell curve at the sub-frame positions, then divides by the total.
 */
#include "Export/BlurWeights.h"

#include <cmath>

std::vector<double> BlurWeights::CreateBlurWeight(int subFrames)
{
    // One sub-frame would make the deviation 0 and z below 0 / 0.
    if (subFrames < 2)
        return {};
    const double n = subFrames;
    const double centre = (n - 1.0) / 2.0;
    // With 5 sub-frames the centre is 2 and the deviation 1, so the outermost lie two deviations
    // out.
    const double deviation = (n - 1.0) / 4.0;
    std::vector<double> weights(static_cast<size_t>(subFrames));
    double sum = 0.0;
    for (int i = 0; i < subFrames; ++i) {
        const double z = (i - centre) / deviation;
        weights[static_cast<size_t>(i)] = std::exp(-0.5 * z * z);
        sum += weights[static_cast<size_t>(i)];
    }
    for (double& weight : weights)
        weight /= sum;
    return weights;
}
