/*
 * Loads counters into a document tree, runs them at chosen frames and checks the printed value,
 * the text pieces, the saved and undone settings and the drawn pixels. A counter's source tag
 * selects a time source or an animated parameter; the value is scaled, offset and printed through
 * the field in the text. The helpers set the global playback time and calculate the counter's
 * position before a value is computed or drawn, and the tests depend on that order. Drawing goes
 * to a 320 by 220 GL context whose corner pixel serves as the background colour.
 */
#include "DocumentTreeFixture.h"
#include "GLTestContext.h"
#include "ImageComparison.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/CounterValueSource.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/ZTGL2DCounter.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <GL/gl.h>

#include <cmath>
#include <limits>

using namespace SpriteFixtures;

namespace {

// One paragraph of DejaVu Sans, white.
QByteArray counterText(const QString& text, Qt::Alignment alignment = Qt::AlignLeft, double pointSize = 30)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat paragraph;
    paragraph.setAlignment(alignment);
    cursor.setBlockFormat(paragraph);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(pointSize);
    format.setForeground(Qt::white);
    cursor.insertText(text, format);
    return RtfWriter().write(document);
}

// As a document keeps it: a box of 300 by 200, whatever the text.
Dict counterItem(const QString& text, int start = 0, int duration = 200,
                 Qt::Alignment alignment = Qt::AlignLeft)
{
    Dict item = TextItemDicts::newCounterItem(counterText(text, alignment), start, duration);
    item.set("name", QStringLiteral("Speed"));
    // These are references into the item, so the two settings land in the dictionary that is
    // returned. With newObject false the stored 300 by 200 box is kept instead of being measured
    // from the text.
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    castDict.set("newObject", false);
    castDict.set("mScrollingFrameString", QStringLiteral("{{0, 0}, {300, 200}}"));
    return item;
}

// Adds a GL context to the document tree; it is made current in SetUp, before a test loads its
// counters.
class ZTGL2DCounterGLTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        ASSERT_TRUE(mGL.isValid()) << mGL.errorString().toStdString();
        mGL.makeCurrent();
    }

    ZTGL2DCounter* counterAt(std::initializer_list<int> positions) const
    {
        // Null when there is no sprite at that place or its cast is not a counter, so the tests
        // assert the result before using it.
        ZTSprite* found = sprite(positions);
        return found ? dynamic_cast<ZTGL2DCounter*>(found->gCastOfSprite()) : nullptr;
    }

    // The value the counter prints at a global frame, placed as the frame's drawing places it.
    QByteArray valueAt(ZTGL2DCounter& counter, int globalFrame)
    {
        // The playback time is global and counted on the whole timeline, while the position takes
        // a frame relative to the sprite's start: for a counter starting at 10, global frame 70 is
        // local frame 60.
        gPlayBackTime = globalFrame;
        ZTSprite* own = dynamic_cast<ZTSprite*>(counter.sprite());
        counter.CalculatePositionAtSpriteTime(&own->mParametersCode(),
                                              globalFrame - static_cast<int>(own->start()));
        // The value is computed after the position, since a parameter source depends on the tables
        // read for that frame.
        counter.CalculateParameterValue();
        return counter.valueString();
    }

    QImage draw(ZTGL2DCounter& counter, int frame)
    {
        gPlayBackTime = frame;
        ZTSprite* own = dynamic_cast<ZTSprite*>(counter.sprite());
        // The same number serves as global and local frame, so this helper suits counters that
        // start at 0.
        counter.CalculatePositionAtSpriteTime(&own->mParametersCode(), frame);
        glClearColor(0.2f, 0.1f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const QSize size = mGL.size();
        // One unit is one pixel with the origin in the picture's middle, so a 300 by 200 box
        // leaves a margin of 10 pixels on each side.
        glOrtho(-size.width() / 2.0, size.width() / 2.0, -size.height() / 2.0, size.height() / 2.0, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glScalef(counter.sizeW2(), counter.sizeH2(), 1.0f);
        counter.DrawFaces();
        counter.ResetTex();
        glFinish();
        // Collects an error from any GL call above, the counter's own drawing included.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return mGL.readPixels();
    }

    GLTestContext mGL{QSize(320, 220)};
};

TEST_F(ZTGL2DCounterGLTest, ANewCounterCountsItsOwnFrames)
{
    load({counterItem(QStringLiteral("The [0000] is dynamic"), 10)});
    ZTGL2DCounter* counter = counterAt({0});
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->valueSource(), CounterValueSource::kLocalFrames);
    EXPECT_EQ(valueAt(*counter, 10), "0000");
    EXPECT_EQ(valueAt(*counter, 70), "0060");
    // The text on either side of the field becomes a picture of its own, here "The " and " is
    // dynamic".
    ASSERT_FALSE(counter->pieces().left.isNull());
    ASSERT_FALSE(counter->pieces().right.isNull());
    for (const QImage& glyph : counter->pieces().glyphs)
        EXPECT_FALSE(glyph.isNull());
}

TEST_F(ZTGL2DCounterGLTest, TimeSourcesKeepRealTimeWhileAnExportStretchesTheTimeline)
{
    load({counterItem(QStringLiteral("[0.0] s"), 0)});
    ZTGL2DCounter* counter = counterAt({0});
    ASSERT_TRUE(counter);
    counter->SetTimeParameterTo(ZTGL2DCounter::kTagSource, CounterValueSource::kAnimationSeconds);
    EXPECT_EQ(valueAt(*counter, 60), "1.0");
    // An export at factor 2 has twice the frames for the same time, so frame 120 still prints 1.0
    // second, as frame 60 did before.
    gExportResampleFactor = 2.0;
    EXPECT_EQ(valueAt(*counter, 120), "1.0");
    // Source 64 is a parameter and not a time, so the value set under that tag prints unchanged
    // although the factor is still 2.
    counter->SetTimeParameterTo(ZTGL2DCounter::kTagSource, 64);
    counter->SetTimeParameterTo(64, 3.0f);
    counter->CalculateParameterValue();
    EXPECT_EQ(counter->valueString(), "3.0");
    // The factor is global: left at 2 it would halve the times in later tests of this process. The
    // checks since it was set are EXPECTs, so a failure does not skip this line.
    gExportResampleFactor = 1.0;
}

TEST_F(ZTGL2DCounterGLTest, ScaleAndOffsetApplyBeforePrinting)
{
    load({counterItem(QStringLiteral("[0]"), 0)});
    ZTGL2DCounter* counter = counterAt({0});
    ASSERT_TRUE(counter);
    counter->SetTimeParameterTo(ZTGL2DCounter::kTagSource, 64);
    counter->SetTimeParameterTo(ZTGL2DCounter::kTagScale, 2.0f);
    counter->SetTimeParameterTo(ZTGL2DCounter::kTagOffset, 1.0f);
    counter->SetTimeParameterTo(64, 3.0f);
    // Scale comes first and offset second: 3 * 2 + 1 = 7, where the other order would give 8.
    counter->CalculateParameterValue();
    EXPECT_EQ(counter->valueString(), "7");
    // Tags the counter does not know are ignored.
    counter->SetTimeParameterTo(1499, 5.0f);
    EXPECT_EQ(counter->GetTimeParameter(1499), 0.0f);
    EXPECT_EQ(counter->GetTimeParameter(ZTGL2DCounter::kTagScale), 2.0f);
}

// A document or a field may hold a scale, an offset or a source that is not a finite number: the
// counter keeps the value it had (or its default) and goes on printing.
TEST_F(ZTGL2DCounterGLTest, NumbersThatAreNotFiniteKeepTheCounterPrinting)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Dict item = counterItem(QStringLiteral("[00]"), 0);
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    // The damaged scale and offset enter through the document here and must fall back to 1 and 0,
    // so that 7 prints as 07.
    castDict.set("gParameter", 64);
    castDict.set("gParameterScale", nan);
    castDict.set("gParameterOffset", -inf);
    load({item});
    ZTGL2DCounter* counter = counterAt({0});
    ASSERT_TRUE(counter);
    counter->SetTimeParameterTo(64, 7.0f);
    counter->CalculateParameterValue();
    EXPECT_EQ(counter->valueString(), "07");
    // Nine settings that must all be ignored. The source is refused as well, so the counter goes
    // on reading parameter 64.
    for (const int tag : {ZTGL2DCounter::kTagSource, ZTGL2DCounter::kTagScale, ZTGL2DCounter::kTagOffset})
        for (const float value : {nan, inf, -inf})
            counter->SetTimeParameterTo(tag, value);
    counter->CalculateParameterValue();
    EXPECT_EQ(counter->valueString(), "07");
    const Dict undo = counter->GetUndoCastDictWithKeys({"gParameterScale", "gParameterOffset"});
    // An undo snapshot is the third way in, after the document and the tags, and has to reject the
    // same numbers.
    Dict damaged = undo;
    damaged.set("gParameterScale", inf);
    damaged.set("gParameterOffset", nan);
    counter->SetUndoCastDictWithDict(damaged);
    counter->CalculateParameterValue();
    EXPECT_EQ(counter->valueString(), "07");
}

// Linked to a sprite, the local-time sources read the linked sprite's span, and its parameters are taken at
// its own local frame whatever the counter's start.
TEST_F(ZTGL2DCounterGLTest, ALinkedSpriteGivesItsTimeAndParametersInsideItsSpanOnly)
{
    // Parameter indexes double as source numbers: the cases below use 3 for this rotation and 0
    // for the position.
    const QString rotationX = AnimatableParameterTable::TimeKeyFromIndex(3);
    const QString positionX = AnimatableParameterTable::TimeKeyFromIndex(0);
    load({counterItem(QStringLiteral("[000]"), 30, 300),
          leaf(QStringLiteral("Ball"), 100, 50,
               Dict{{rotationX, curveThrough({{0, 0}, {50, 50}}).toValue()}, {positionX, Value(250.0f)}})});
    ZTGL2DCounter* counter = counterAt({0});
    ZTSprite* ball = sprite({1});
    ASSERT_TRUE(counter && ball);
    counter->LinkParameterToSprite(ball);
    EXPECT_EQ(counter->GetParameterLinkedSpriteName(), QStringLiteral("Ball"));
    // The link has two ends: the counter refers to the ball, and the ball lists the counter's
    // sprite among its owners.
    ASSERT_EQ(ball->mOwners().size(), 1u);
    EXPECT_EQ(ball->mOwners().front(), counter->sprite());

    struct Case
    {
        int source;
        int frame;
        const char* printed;
    };
    // Ball runs from 100 for 50 frames, and both 100 and 150 belong to its span: 150 prints 50,
    // while 99 and 151 print 0. The animation's own frame count is not bound to the span and
    // prints 151. At frame 125 the rotation is read at Ball's local frame 25, not at the counter's
    // 95, and the curve gives 25 there. The position is a constant 250 inside the span.
    const Case cases[] = {
        {CounterValueSource::kLocalFrames, 99, "000"},
        {CounterValueSource::kLocalFrames, 100, "000"},
        {CounterValueSource::kLocalFrames, 150, "050"},
        {CounterValueSource::kLocalFrames, 151, "000"},
        {CounterValueSource::kAnimationFrames, 151, "151"},
        {3, 125, "025"},
        {3, 160, "000"},
        {0, 120, "250"},
    };
    for (const Case& c : cases) {
        counter->SetTimeParameterTo(ZTGL2DCounter::kTagSource, static_cast<float>(c.source));
        EXPECT_EQ(valueAt(*counter, c.frame), c.printed) << "source " << c.source << " at " << c.frame;
    }

    // The link is kept by the linked sprite's place in the tree and made again when the document opens.
    const Dict saved = counter->GetCastDict();
    EXPECT_EQ(saved.getArray("parameterSpriteHierarchicalIndex").size(), 1u);
    // The new Ball has no curves; its place in the tree is what the link needs. The counter comes
    // before it in the list, so the saved place points at a sprite that follows.
    Dict reopenedItem = counterItem(QStringLiteral("[000]"), 30, 300);
    Dict spriteDict = reopenedItem.getDict("spriteDict");
    spriteDict.set("castDict", saved);
    reopenedItem.set("spriteDict", spriteDict);
    load({reopenedItem, leaf(QStringLiteral("Ball"), 100, 50)});
    // Sprites are looked up again by place from here on, because counter and ball belong to the
    // tree loaded earlier.
    ASSERT_TRUE(counterAt({0}));
    EXPECT_EQ(counterAt({0})->GetParameterLinkedSprite(), sprite({1}));

    // A linked sprite going away leaves the counter counting its own values.
    counterAt({0})->RemoveAllLinksToMe(sprite({1}));
    EXPECT_EQ(counterAt({0})->GetParameterLinkedSprite(), nullptr);
    EXPECT_TRUE(sprite({1})->mOwners().empty());
    EXPECT_EQ(counterAt({0})->GetParameterLinkedSpriteName(), QStringLiteral("me"));
    EXPECT_FALSE(counterAt({0})->GetCastDict().contains("parameterSpriteHierarchicalIndex"));
}

TEST_F(ZTGL2DCounterGLTest, UndoSnapshotsBringBackTheTextAndTheSettings)
{
    load({counterItem(QStringLiteral("Speed [00.0]"), 0)});
    ZTGL2DCounter* counter = counterAt({0});
    ASSERT_TRUE(counter);
    const QStringList keys{"gParameter", "gParameterScale", "gParameterOffset", "textData",
                           "parameterSpriteHierarchicalIndex"};
    // The snapshot is taken before the changes and holds just the listed keys, so whatever an edit
    // can alter has to be named in them.
    const Dict before = counter->GetUndoCastDictWithKeys(keys);
    counter->SetTimeParameterTo(ZTGL2DCounter::kTagSource, -4);
    counter->SetTimeParameterTo(ZTGL2DCounter::kTagScale, 3);
    QTextDocument other;
    other.setPlainText(QStringLiteral("Height [0000] m"));
    counter->SetString(other);
    // Setting a text derives the format again: four zeros without decimals give %04.00f.
    EXPECT_EQ(counter->fieldFormat().formatter(), "%04.00f");
    counter->SetUndoCastDictWithDict(before);
    // -1 is the source a new counter starts with, the local frames.
    EXPECT_EQ(counter->valueSource(), -1);
    EXPECT_EQ(counter->GetTimeParameter(ZTGL2DCounter::kTagScale), 1.0f);
    EXPECT_EQ(counter->GetString()->toPlainText(), QStringLiteral("Speed [00.0]"));
    // Restoring the text has to rebuild the format too, or the old text would print with the other
    // text's field.
    EXPECT_EQ(counter->fieldFormat().formatter(), "%04.01f");
    // An empty text changes nothing.
    counter->SetString(QTextDocument());
    EXPECT_EQ(counter->GetString()->toPlainText(), QStringLiteral("Speed [00.0]"));
}

// A counter without a readable text shows the default one at once; one without a field shows its text.
TEST_F(ZTGL2DCounterGLTest, MissingOrMalformedTextsStillShowText)
{
    Dict item = counterItem(QStringLiteral("x"));
    // These are copies, unlike the references in counterItem, so each level is written back from
    // the inside out; otherwise the removal would never reach the item.
    Dict spriteDict = item.getDict("spriteDict");
    Dict cast = spriteDict.getDict("castDict");
    cast.remove("textData");
    spriteDict.set("castDict", cast);
    item.set("spriteDict", spriteDict);
    load({item, counterItem(QStringLiteral("Speed ]0["))});
    ZTGL2DCounter* fallback = counterAt({0});
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->GetString()->toPlainText(), QStringLiteral("The [0000] is dynamic"));
    EXPECT_EQ(valueAt(*fallback, 5), "0005");
    ZTGL2DCounter* malformed = counterAt({1});
    ASSERT_TRUE(malformed);
    // Without a field there is no value to print, and the text is kept as the left piece so that
    // it still shows.
    EXPECT_FALSE(malformed->fieldFormat().hasField());
    EXPECT_FALSE(malformed->pieces().left.isNull());
    EXPECT_TRUE(valueAt(*malformed, 5).isEmpty());
    const QImage drawn = draw(*malformed, 5);
    // The corner lies outside the counter's box and so has the clear colour; pixels that differ
    // from it are text.
    const QColor clear = drawn.pixelColor(0, 0);
    int textPixels = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            textPixels += drawn.pixelColor(x, y) != clear ? 1 : 0;
    EXPECT_GT(textPixels, 50);
}

// Right alignment puts the right text's right edge on the box's right edge; the number changes the picture.
TEST_F(ZTGL2DCounterGLTest, CountersMatchTheirReviewedImages)
{
    load({counterItem(QStringLiteral("Speed [00.0] km/h"), 0, 200, Qt::AlignHCenter),
          counterItem(QStringLiteral("T [0000]"), 0, 200, Qt::AlignRight)});
    ZTGL2DCounter* centred = counterAt({0});
    ZTGL2DCounter* right = counterAt({1});
    ASSERT_TRUE(centred && right);
    // The layout follows the paragraph's alignment: centred text is laid out from the middle,
    // right-aligned text from the right edge.
    EXPECT_EQ(centred->layout(), ZTGL2DCounter::kFromCenter);
    EXPECT_EQ(right->layout(), ZTGL2DCounter::kRightToLeft);
    centred->SetTimeParameterTo(ZTGL2DCounter::kTagSource, CounterValueSource::kAnimationSeconds);
    EXPECT_TRUE(
        ImageComparison::imageMatchesFile(draw(*centred, 75), ORVANTI_FIXTURES_DIR "/text/counter.png", 3));
    // Frame 75 is 1.25 seconds and frame 200 is 3.33, so the digits differ by more than the
    // tolerance of 3.
    EXPECT_FALSE(ImageComparison::imagesMatch(draw(*centred, 75), draw(*centred, 200), 3));

    // The counter's box is 300 wide, centred in the 320-pixel picture: its right edge is column 310.
    const QImage drawn = draw(*right, 42);
    const QColor clear = drawn.pixelColor(0, 0);
    int rightmost = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) != clear)
                rightmost = std::max(rightmost, x);
    // The text may end a few columns before 310, because the last digit's picture can have a blank
    // edge.
    EXPECT_GE(rightmost, 300);
    EXPECT_LE(rightmost, 310);
}

// The box of a new counter is its text's, so the selection frame holds the default text (which is wider
// than any fixed box); an edit gives the box the new text's extent, and the text then lies inside it.
TEST_F(ZTGL2DCounterGLTest, TheBoxFollowsTheText)
{
    // The item is taken as newCounterItem makes it, without counterItem's fixed box, so the size
    // comes from measuring the text.
    load({TextItemDicts::newCounterItem(counterText(QStringLiteral("The [0000] is dynamic"), Qt::AlignHCenter, 72),
                                        0, 200)});
    ZTGL2DCounter* counter = counterAt({0});
    ASSERT_TRUE(counter);
    // Parameters 6 and 7 are the box's width and height. They are read at each call, so the same
    // lambda sees the box after the edit.
    const auto box = [this] { return QSizeF(sprite({0})->GetTimeParameter(6), sprite({0})->GetTimeParameter(7)); };
    // Sizes are kept as floats.
    const auto fits = [&box](const QSizeF& extent) {
        return box().width() == float(extent.width()) && box().height() == float(extent.height());
    };
    const QSizeF extent = counter->textExtent();
    const CounterPieceRenderer::Pieces& pieces = counter->pieces();
    // Glyph 3 is the digit 0, and the field [0000] needs four of them between the left and right
    // pieces.
    EXPECT_GE(extent.width(), pieces.left.width() + 4 * pieces.glyphs[3].width() + pieces.right.width());
    EXPECT_EQ(extent.height(), pieces.left.height());
    EXPECT_TRUE(fits(extent));

    QTextDocument edited;
    QTextCursor cursor(&edited);
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(24);
    format.setForeground(Qt::white);
    cursor.insertText(QStringLiteral("Speed [00.0]"), format);
    counter->SetString(edited);
    EXPECT_TRUE(fits(counter->textExtent()));
    // The box must fit the 320 by 220 picture; text cut off at the picture's edge would escape the
    // pixel check below.
    ASSERT_LT(box().width(), 300.0);
    ASSERT_LT(box().height(), 200.0);

    // Every drawn pixel lies inside the box, centred in the picture; the text reaches its bottom edge.
    const QImage drawn = draw(*counter, 0);
    const QColor clear = drawn.pixelColor(0, 0);
    QRect inked;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixelColor(x, y) != clear)
                inked |= QRect(x, y, 1, 1);
    const QRectF frame(drawn.width() / 2.0 - box().width() / 2, drawn.height() / 2.0 - box().height() / 2,
                       box().width(), box().height());
    // With nothing drawn the containment check would say nothing about the text.
    ASSERT_FALSE(inked.isEmpty());
    // One pixel of slack on each side allows for a box whose edges fall between pixels.
    EXPECT_TRUE(frame.adjusted(-1, -1, 1, 1).contains(QRectF(inked))) << inked.x() << "," << inked.y() << " "
                                                                       << inked.width() << "x" << inked.height();
}

} // namespace
