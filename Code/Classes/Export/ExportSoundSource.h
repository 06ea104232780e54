#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class ZTGLObject;
class ZTSprites;

// One sound that goes into an exported movie as a stream of its own: the sound of a movie on a sprite's
// object, with the sprite's span and per-frame volumes, or the stage background's movie at its volume for the
// whole animation. Taken before the timeline is stretched, so it holds the animation's own frames.
struct ExportSoundSource
{
    // The sound file of a song object and the seconds into it heard at the sprite's first frame.
    struct SongSound
    {
        QString path;
        double startAt = 0.0;
    };
    // What a song object sounds; nothing for an object that is no song or has no file.
    using SongSoundQuery = std::function<std::optional<SongSound>(const ZTGLObject& song)>;

    // The songs and movies of the sprites under switched-on items that sound somewhere in their span and
    // whose file has sound that can be decoded, in tree order.
    static std::vector<ExportSoundSource> FromSprites(const ZTSprites& sprites,
                                                      const SongSoundQuery& songSound);
    // The background movie's sound at a constant volume (0 .. 255) over the whole movie.
    static ExportSoundSource Background(const QString& path, int channels, double startAt, int volume);
    // The channels of the file's sound, 0 when it has none that can be decoded.
    static int SoundChannels(const QString& path);

    QString path;
    int channels = 0;
    // Seconds into the file shown at the sprite's first frame.
    double startAt = 0.0;
    // The sprite's span in animation frames.
    double start = 0.0;
    double duration = 0.0;
    // The sprite's volume per frame (entry 0 its first frame); empty for a constant volume.
    std::vector<float> volumes;
    int constantVolume = 255;
};
