/*
 * Converts strings, rectangles, codec codes and drag data into values for the caller, and times
 * clicks. The conversions are static and keep no state. Only the double-click test does, through
 * the clock given at construction and the time of the last click that answered false.
 */
#include "Stage/SmallServices.h"

#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <QMimeData>
#include <QUrl>

#include <chrono>

namespace {

constexpr int64_t kDoubleClickMilliseconds = 300;

int64_t steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SmallServices::SmallServices(Clock clock) : mClock(clock ? std::move(clock) : Clock(steadyMilliseconds)) {}

RGBAColor SmallServices::GetColorFromString(const QString& colorString)
{
    return GetColorFromRect(GeometryStrings::rectFromString(colorString));
}

RGBAColor SmallServices::GetColorFromRect(const QRectF& rect)
{
    return RGBAColor{static_cast<float>(rect.x()), static_cast<float>(rect.y()),
                     static_cast<float>(rect.width()), static_cast<float>(rect.height())};
}

QString SmallServices::CodecTypeToString(uint32_t code)
{
    QString text;
    // Highest byte first, so the text reads in the order the code is written: 0x61766331 gives
    // "avc1".
    for (int shift = 24; shift >= 0; shift -= 8)
        text += QChar::fromLatin1(static_cast<char>((code >> shift) & 0xFF));
    return text;
}

QStringList SmallServices::GetiTunesFilePaths(const QMimeData* data)
{
    if (!data || !data->hasFormat(kiTunesTracksFormat))
        return QStringList();
    QString error;
    const std::optional<Value> tracks = PropertyListCodec::fromData(data->data(kiTunesTracksFormat), &error);
    if (!tracks)
        return QStringList();
    QStringList paths;
    for (const auto& [key, track] : tracks->dict().getDict("Tracks")) {
        // Only a file on this machine can be imported; other locations name nothing to read.
        const QUrl location(track.dict().getString("Location"));
        if (location.isLocalFile())
            paths.append(location.toLocalFile());
    }
    return paths;
}

bool SmallServices::isDoubleClick()
{
    const int64_t now = mClock();
    // Clicks at 0, 200 and 400 ms answer false, true, false: the second leaves the stored time at
    // 0, so the third is 400 ms away and starts a new pair. mHasClick keeps the first click from
    // being compared with the initial 0.
    if (mHasClick && now - mDoubleClickTime < kDoubleClickMilliseconds)
        return true;
    mHasClick = true;
    mDoubleClickTime = now;
    return false;
}
