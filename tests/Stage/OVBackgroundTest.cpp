/*
 * Checks the state of OVBackground without drawing: what it reads from a dictionary and writes
 * back, how parameters are clamped and routed by tag, and where the layout functions place images
 * and tiles. Tests that load a texture install doubles for the services and the media cache, then
 * look at what the cache recorded. Loading a background or changing its colour also writes the
 * global gBackColor, and a linked movie duration writes gEndTime, so some checks read globals
 * instead of the object.
 */
#include "Stage/OVBackground.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "BackgroundTestDoubles.h"
#include "Objects/ObjectVersionScope.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Stage/StageViewGlobals.h"

#include <gtest/gtest.h>

namespace {

// Lets a test write a whole stored document as one list; the entries are set in the order given.
Dict dictOf(std::initializer_list<std::pair<const char*, Value>> entries)
{
    Dict dict;
    for (const auto& [key, value] : entries)
        dict.set(key, value);
    return dict;
}

TEST(OVBackgroundTest, ADocumentWithoutBackgroundGetsBlackAndNoTextureKeys)
{
    OVBackground background;
    // Null stands for a document with no stored background. It is valid input and still leaves a
    // background that can draw.
    background.SetBackgroundWithDict(nullptr);
    EXPECT_TRUE(background.mCanDraw());
    const Dict dict = background.GetCastDict();
    EXPECT_EQ(dict.getString("className"), "OVBackground");
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(dict.getInt("mColorFillMode", -1), 0);
    EXPECT_EQ(dict.getString("mColorUnique"), GeometryStrings::colorString({0, 0, 0, 1}));
    EXPECT_EQ(GeometryStrings::colorFromString(dict.getString("mColorGradientB")),
              (RGBAColor{0.27451f, 0.27451f, 0.345098f, 1.0f}));
    // Texture keys are written only when there is a texture to describe, so their absence is part
    // of the format.
    EXPECT_FALSE(dict.contains("mapPath"));
    EXPECT_FALSE(dict.contains("mapFillMode"));
    EXPECT_EQ(gBackColor, (std::array<float, 4>{0, 0, 0, 1}));
}

TEST(OVBackgroundTest, ADictionaryWithATextureIsWrittenBackAsRead)
{
    InstalledBackgroundDoubles doubles;
    // The fractions used here, such as 0.125 and 12.5, are exact in binary, so a trip through
    // float cannot change them. Strings are compared as text, which means the spacing in "{3, 4}"
    // has to match what the writer produces.
    const Dict stored = dictOf({{"mColorFillMode", 1},
                                {"mColorUnique", GeometryStrings::colorString({0.5f, 0.25f, 1, 1})},
                                {"mColorGradientA", GeometryStrings::colorString({1, 0, 0, 1})},
                                {"mColorGradientB", GeometryStrings::colorString({0, 0, 1, 0.5f})},
                                {"mColorAngle", 45},
                                {"mapFillMode", 5},
                                {"mapRect", "{{0.25, 0.5}, {0.5, 0.25}}"},
                                {"mapTileRepeat", "{3, 4}"},
                                {"mapAngle", 30.0},
                                {"mapScale", "{2, 0.5}"},
                                {"mapTileGap", 0.125},
                                {"mapTileGapExternal", false},
                                {"movieStartAt", 1.5},
                                {"movieDuration", 12.5},
                                {"movieVolume", 128.0},
                                {"movieLoop", false},
                                {"movieRestart", false},
                                {"movieLinkDuration", false},
                                {"movieHRPath", "big.mov"},
                                {"mapPath", "clip.mov"}});
    OVBackground background;
    background.SetBackgroundWithDict(&stored);
    const Dict written = background.GetCastDict();
    // Goes through the stored keys only, so extra keys in the written dictionary, such as
    // className, do not matter.
    for (const QString& key : stored.keys())
        EXPECT_EQ(written.value(key), stored.value(key)) << key.toStdString();
    EXPECT_TRUE(background.IsTextureMovie());
    // The cache owns the texture. The raw pointer serves below as the key for its user count,
    // after the background has let go of it.
    auto* movie = doubles.cache.textures.at("clip.mov").get();
    EXPECT_FLOAT_EQ(movie->startAt, 1.5f);
    EXPECT_FALSE(movie->autoRepeat);
    // The stored flag and the texture's flag have opposite senses: movieRestart false becomes
    // dontRestartWhenLoop true.
    EXPECT_TRUE(movie->dontRestartWhenLoop);
    EXPECT_EQ(doubles.cache.hrPaths, QStringList{"big.mov"});

    background.EmptyBackground();
    EXPECT_FALSE(background.mCanDraw());
    EXPECT_EQ(doubles.cache.users[movie], 0) << "the texture went back to the cache";
    // Emptying the background also withdraws the high-resolution path it had registered with the
    // cache.
    EXPECT_TRUE(doubles.cache.hrPaths.isEmpty());
}

TEST(OVBackgroundTest, OlderDocumentsStoreTheMovieStartInHundredths)
{
    InstalledBackgroundDoubles doubles;
    const Dict stored = dictOf({{"movieStartAt", 250.0}, {"mapPath", "clip.mov"}});
    OVBackground background;
    {
        // The version applies only while the scope object lives, so the dictionary has to be read
        // inside this block. Under it a stored 250 becomes 250 / 100 = 2.5 seconds, for the
        // parameter and the texture alike.
        ObjectVersionScope version(152999);
        background.SetBackgroundWithDict(&stored);
    }
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagMovieStart), 2.5f);
    EXPECT_FLOAT_EQ(doubles.cache.textures.at("clip.mov")->startAt, 2.5f);
}

TEST(OVBackgroundTest, StoredTileCountsAreClamped)
{
    // One count is far too large and the other too small: 1e9 comes down to kMaxTileRepeat and 0
    // goes up to 1. Without the upper limit gridTiles would be asked for a rectangle for each of a
    // billion columns.
    const Dict stored = dictOf({{"mapTileRepeat", "{1e9, 0}"}, {"mapFillMode", 5}});
    OVBackground background;
    background.SetBackgroundWithDict(&stored);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagSizeX), OVBackground::kMaxTileRepeat);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagSizeY), 1.0f);
    EXPECT_LE(OVBackground::gridTiles(*background.textureSlot(), QSizeF(400, 300)).size(), 256u);
}

TEST(OVBackgroundTest, FileKindsOtherThanImageAndMovieLeaveNoTexture)
{
    InstalledBackgroundDoubles doubles;
    OVBackground background;
    background.SetBackgroundWithDict(nullptr);
    // A refused file leaves the background usable: the same object accepts the image that follows.
    background.SetBackgroundTexToPath("notes.txt");
    EXPECT_FALSE(background.IsTexture());
    background.SetBackgroundTexToPath("photo.png");
    EXPECT_TRUE(background.IsTexture());
    EXPECT_FALSE(background.IsTextureMovie());
    EXPECT_EQ(background.MovieObj(), nullptr);
}

// Size tags mean tile counts in the grid modes and the map rect elsewhere; movie tags need a movie.
// Stored paths that leave the document folder resolve to no file (the preferences answer a null path).
class FolderConfinedServices : public ExtensionMediaServices
{
public:
    // A null string means that the path resolves to no file; other paths are placed under "/doc/".
    QString GetAbsolutePathName(const QString& path) const override
    {
        return path.startsWith("../") ? QString() : "/doc/" + path;
    }
};

TEST(OVBackgroundTest, AStoredPathOutsideTheFolderIsMissingAndKept)
{
    FolderConfinedServices services;
    RecordingMediaCache cache;
    // Installed by hand because this test needs its own services in place of the usual doubles.
    ObjectServices::install(&services);
    MediaCache::install(&cache);
    OVBackground background;
    const Dict stored{{"mapPath", "../outside.png"}};
    background.SetBackgroundWithDict(&stored);
    EXPECT_FALSE(background.IsTexture());
    EXPECT_TRUE(cache.textures.empty()) << "nothing outside the folder is read";
    // The path is reported as missing in its stored form, and the dictionary keeps it too, so
    // saving the document does not lose the reference.
    EXPECT_EQ(cache.missing, QStringList{"../outside.png"});
    EXPECT_EQ(background.GetCastDict().getString("mapPath"), "../outside.png");
    // Services and cache are locals, so the global pointers must be cleared before the function
    // ends. The checks above are EXPECTs, which do not return early, so a failed one still gets
    // here.
    MediaCache::install(nullptr);
    ObjectServices::install(nullptr);
}

TEST(OVBackgroundTest, TextureParametersByTag)
{
    InstalledBackgroundDoubles doubles;
    OVBackground background;
    background.SetBackgroundWithDict(nullptr);
    background.SetBackgroundTexToPath("photo.png");
    // Movie tags are ignored while the texture is an image, so the volume stays at its default of
    // 255 and not 100.
    background.SetTextureParameterToValue(OVBackground::kTagMovieVolume, 100.0f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagMovieVolume), 255.0f) << "no movie";
    background.SetTextureParameterToValue(OVBackground::kTagSizeX, 0.5f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagSizeX), 0.5f);
    // From here on the same size tag addresses another field. In the default mode it wrote the map
    // rect's width; in mode 5 it reads the tile repeat, whose default is 2.
    background.SetTextureParameterToValue(OVBackground::kTagFillMode, 5.0f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagSizeX), 2.0f);
    background.SetTextureParameterToValue(OVBackground::kTagSizeX, 3.0f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagSizeX), 3.0f);
    // Setting the tile count to 3 must leave the 0.5 written earlier in the map rect, so both
    // values survive a change of mode.
    EXPECT_FLOAT_EQ(static_cast<float>(background.textureSlot()->mapRect.width()), 0.5f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagRepetitionsLock), 0.0f);
    background.SetTextureParameterToValue(OVBackground::kTagScaleLock, 0.0f);
    EXPECT_FALSE(background.mScaleLock());

    background.SetBackgroundTexToPath("clip.mov");
    // Volume is limited to 255 and passed on to the texture as an integer; a start time below 0
    // becomes 0.
    background.SetTextureParameterToValue(OVBackground::kTagMovieVolume, 300.0f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagMovieVolume), 255.0f);
    EXPECT_EQ(doubles.cache.textures.at("clip.mov")->volume, 255);
    background.SetTextureParameterToValue(OVBackground::kTagMovieStart, -3.0f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagMovieStart), 0.0f);
}

TEST(OVBackgroundTest, LinkedDurationSetsTheAnimationsEndFrame)
{
    InstalledBackgroundDoubles doubles;
    PlaybackClock clock;
    // The clock and the end frame are globals, and the clock used here is a local. Both old values
    // are put back at the end so that later tests do not see a dead clock or a changed length.
    PlaybackClock* const previousClock = gPlaybackClock;
    const int previousEnd = gEndTime;
    gPlaybackClock = &clock;
    OVBackground background;
    background.SetBackgroundWithDict(nullptr);
    background.SetBackgroundTexToPath("clip.mov");
    // The link is switched on first, so that setting the duration also moves the end of the
    // animation: 12.5 seconds at 60 frames each give 750.
    background.SetTextureParameterToValue(OVBackground::kTagMovieLinkDuration, 1.0f);
    background.SetTextureParameterToValue(OVBackground::kTagMovieDuration, 12.5f);
    EXPECT_EQ(gEndTime, 750);
    gPlaybackClock = previousClock;
    gEndTime = previousEnd;
}

TEST(OVBackgroundTest, ColourModesSetTheClearColour)
{
    OVBackground background;
    background.SetBackgroundWithDict(nullptr);
    background.SetColorToUnit({0.25f, 0.5f, 0.75f, 1.0f}, 0);
    EXPECT_EQ(gBackColor, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
    // A gradient clears to transparent black. The single colour is kept meanwhile, and switching
    // back restores it without setting it again.
    background.SetColorFillMode(OVBackground::kColorGradient);
    EXPECT_EQ(gBackColor, (std::array<float, 4>{0, 0, 0, 0}));
    background.SetColorFillMode(OVBackground::kColorSingle);
    EXPECT_EQ(gBackColor, (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST(OVBackgroundTest, FillModesPlaceAHundredByFiftyImageInAFourHundredSquare)
{
    struct Row
    {
        int mode;
        QRectF quad;
    };
    // The image fits 4 times across and 8 times down. Mode 0 keeps its size and centres it, (400 -
    // 100) / 2 = 150. Mode 1 uses the smaller factor, 4, and mode 2 the larger, 8, whose 800 wide
    // quad starts at (400 - 800) / 2 = -200 and is not clipped here. Mode 3 uses both factors.
    const Row rows[] = {
        {0, {150, 175, 100, 50}}, {1, {0, 100, 400, 200}}, {2, {-200, 0, 800, 400}}, {3, {0, 0, 400, 400}}};
    for (const Row& row : rows)
        EXPECT_EQ(OVBackground::imageQuad(row.mode, QSizeF(100, 50), QSizeF(400, 400)), row.quad)
            << "mode " << row.mode;
}

TEST(OVBackgroundTest, GridTilesWithExternalGaps)
{
    // The gap is a fraction of the stage side: 0.1 gives 40 across and 30 down. With external gaps
    // two columns have three gaps, so a tile is (400 - 3 * 40) / 2 = 140 wide and (300 - 3 * 30) /
    // 2 = 105 high.
    BackgroundTextureSlot slot;
    slot.tileRepeat[0] = slot.tileRepeat[1] = 2.0f;
    slot.tileGap = 0.1f;
    slot.tileGapExternal = true;
    const std::vector<QRectF> tiles = OVBackground::gridTiles(slot, QSizeF(400, 300));
    // Stops the test on a wrong count, since the loop below indexes four tiles.
    ASSERT_EQ(tiles.size(), 4u);
    // Tiles come column by column, with y rising inside a column. The comparison needs a tolerance
    // because 0.1 is not exact as a float.
    const QRectF expected[] = {
        {40, 30, 140, 105}, {40, 165, 140, 105}, {220, 30, 140, 105}, {220, 165, 140, 105}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(tiles[i].x(), expected[i].x(), 1e-4);
        EXPECT_NEAR(tiles[i].y(), expected[i].y(), 1e-4);
        EXPECT_NEAR(tiles[i].width(), expected[i].width(), 1e-4);
        EXPECT_NEAR(tiles[i].height(), expected[i].height(), 1e-4);
    }
    // Without outer gaps only the one between the columns is left: (400 - 40) / 2 = 180 wide, and
    // the second column starts at 180 + 40 = 220. Its first tile has index 2 because of the column
    // order.
    slot.tileGapExternal = false;
    const std::vector<QRectF> inner = OVBackground::gridTiles(slot, QSizeF(400, 300));
    EXPECT_NEAR(inner[0].width(), 180.0, 1e-4);
    EXPECT_NEAR(inner[2].x(), 220.0, 1e-4);
}

// A control at 0 has no ratio to its partner: the partner stays rather than becoming infinite or 0.
TEST(OVBackgroundTest, ALockedPartnerOfAControlAtZeroStaysWhereItIs)
{
    InstalledBackgroundDoubles doubles;
    const Dict stored = dictOf({{"mapFillMode", 5}, {"mapScale", "{0, 2}"}, {"mapPath", "pic.png"}});
    OVBackground background;
    background.SetBackgroundWithDict(&stored);
    // The scale pair is locked although the dictionary does not say so. Were it unlocked, Y would
    // stay at 2 for another reason and the test would prove nothing.
    ASSERT_TRUE(background.mScaleLock());
    // The ratio is taken before the edit, while X is still 0. The value 0 marks that there is
    // none: X becomes 3 and Y keeps its 2.
    const float ratio = background.brotherValueRatio(OVBackground::kTagScaleX);
    EXPECT_EQ(ratio, 0.0f);
    EXPECT_EQ(background.SetValueToSprite(OVBackground::kTagScaleX, 3.0f, ratio), 0);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagScaleX), 3.0f);
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagScaleY), 2.0f);
    // The fill mode is chosen, not dragged as a number, so this call leaves it at 5.
    EXPECT_EQ(background.SetValueToSprite(OVBackground::kTagFillMode, 1.0f, 1.0f), 0)
        << "not a value control";
    EXPECT_FLOAT_EQ(background.GetTextureParameter(OVBackground::kTagFillMode), 5.0f);
}

} // namespace
