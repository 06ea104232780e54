#include "Export/ExportSoundSource.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Export/VolumeEnvelope.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Platform/Media/AudioTrackDecoder.h"

namespace {

constexpr int kVolumeAxis = 16;
// The background sounds for the whole movie, however long.
constexpr double kWholeMovie = 1.0e12;

} // namespace

int ExportSoundSource::SoundChannels(const QString& path)
{
    AudioTrackDecoder decoder;
    QString error;
    return decoder.open(path, &error) ? decoder.sourceChannelCount() : 0;
}

std::vector<ExportSoundSource> ExportSoundSource::FromSprites(const ZTSprites& sprites,
                                                              const SongSoundQuery& songSound)
{
    std::vector<ExportSoundSource> sources;
    for (const ZTSprites::SoundTrackedSprite& record : sprites.GetMoviesAndSongsSprites()) {
        std::optional<SongSound> sound;
        if (record.song && songSound)
            sound = songSound(*record.song);
        else if (record.movie)
            sound = SongSound{ObjectServices::current().GetAbsolutePathName(record.movie->texMediaPath()),
                              record.movie->mStartAt()};
        if (!record.sprite || !sound || sound->path.isEmpty())
            continue;
        const float* table = record.sprite->MakeParametersCodeForAxis(kVolumeAxis);
        if (!table)
            continue;
        const int duration = record.sprite->durationFrames();
        const std::vector<float>& volumes = record.sprite->mParametersCode()[kVolumeAxis];
        if (!VolumeEnvelope::isAudible(volumes, duration))
            continue;
        ExportSoundSource source;
        source.path = sound->path;
        source.channels = SoundChannels(source.path);
        if (source.channels <= 0)
            continue;
        source.startAt = sound->startAt;
        source.start = record.sprite->start();
        source.duration = record.sprite->duration();
        if (const std::optional<int> constant = VolumeEnvelope::constantVolume(volumes, duration))
            source.constantVolume = *constant;
        else
            source.volumes = volumes;
        sources.push_back(std::move(source));
    }
    return sources;
}

ExportSoundSource ExportSoundSource::Background(const QString& path, int channels, double startAt, int volume)
{
    ExportSoundSource source;
    source.path = path;
    source.channels = channels;
    source.startAt = startAt;
    source.duration = kWholeMovie;
    source.constantVolume = volume;
    return source;
}
