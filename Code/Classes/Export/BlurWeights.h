#pragma once

#include <vector>

// The weights of the motion-blur sub-frames of one output frame: a Gaussian centred on the middle of the
// sub-frames with a standard deviation of a quarter of their span, normalised to add up to 1.
namespace BlurWeights {
// Empty below 2 sub-frames (a frame is then taken as it is).
std::vector<double> CreateBlurWeight(int subFrames);
} // namespace BlurWeights
