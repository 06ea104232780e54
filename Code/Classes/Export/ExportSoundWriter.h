#pragma once

#include <QString>

class MovieFileWriter;
struct ExportSoundSource;

// Writes one sound source into its stream of an exported movie, from the first exported frame to the frame
// the run reached: silence until the source starts, then the source's sound from the matching point of the
// file, going round from its repeat point each time it ends when it repeats, each sample scaled by the volume
// of its moment (a held or ramped volume envelope, or the constant volume, 256 being full).
namespace ExportSoundWriter {
// `firstFrame` and `reachedFrame` in animation frames (the end of the last frame written). False, with the
// reason, when the file cannot be decoded or the stream written.
bool write(MovieFileWriter& writer, int stream, const ExportSoundSource& source, double firstFrame,
           double reachedFrame, QString* error);
} // namespace ExportSoundWriter
