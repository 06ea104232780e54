#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ZTGLObject;
class ZTSprites;

// One sound that goes into an exported movie as a stream of its own: one sound track of a song or of a movie
// on a sprite's object, with the sprite's span and per-frame volumes, or of the stage background's movie at
// its volume for the whole animation. A file with several enabled sound tracks gives a source for each. Taken
// before the timeline is stretched, so it holds the animation's own frames.
struct ExportSoundSource
{
    // The sound file of a song object and the seconds into it heard at the sprite's first frame.
    struct SongSound
    {
        QString path;
        double startAt = 0.0;
        // The song starts again from `startAt` each time it ends.
        bool repeats = false;
    };
    // What a song object sounds; nothing for an object that is no song or has no file.
    using SongSoundQuery = std::function<std::optional<SongSound>(const ZTGLObject& song)>;

    // A sound track of a file: its stream and its channels.
    struct Track
    {
        int stream;
        int channels;
    };

    // The sound tracks of the songs and movies of the sprites under switched-on items that sound somewhere in
    // their span, in tree order.
    static std::vector<ExportSoundSource> FromSprites(const ZTSprites& sprites,
                                                      const SongSoundQuery& songSound);
    // The sound tracks of the background movie at a constant volume (0 .. 255) over the whole movie.
    static std::vector<ExportSoundSource> Background(const QString& path, double startAt, int volume);
    // The file's enabled sound tracks that can be decoded, in file order; none for a file without sound.
    static std::vector<Track> SoundTracks(const QString& path);

    QString path;
    // The file's stream of this sound track.
    int stream = -1;
    int channels = 0;
    // Seconds into the file shown at the sprite's first frame.
    double startAt = 0.0;
    // Where in the file the sound goes on each time it ends; none for a sound heard once.
    std::optional<double> repeatFrom;
    // The sprite's span in animation frames.
    double start = 0.0;
    double duration = 0.0;
    // The sprite's volume per frame (entry 0 its first frame); empty for a constant volume.
    std::vector<float> volumes;
    int constantVolume = 255;
};
