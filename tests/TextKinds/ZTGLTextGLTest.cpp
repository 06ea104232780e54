/*
 * Turns short texts into rich text and a cast dictionary, creates text objects from that through
 * the scene object registry, and checks their tiles, scroll values, saved form and drawn pixels.
 * Where the picture matters, a text is placed at a given frame, drawn into a small GL context and
 * read back, then compared with an image on disk or counted for pixels that differ from the
 * background. The GL context has to be current and the global parameter table filled before a text
 * is created, which the fixture does before each test. The hook that decides whether tiles are
 * saved is static in the text class, so a test that sets it must also clear it.
 */
#include "GLTestContext.h"
#include "ImageComparison.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/SceneObjectRegistry.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/LogCapture.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/TextTileRenderer.h"
#include "TextKinds/ZTGLText.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextCursor>
#include <QTextDocument>

#include <GL/gl.h>
#include <GL/glext.h>

#include <limits>
#include <memory>

namespace {

// The pixels of the picture that are not of the colour `clear`: how much of a text shows.
int pixelsOtherThan(const QImage& picture, const QColor& clear)
{
    // The comparison is exact, so take `clear` from a picture that was read back, not from the
    // floats given to glClearColor: 0.1 of 255 is 25.5, which may be stored as 25 or 26.
    int pixels = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            pixels += picture.pixelColor(x, y) != clear ? 1 : 0;
    return pixels;
}

// Lines of DejaVu Sans in one paragraph each, `pointSize` points, white.
QByteArray textOfLines(const QStringList& lines, double pointSize, Qt::Alignment alignment = Qt::AlignLeft)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(pointSize);
    // White stands out against the dark colour that draw() clears to, so glyph pixels can be
    // counted.
    format.setForeground(Qt::white);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(alignment);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A new QTextDocument already holds one empty block. The first line takes that block over;
        // inserting another would leave an empty paragraph on top and push the text down.
        if (i == 0)
            cursor.setBlockFormat(paragraph);
        else
            cursor.insertBlock(paragraph);
        cursor.insertText(lines[i], format);
    }
    return RtfWriter().write(document);
}

// Builds a whole text item and keeps only the castDict nested in its spriteDict, because these
// tests create the text object without a sprite around it. Direction 0 is a still text.
Dict textCastDict(const QByteArray& rtf, float width, float height, int direction = 0)
{
    Dict cast = TextItemDicts::newTextItem(rtf, {}, QRectF(0, 0, width, height), 0, 100)
                    .getDict("spriteDict")
                    .getDict("castDict");
    cast.set("mScrollingDirection", direction);
    return cast;
}

// Returns null when the registry makes no object or one of another class, so callers assert on the
// result before using it.
std::unique_ptr<ZTGLText> makeText(const Dict& cast)
{
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, cast);
    auto* text = dynamic_cast<ZTGLText*>(object.get());
    if (!text)
        return nullptr;
    // Ownership moves only after the cast has succeeded; on the early return above, `object` still
    // owns what was created and deletes it.
    static_cast<void>(object.release());
    return std::unique_ptr<ZTGLText>(text);
}

class ZTGLTextGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The table is global and outlives the fixture, which is built anew for each test, so it
        // is filled only when still empty.
        if (gParameterKeys.isEmpty())
            AnimatableParameterTable::MakeDefaulParameterList();
        // A fatal failure here leaves SetUp before makeCurrent, and the test body is then not run
        // without a context.
        ASSERT_TRUE(mGL.isValid()) << mGL.errorString().toStdString();
        mGL.makeCurrent();
    }

    // Draws the text at `frame` into the context with one pixel per unit, the frame centred.
    QImage draw(ZTGLText& text, float width, float height, int frame)
    {
        // Every parameter table first gets a single 0 and the ones needed here are then
        // overwritten; 6 and 7 are the width and height. With one value per table the frame keeps
        // its size over time, so `frame` affects only the scroll.
        SpriteValueTables tables;
        for (auto& table : tables)
            table = {0.0f};
        tables[6] = {width};
        tables[7] = {height};
        tables[12] = tables[13] = tables[14] = {50.0f};
        tables[15] = {100.0f};
        text.SetCanDraw(true);
        text.CalculatePositionAtSpriteTime(&tables, frame);
        glClearColor(0.2f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        // Blending lets the clear colour show through the transparent parts of the tiles.
        glEnable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const QSize size = mGL.size();
        // For the 256 by 160 context this spans -128 to 128 and -80 to 80: one unit is one pixel
        // and the origin is the centre of the picture.
        glOrtho(-size.width() / 2.0, size.width() / 2.0, -size.height() / 2.0, size.height() / 2.0, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Scaling by the half sizes turns the range -1 to 1 into the frame: a width of 240 reaches
        // from -120 to 120.
        glScalef(text.sizeW2(), text.sizeH2(), 1.0f);
        text.DrawFaces();
        text.ResetTex();
        glFinish();
        // GL keeps an error until it is read, so this can also report one left by calls made
        // before draw(), such as those while the text was created.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return mGL.readPixels();
    }

    // Larger than the 240 by 140 frame, which leaves a border of 8 pixels at the sides and 10
    // above and below.
    GLTestContext mGL{QSize(256, 160)};
};

} // namespace

// A text 300 pixels tall in a frame 200 pixels tall: three rows, the top line at the frame's top.
TEST_F(ZTGLTextGLTest, AStillTextShowsItsTopLinesInTheFrame)
{
    // Six lines at 36 points are taller than one tile of 128, so the text is cut into several.
    const std::unique_ptr<ZTGLText> text = makeText(
        textCastDict(textOfLines({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                  QStringLiteral("Four"), QStringLiteral("Five"), QStringLiteral("Six")},
                                 36),
                     200, 200));
    ASSERT_TRUE(text);
    const TextTileLayout& layout = text->tileLayout();
    EXPECT_GT(layout.tileCount, 1);
    EXPECT_EQ(layout.textHeight, layout.tileCount * 128.0f);
    EXPECT_EQ(layout.bufferCount, std::min(layout.tileCount, 3));
    ASSERT_EQ(text->tiles().size(), static_cast<size_t>(layout.tileCount));
    // The transparent rows of the cut are below the last line, in tile 0.
    const QImage& bottom = text->tiles().front();
    // Tiles are counted from the bottom of the text upwards, while QImage rows run downwards, so
    // the last row of tile 0 is the lowest row of the whole text.
    EXPECT_EQ(qAlpha(bottom.pixel(bottom.width() / 2, bottom.height() - 1)), 0);
    float x = 0, y = 0;
    ASSERT_TRUE(text->textOriginAt(0, x, y));
    // y is the bottom edge of the text, measured upwards from the bottom of the frame. With three
    // tiles the text is 384 tall and y is -184: the top edges meet at 200 and the rest hangs below
    // the frame.
    EXPECT_EQ(y + layout.textHeight, 200.0f);
}

TEST_F(ZTGLTextGLTest, StillTextMatchesItsReviewedImage)
{
    const std::unique_ptr<ZTGLText> text = makeText(textCastDict(
        textOfLines({QStringLiteral("Orvanti"), QStringLiteral("titles")}, 40, Qt::AlignHCenter), 240, 140));
    ASSERT_TRUE(text);
    EXPECT_TRUE(ImageComparison::imageMatchesFile(draw(*text, 240, 140, 0),
                                                  ORVANTI_FIXTURES_DIR "/text/still.png", 3));
}

// Part way through their scroll: two lines rising through the frame, and a line running to the left.
TEST_F(ZTGLTextGLTest, ScrolledTextsMatchTheirReviewedImages)
{
    const struct
    {
        int direction;
        QStringList lines;
        int frame;
        const char* image;
    } cases[] = {
        {TextTileLayout::kUpwards,
         {QStringLiteral("Rising"), QStringLiteral("credits")},
         40,
         "scroll_up.png"},
        {TextTileLayout::kLeftwards, {QStringLiteral("Breaking news: a long line")}, 90, "scroll_left.png"},
    };
    for (const auto& scroll : cases) {
        // Each case gets its own object, so no scroll state passes from one to the next.
        const std::unique_ptr<ZTGLText> text = makeText(
            textCastDict(textOfLines(scroll.lines, 40, Qt::AlignHCenter), 240, 140, scroll.direction));
        ASSERT_TRUE(text);
        EXPECT_TRUE(
            ImageComparison::imageMatchesFile(draw(*text, 240, 140, scroll.frame),
                                              QString(ORVANTI_FIXTURES_DIR "/text/%1").arg(scroll.image), 3));
    }
}

// Scrolling up, the text enters from below: at frame 0 nothing shows; later its first line does.
TEST_F(ZTGLTextGLTest, ScrollingUpStartsBelowTheFrame)
{
    const std::unique_ptr<ZTGLText> text =
        makeText(textCastDict(textOfLines({QStringLiteral("Credits")}, 40, Qt::AlignHCenter), 240, 140, 1));
    ASSERT_TRUE(text);
    const QImage empty = draw(*text, 240, 140, 0);
    const QImage background = empty.copy();
    // The centre of the 256 by 160 picture lies inside the frame. Taken at frame 0, it serves both
    // as the colour the whole picture must have and as the background for the later picture.
    const QColor clear = background.pixelColor(128, 80);
    EXPECT_EQ(pixelsOtherThan(empty, clear), 0);
    const QImage later = draw(*text, 240, 140, 40);
    EXPECT_GT(pixelsOtherThan(later, clear), 100);
}

// The document keeps the text, the scroll and the frame; with the preference on, the tiles too, and a
// reopened document uses those tiles as they are, whatever text and fonts it holds.
TEST_F(ZTGLTextGLTest, SavedTilesAreUsedAsTheyAre)
{
    const std::unique_ptr<ZTGLText> original =
        makeText(textCastDict(textOfLines({QStringLiteral("Saved")}, 30), 200, 100, 3));
    ASSERT_TRUE(original);
    original->SetTimeParameterTo(ZTGLText::kTagScrollSpeed, 4.5f);
    // The hook is consulted when the dictionary is written, so the same object can be saved
    // without and with its tiles by changing the hook between the two calls.
    ZTGLText::setSaveTilesAsImages([] { return false; });
    Dict plain = original->GetCastDict();
    EXPECT_FALSE(plain.contains("gImagesArray"));
    EXPECT_EQ(plain.getFloat("mScrollingSpeed"), 4.5f);
    EXPECT_EQ(plain.getInt("mScrollingDirection"), 3);
    EXPECT_EQ(GeometryStrings::rectFromString(plain.getString("mScrollingFrameString")),
              QRectF(0, 0, 200, 100));

    ZTGLText::setSaveTilesAsImages([] { return true; });
    Dict saved = original->GetCastDict();
    // Cleared before the assertion below, because a failing ASSERT leaves the test at once and
    // would pass the setting on to later tests.
    ZTGLText::setSaveTilesAsImages({});
    ASSERT_TRUE(saved.contains("gImagesArray"));
    // Another text under the saved tiles: the tiles win.
    saved.set("textData", textOfLines({QStringLiteral("Something else entirely")}, 12));
    const std::unique_ptr<ZTGLText> reopened = makeText(saved);
    ASSERT_TRUE(reopened);
    ASSERT_EQ(reopened->tiles().size(), original->tiles().size());
    // Both sides are brought to one pixel format first, as the saved tiles may come back in
    // another. The tolerance is 0: the tiles must be the stored ones, not a new drawing.
    for (size_t i = 0; i < reopened->tiles().size(); ++i)
        EXPECT_TRUE(ImageComparison::imagesMatch(reopened->tiles()[i].convertToFormat(QImage::Format_ARGB32),
                                                 original->tiles()[i].convertToFormat(QImage::Format_ARGB32),
                                                 0));
    EXPECT_EQ(reopened->tileLayout().textHeight, original->tileLayout().textHeight);
}

// A document or an inspector field may hold numbers that are not finite: the scroll keeps its defaults, saved
// tiles without a usable size give way to the text laid out again, and the text still shows.
TEST_F(ZTGLTextGLTest, NumbersThatAreNotFiniteKeepTheTextScrolling)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Dict cast =
        textCastDict(textOfLines({QStringLiteral("Rolling"), QStringLiteral("credits")}, 30), 200, 100, 1);
    // Bad numbers arrive by two routes: through the dictionary at creation here, and through the
    // setters on the living object further down. Neither may change the defaults.
    cast.set("mScrollingSpeed", nan);
    cast.set("mScrollingOffset", -inf);
    const std::unique_ptr<ZTGLText> text = makeText(cast);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->scrollingSpeed(), ZTGLText::kDefaultSpeed);
    EXPECT_EQ(text->scrollingOffset(), 0.0f);
    text->SetTimeParameterTo(ZTGLText::kTagScrollSpeed, inf);
    text->SetTimeParameterTo(ZTGLText::kTagScrollOffset, nan);
    text->incrementScrollingInitialPositionY(inf);
    EXPECT_EQ(text->scrollingSpeed(), ZTGLText::kDefaultSpeed);
    EXPECT_EQ(text->scrollingOffset(), 0.0f);
    const QImage shown = draw(*text, 200, 100, 40);
    // A frame of 200 by 100 starts 28 pixels from the left and 30 from the top, so the corner is
    // background.
    const QColor clear = shown.pixelColor(0, 0);
    EXPECT_GT(pixelsOtherThan(shown, clear), 100);

    ZTGLText::setSaveTilesAsImages([] { return true; });
    Dict saved = text->GetCastDict();
    ZTGLText::setSaveTilesAsImages({});
    ASSERT_TRUE(saved.contains("gImagesArray"));
    for (const char* key : {"mAltezzaMultiMap", "mLarghezzaTesto"}) {
        // Zero is finite but no usable size either. Each pass damages one key in a fresh copy;
        // since the text itself is intact, laying it out again must give the same tile height and
        // text width as the original.
        for (const float size : {nan, inf, 0.0f}) {
            Dict damaged = saved;
            damaged.set(key, size);
            const std::unique_ptr<ZTGLText> reopened = makeText(damaged);
            ASSERT_TRUE(reopened);
            EXPECT_EQ(reopened->tileLayout().tileHeight, text->tileLayout().tileHeight) << key << size;
            EXPECT_EQ(reopened->tileLayout().textWidth, text->tileLayout().textWidth) << key << size;
        }
    }
}

// A frame wider than the largest texture the GL takes: the tiles go up at a lower resolution and the text
// shows.
TEST_F(ZTGLTextGLTest, ATextWiderThanTheLargestTextureStillShows)
{
    // This limit can only be asked of a current context.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    const float width = static_cast<float>(largest) + 3000.0f;
    const std::unique_ptr<ZTGLText> text =
        makeText(textCastDict(textOfLines({QStringLiteral("Wide")}, 40, Qt::AlignHCenter), width, 100));
    ASSERT_TRUE(text);
    // The tile picture itself stays wider than the limit; the reduction belongs to the upload.
    // Without this check the test could pass on a tile that fits anyway.
    ASSERT_GT(text->tiles().front().width(), largest);
    // Only the middle 256 pixels of the frame are in view, which is why the line is centred.
    const QImage shown = draw(*text, width, 100, 0);
    const QColor clear = shown.pixelColor(0, 0);
    EXPECT_GT(pixelsOtherThan(shown, clear), 100);
}

// A text of many lines would take its whole picture, and every tile of it, at full resolution: past the
// bound it is drawn at a lower resolution, the log says so, and the text shows.
TEST_F(ZTGLTextGLTest, ATextTooLargeForTheBoundIsDrawnAtALowerResolution)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("Line %1 of a long text").arg(i);
    // Must exist before the text is made, because the message is logged during creation.
    LogCapture log;
    const std::unique_ptr<ZTGLText> text =
        makeText(textCastDict(textOfLines(lines, 40, Qt::AlignHCenter), 3000, 200));
    ASSERT_TRUE(text);
    long long pixels = 0;
    // Widened before multiplying, so that neither the product nor the sum over the tiles is
    // limited to int.
    for (const QImage& tile : text->tiles())
        pixels += static_cast<long long>(tile.width()) * tile.height();
    EXPECT_LE(pixels, TextTileRenderer::kMaxPixels);
    ASSERT_GT(text->tileLayout().tileCount, 100);
    const int side = text->tiles().front().height();
    // The layout still counts its tiles as before while the pictures have fewer rows than
    // kTileSide. They share one height, so the text has the same scale from tile to tile.
    EXPECT_LT(side, TextTileLayout::kTileSide);
    for (const QImage& tile : text->tiles())
        EXPECT_EQ(tile.height(), side);
    EXPECT_TRUE(log.contains("drawn at")) << log.lines().join(QLatin1Char(10)).toStdString();
    const QImage shown = draw(*text, 3000, 200, 0);
    EXPECT_GT(pixelsOtherThan(shown, shown.pixelColor(0, 0)), 100);
}

TEST_F(ZTGLTextGLTest, DirectionsKeepOrRenderTheCut)
{
    const std::unique_ptr<ZTGLText> text = makeText(textCastDict(
        textOfLines({QStringLiteral("A rather long line that scrolls sideways")}, 40), 300, 120, 1));
    ASSERT_TRUE(text);
    // A copy of the QImage, not a reference: it keeps the old pixels even when the text replaces
    // its tiles.
    const QImage rowTile = text->tiles().front();
    // Directions 1 and 3 both use tiles cut in rows, so the change keeps the picture; direction 2
    // needs columns, and the text is cut anew.
    text->SetScrollingTextDirection(3);
    EXPECT_FALSE(text->tileLayout().columns);
    EXPECT_EQ(text->tiles().front(), rowTile);
    text->SetScrollingTextDirection(2);
    EXPECT_TRUE(text->tileLayout().columns);
    EXPECT_GT(text->tileLayout().tileCount, 3);
    // To cross the frame completely the text travels its own width plus the 300 of the frame.
    EXPECT_EQ(text->GetTimeParameter(ZTGLText::kTagScrollExtent), text->tileLayout().textWidth + 300);
    EXPECT_EQ(text->GetTimeParameter(ZTGLText::kTagScrollDirection), 2.0f);
}

TEST_F(ZTGLTextGLTest, UndoSnapshotsRestoreTextAndScroll)
{
    const std::unique_ptr<ZTGLText> text =
        makeText(textCastDict(textOfLines({QStringLiteral("Before")}, 30), 200, 100));
    ASSERT_TRUE(text);
    const QStringList keys{"mScrollingDirection", "mScrollingSpeed", "mScrollingOffset", "textData"};
    // The snapshot holds only the keys asked for, so each value changed below has to be listed in
    // `keys`.
    const Dict before = text->GetUndoCastDictWithKeys(keys);
    QTextDocument after;
    QTextCursor(&after).insertText(QStringLiteral("After"));
    text->SetString(after);
    text->SetScrollingTextDirection(4);
    text->SetTimeParameterTo(ZTGLText::kTagScrollOffset, 12.0f);
    EXPECT_EQ(text->plainTextContent(), QStringLiteral("After"));
    text->SetUndoCastDictWithDict(before);
    EXPECT_EQ(text->plainTextContent(), QStringLiteral("Before"));
    EXPECT_EQ(text->GetScrollingTextDirection(), 0);
    EXPECT_EQ(text->scrollingOffset(), 0.0f);
    // The layout has to follow the restored direction, not just the stored number.
    EXPECT_FALSE(text->tileLayout().columns);
}

// Tags outside the parameters never reach them; a dictionary without a text makes no object.
TEST_F(ZTGLTextGLTest, StrangeTagsAndMissingTextAreRefused)
{
    const std::unique_ptr<ZTGLText> text =
        makeText(textCastDict(textOfLines({QStringLiteral("Tags")}, 30), 200, 100));
    ASSERT_TRUE(text);
    for (const int tag : {-1, -1000, 76, 1403, 99999})
        text->SetTimeParameterTo(tag, 5.0f);
    EXPECT_EQ(text->scrollingSpeed(), ZTGLText::kDefaultSpeed);
    EXPECT_EQ(text->GetTimeParameter(-1), 0.0f);
    float x = 0, y = 0;
    // An unknown direction is accepted by the setter, but textOriginAt then reports that there is
    // no position; x and y are not to be read in that case.
    text->SetScrollingTextDirection(7);
    EXPECT_FALSE(text->textOriginAt(10, x, y));

    // The key is removed after the dictionary is built, so this tests a missing text, while the
    // next case has the key with bytes that are not RTF. Both must yield a null object.
    Dict noText = textCastDict({}, 200, 100);
    noText.remove("textData");
    EXPECT_FALSE(SceneObjectRegistry::CreateCastFromDict(nullptr, noText));
    Dict badText = textCastDict("not rich text", 200, 100);
    EXPECT_FALSE(SceneObjectRegistry::CreateCastFromDict(nullptr, badText));
}
