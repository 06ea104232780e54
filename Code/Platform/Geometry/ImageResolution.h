#pragma once

// 72 dots per inch: the resolution the program's pictures are drawn at, and stored with when a format keeps one.
inline constexpr int kImageDotsPerMeter = 2835;
