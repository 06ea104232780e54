/*
 * Feeds fixed inputs to small helpers for colours, codec codes, double clicks and music drags, and
 * compares the results. The click tests hand the object a clock they control, so no real time
 * passes. The drag tests build a property list of tracks inside a QMimeData, and unusable input
 * must give zeros or an empty list.
 */
#include "Stage/SmallServices.h"

#include "Platform/PropertyList/PropertyListCodec.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>

namespace {

TEST(SmallServices, ColorFromString)
{
    EXPECT_EQ(SmallServices::GetColorFromString("{{1, 0.5}, {0, 1}}"), (RGBAColor{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(SmallServices::GetColorFromRect(QRectF(0.25, 0.5, 0.75, 0.1)),
              (RGBAColor{0.25f, 0.5f, 0.75f, 0.1f}));
    EXPECT_EQ(SmallServices::GetColorFromString("damaged"), (RGBAColor{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST(SmallServices, CodecTypeToString)
{
    // The high byte is the first character: 0x53 is 'S' and 0x33 is '3'. A trailing 0x20 stays as
    // a space.
    EXPECT_EQ(SmallServices::CodecTypeToString(0x53565133), "SVQ3");
    EXPECT_EQ(SmallServices::CodecTypeToString(0x706E6720), "png ");
    EXPECT_EQ(SmallServices::CodecTypeToString(0x61766331), "avc1");
}

TEST(SmallServices, DoubleClickIsMeasuredFromTheFirstClick)
{
    struct Case
    {
        int64_t at;
        bool doubleClick;
    };
    // The click at 400 is too late for the one at 0 and opens a new pair. A double click does not
    // restart the measure: 699 is 299 after 400 and still counts, 700 is 300 after it and does
    // not.
    const std::vector<Case> clicks = {{0, false},  {200, true}, {400, false},
                                      {650, true}, {699, true}, {700, false}};
    int64_t now = 0;
    SmallServices services([&now] { return now; });
    for (const Case& click : clicks) {
        now = click.at;
        EXPECT_EQ(services.isDoubleClick(), click.doubleClick) << click.at;
    }
}

TEST(SmallServices, FirstClickIsNeverADoubleClick)
{
    // The clock stands still at 5, so closeness to time zero must not make the first click a
    // double one.
    SmallServices services([] { return int64_t(5); });
    EXPECT_FALSE(services.isDoubleClick());
    EXPECT_TRUE(services.isDoubleClick());
}

} // namespace

namespace {

// The caller owns the returned data.
QMimeData* trackDrag(const Dict& tracks)
{
    auto* data = new QMimeData;
    data->setData(SmallServices::kiTunesTracksFormat,
                  PropertyListCodec::toXml(Value(Dict{{"Tracks", tracks}})));
    return data;
}

TEST(SmallServices, MusicLibraryDragsGiveTheirLocalFiles)
{
    // Only entries with a file URL survive, percent-decoded: 102 has no location and 103 is not
    // local.
    const Dict tracks{
        {"101", Dict{{"Location", "file:///music/First%20Song.mp3"}, {"Name", "First Song"}}},
        {"102", Dict{{"Name", "No location"}}},
        {"103", Dict{{"Location", "http://example.org/stream.mp3"}}},
        {"104", Dict{{"Location", "file:///music/second.m4a"}}},
    };
    std::unique_ptr<QMimeData> drag(trackDrag(tracks));
    EXPECT_EQ(SmallServices::GetiTunesFilePaths(drag.get()),
              QStringList({"/music/First Song.mp3", "/music/second.m4a"}));
}

TEST(SmallServices, DragsWithoutTracksGiveNothing)
{
    EXPECT_TRUE(SmallServices::GetiTunesFilePaths(nullptr).isEmpty());
    QMimeData plain;
    plain.setText("/music/song.mp3");
    EXPECT_TRUE(SmallServices::GetiTunesFilePaths(&plain).isEmpty());
    std::unique_ptr<QMimeData> empty(trackDrag(Dict()));
    EXPECT_TRUE(SmallServices::GetiTunesFilePaths(empty.get()).isEmpty());
    QMimeData damaged;
    damaged.setData(SmallServices::kiTunesTracksFormat, "<plist><dict><key>Tracks");
    EXPECT_TRUE(SmallServices::GetiTunesFilePaths(&damaged).isEmpty());
}

} // namespace
