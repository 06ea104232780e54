#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Small questions the application controller answers for the whole program: colours from their
// strings, codec codes as text, the files of a music-library drag, and whether a click completes a
// double click.
class QMimeData;

class SmallServices
{
public:
    // A source of monotonic time in milliseconds; the default is the system's steady clock.
    using Clock = std::function<int64_t()>;

    explicit SmallServices(Clock clock = Clock());

    static RGBAColor GetColorFromString(const QString& colorString);
    static RGBAColor GetColorFromRect(const QRectF& rect);
    static QString CodecTypeToString(uint32_t code);

    // The local files named by the "Location" of each track in the "Tracks" dictionary of a
    // music-library drag (a property list of the format below); empty when there are none.
    static constexpr const char* kiTunesTracksFormat = "CorePasteboardFlavorType 0x6974756E";
    static QStringList GetiTunesFilePaths(const QMimeData* data);

    // YES when less than 0.3 s passed since the last click that was not part of a double click;
    // that click's time stays, so a third quick click is measured from the first.
    bool isDoubleClick();

private:
    Clock mClock;
    bool mHasClick = false;
    int64_t mDoubleClickTime = 0;
};
