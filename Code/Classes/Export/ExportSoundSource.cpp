/*
 * Lists the sounds an export has to mix, one source for each enabled audio stream that a decoder
 * can open. FromSprites finds a file for a movie or song sprite, drops the sprite if it has no
 * usable volume or cannot be heard, and then adds its tracks. Background does the same for a
 * single file at one fixed volume. Both rely on SoundTracks, so a file without readable sound
 * simply adds nothing.
 */
#include "Export/ExportSoundSource.h"

#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Export/VolumeEnvelope.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Platform/Media/AudioTrackDecoder.h"
#include "Platform/Media/MediaContainer.h"

namespace {

// Index of the volume among a sprite's axes, used both to request the table and to read it.
constexpr int kVolumeAxis = 16;
// The background sounds for the whole movie, however long.
constexpr double kWholeMovie = 1.0e12;

} // namespace

std::vector<ExportSoundSource::Track> ExportSoundSource::SoundTracks(const QString& path)
{
    std::vector<Track> tracks;
    MediaContainer container;
    QString error;
    // A file that cannot be opened gives an empty list, and the error text goes no further.
    if (!container.open(path, &error))
        return tracks;
    for (const int stream : container.enabledStreams(AVMEDIA_TYPE_AUDIO)) {
        AudioTrackDecoder decoder;
        // A stream the decoder refuses is left out while the others are kept.
        if (decoder.open(path, &error, stream))
            tracks.push_back({stream, decoder.sourceChannelCount()});
    }
    return tracks;
}

std::vector<ExportSoundSource> ExportSoundSource::FromSprites(const ZTSprites& sprites,
                                                              const SongSoundQuery& songSound)
{
    std::vector<ExportSoundSource> sources;
    for (const ZTSprites::SoundTrackedSprite& record : sprites.GetMoviesAndSongsSprites()) {
        std::optional<SongSound> sound;
        // A song can be looked up only when a query was passed in, and the query may answer
        // nothing; the sprite is then skipped below.
        if (record.song && songSound)
            sound = songSound(*record.song);
        else if (record.movie)
            sound = SongSound{ObjectServices::current().GetAbsolutePathName(record.movie->texMediaPath()),
                              record.movie->mStartAt()};
        if (!record.sprite || !sound || sound->path.isEmpty())
            continue;
        const float* table = record.sprite->MakeParametersCodeForAxis(kVolumeAxis);
        // Asked before the table is read below; a null answer drops the sprite.
        if (!table)
            continue;
        const int duration = record.sprite->durationFrames();
        const SpriteValueTable& volumeTable = record.sprite->mParametersCode()[kVolumeAxis];
        // A copy of the values, so the finished source does not depend on the sprite's table.
        const std::vector<float> volumes(volumeTable.begin(), volumeTable.end());
        // Silent sprites are dropped here, before SoundTracks has to open their file.
        if (!VolumeEnvelope::isAudible(volumes, duration))
            continue;
        ExportSoundSource source;
        source.path = sound->path;
        source.startAt = sound->startAt;
        // Only a repeating sound gets a repeatFrom, equal to its starting point; otherwise the
        // field keeps its default.
        if (sound->repeats)
            source.repeatFrom = sound->startAt;
        source.start = record.sprite->start();
        source.duration = record.sprite->duration();
        // The full table is stored only when the volume changes; a steady one is kept as a single
        // number.
        if (const std::optional<int> constant = VolumeEnvelope::constantVolume(volumes, duration))
            source.constantVolume = *constant;
        else
            source.volumes = volumes;
        // One source serves all tracks of the file: only stream and channels change between turns,
        // so it is copied into the list and not moved.
        for (const Track& track : SoundTracks(source.path)) {
            source.stream = track.stream;
            source.channels = track.channels;
            sources.push_back(source);
        }
    }
    return sources;
}

std::vector<ExportSoundSource> ExportSoundSource::Background(const QString& path, double startAt, int volume)
{
    std::vector<ExportSoundSource> sources;
    for (const Track& track : SoundTracks(path)) {
        ExportSoundSource source;
        source.path = path;
        source.stream = track.stream;
        source.channels = track.channels;
        source.startAt = startAt;
        source.duration = kWholeMovie;
        source.constantVolume = volume;
        // Built afresh on each turn, so it can be moved into the list.
        sources.push_back(std::move(source));
    }
    return sources;
}
