#pragma once

// Bounds on what a movie file's headers may claim. Anything outside is refused before a buffer is sized from
// it, so that a damaged or hostile header can neither overflow a size computation nor allocate without bound.
namespace MediaLimits {
// Largest picture side accepted: a power-of-two texture of 8192 x 8192 at 4 bytes a pixel is 256 MiB.
constexpr int kMaxFrameSide = 8192;
// Longest duration believed, in seconds (one day); longer claims are treated as unknown.
constexpr double kMaxDurationSeconds = 86400.0;
// Below the lowest rate any sound is recorded at, a resampled frame would grow by the ratio of the rates
// (a packet of a thousand samples at 1 Hz becomes tens of millions at the output's rate).
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 768000;
constexpr int kMaxChannels = 64;
// Streams of one file looked at when its tracks are listed (each sound track becomes a stream of an export).
constexpr int kMaxStreams = 64;
// Largest single block FFmpeg may allocate: a picture of the largest side with room to spare. Some demuxers
// size a buffer from a chunk length the file declares (a WAV's INFO list can ask for gigabytes in a few
// bytes), and clearing such a block takes seconds each time.
constexpr unsigned long kMaxFFmpegAllocationBytes = 320ul << 20;
// Packets of a stream fed to its decoder, after opening or a seek, without a frame coming out before the
// stream is taken as undecodable: a file whose packets are all garbage would otherwise be read to its end
// for every frame asked of it. Far more than any decoder's delay (frame threads and reordering together stay
// under a hundred) and than the lead-in of a stream cut between key frames.
constexpr int kMaxPacketsBeforeFirstFrame = 1000;
} // namespace MediaLimits
