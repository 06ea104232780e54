// Movie and sound headers: the container is opened and probed as for a movie texture or a sound.
#include "FuzzEnvironment.h"
#include "Platform/Media/MediaContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QString path = FuzzEnvironment::writeScratchFile(QStringLiteral("input.mov"), data, size);
    MediaContainer container;
    QString error;
    if (!container.open(path, &error))
        return 0;
    for (const AVMediaType type : {AVMEDIA_TYPE_VIDEO, AVMEDIA_TYPE_AUDIO})
        container.durationSeconds(container.bestStream(type));
    return 0;
}
