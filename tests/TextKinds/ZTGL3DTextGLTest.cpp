#include "DocumentTreeFixture.h"
#include "GLTestContext.h"
#include "Objects/ObjectVersionScope.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/GlyphContours.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/ZTGL3DText.h"

#include <gtest/gtest.h>

#include <QPainterPath>
#include <QProcess>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

using namespace SpriteFixtures;

namespace {

std::unique_ptr<QTextDocument>
lineOf(const QString& text, const QString& family = QStringLiteral("DejaVu Sans"), double pointSize = 140)
{
    auto document = std::make_unique<QTextDocument>();
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(pointSize);
    QTextCursor(document.get()).insertText(text, format);
    return document;
}

Dict textItem(const QString& text, const QString& family = QStringLiteral("DejaVu Sans"))
{
    return TextItemDicts::new3DTextItem(RtfWriter().write(*lineOf(text, family)), text, 0, 100);
}

// Every wall segment's normal points out of the glyphs: a step along it leaves the filled caps, a step
// against it enters them.
struct WallCheck
{
    int segments = 0;
    int inwards = 0;
};

WallCheck wallsFacingInwards(const ZTGL3DText& text)
{
    QPainterPath area;
    area.setFillRule(Qt::WindingFill);
    for (const auto& polygon : text.profiles().faceArray())
        area.addPolygon(QPolygonF(QList<QPointF>(polygon.begin(), polygon.end())));
    const std::vector<float>& vertices = text.mesh().wallVertices();
    const std::vector<float>& normals = text.mesh().wallNormals();
    const std::vector<uint32_t>& quads = text.mesh().wallIndexes();
    WallCheck check;
    constexpr double kStep = 0.004;
    for (size_t q = 0; q + 3 < quads.size(); q += 4) {
        // back j-1, front j-1, front j, back j: the segment from j-1 to j with j's direction.
        const uint32_t from = quads[q], to = quads[q + 3];
        const QPointF a(vertices[3 * from], vertices[3 * from + 1]);
        const QPointF b(vertices[3 * to], vertices[3 * to + 1]);
        if (std::hypot(b.x() - a.x(), b.y() - a.y()) < 1e-3)
            continue;
        const QPointF middle = (a + b) / 2.0;
        const QPointF normal(normals[3 * to], normals[3 * to + 1]);
        const double length = std::hypot(normal.x(), normal.y());
        if (length == 0)
            continue;
        const QPointF step = normal / length * kStep;
        ++check.segments;
        if (area.contains(middle + step) || !area.contains(middle - step))
            ++check.inwards;
    }
    return check;
}

class ZTGL3DTextGLTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        ASSERT_TRUE(mGL.isValid()) << mGL.errorString().toStdString();
        mGL.makeCurrent();
    }

    ZTGL3DText* textAt(std::initializer_list<int> positions) const
    {
        ZTSprite* found = sprite(positions);
        return found ? dynamic_cast<ZTGL3DText*>(found->gCastOfSprite()) : nullptr;
    }

    GLTestContext mGL{QSize(64, 64)};
};

TEST_F(ZTGL3DTextGLTest, GlyphsHaveTheirContours)
{
    const std::pair<const char*, size_t> cases[] = {{"O", 2}, {"B", 3}, {"8", 3},
                                                    {"A", 2}, {"l", 1}, {" ", 0}};
    for (const auto& [glyph, contours] : cases)
        EXPECT_EQ(GlyphContours::contoursOfLine(*lineOf(QString::fromUtf8(glyph))).size(), contours) << glyph;
    // One line, the glyphs side by side: two O are twice the contours, the second to the right of the first.
    const std::vector<BezierPath> two = GlyphContours::contoursOfLine(*lineOf(QStringLiteral("OO")));
    ASSERT_EQ(two.size(), 4u);
    EXPECT_GT(two[2].bounds().left(), two[0].bounds().right());
    for (const BezierPath& contour : two)
        EXPECT_EQ(contour.currentPoint(), contour.elementAt(0).points[0]);
}

// fontTools, a font reader written by others, counts the same contours in the font file: holes, dots and
// separate strokes included.
TEST_F(ZTGL3DTextGLTest, ContourCountsAgreeWithFontTools)
{
    const QString characters = QStringLiteral("OB8A%&@gij");
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("-f"), QStringLiteral("%{file}"), QStringLiteral("DejaVu Sans")});
    ASSERT_TRUE(match.waitForFinished(30000));
    const QString fontFile = QString::fromLocal8Bit(match.readAllStandardOutput());
    ASSERT_FALSE(fontFile.isEmpty());
    const char* const script = R"(
import sys
try:
    from fontTools.ttLib import TTFont
    from fontTools.pens.recordingPen import RecordingPen
except ImportError:
    sys.exit(3)
font = TTFont(sys.argv[1])
glyphs = font.getGlyphSet()
names = font.getBestCmap()
for character in sys.argv[2]:
    pen = RecordingPen()
    glyphs[names[ord(character)]].draw(pen)
    print(sum(1 for operator, _ in pen.value if operator in ('closePath', 'endPath')))
)";
    QProcess fontTools;
    // Debian's own interpreter, where python3-fonttools installs the module.
    fontTools.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-c"), QString::fromUtf8(script), fontFile, characters});
    ASSERT_TRUE(fontTools.waitForFinished(60000));
    if (fontTools.exitCode() == 3)
        GTEST_SKIP() << "python3-fonttools is not installed";
    ASSERT_EQ(fontTools.exitCode(), 0) << fontTools.readAllStandardError().toStdString();
    const QStringList counts =
        QString::fromUtf8(fontTools.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(counts.size(), characters.size());
    for (qsizetype i = 0; i < characters.size(); ++i)
        EXPECT_EQ(GlyphContours::contoursOfLine(*lineOf(characters.mid(i, 1))).size(),
                  counts[i].trimmed().toULongLong())
            << characters.mid(i, 1).toStdString();
}

// DejaVu Sans runs its outer contours one way, the PostScript outlines of Nimbus Sans the other.
TEST_F(ZTGL3DTextGLTest, WallsFaceOutwardAndIntoTheHolesWhicheverWayTheFontRuns)
{
    load({textItem(QStringLiteral("OBA8"), QStringLiteral("DejaVu Sans")),
          textItem(QStringLiteral("OBA8"), QStringLiteral("Nimbus Sans"))});
    for (int position : {0, 1}) {
        ZTGL3DText* text = textAt({position});
        ASSERT_TRUE(text);
        EXPECT_EQ(text->profiles().faceArray().size(), 10u);
        ASSERT_FALSE(text->mesh().wallIndexes().empty());
        const WallCheck walls = wallsFacingInwards(*text);
        EXPECT_GT(walls.segments, 200);
        EXPECT_EQ(walls.inwards, 0) << "text " << position;
        EXPECT_FALSE(text->mesh().capIndexes().empty());
    }
}

TEST_F(ZTGL3DTextGLTest, ANewTextTakesTheSizeOfItsOutlines)
{
    load({textItem(QStringLiteral("Hi"))});
    ZTGL3DText* text = textAt({0});
    ASSERT_TRUE(text);
    ZTSprite* own = sprite({0});
    EXPECT_NEAR(own->mParametersCode()[6].front(), 2.0f * text->originalSizeW2(), 1e-3);
    EXPECT_NEAR(own->mParametersCode()[7].front(), 2.0f * text->originalSizeH2(), 1e-3);
    EXPECT_EQ(own->mParametersCode()[8].front(), 50.0f);
    // "Hi" in DejaVu Sans at 140 points is about as tall as a capital and as wide as two letters.
    EXPECT_GT(text->originalSizeH2() * 2, 90.0f);
    EXPECT_LT(text->originalSizeH2() * 2, 150.0f);
}

// The size curves follow the outlines' width and height, so the glyphs keep their size on the stage.
TEST_F(ZTGL3DTextGLTest, ALongerTextScalesTheSizeCurvesByItsWidth)
{
    load({textItem(QStringLiteral("I"))});
    ZTGL3DText* text = textAt({0});
    ZTSprite* own = sprite({0});
    ASSERT_TRUE(text && own);
    own->setAxisEntry(6, AxisEntry(curveThrough({{0, 100}, {50, 300}})));
    const float oldW2 = text->originalSizeW2();
    const float oldH2 = text->originalSizeH2();
    text->SetString(*lineOf(QStringLiteral("IIII")));
    const float width = text->originalSizeW2() / oldW2;
    EXPECT_GT(width, 3.0f);
    const SpriteValueTable& sizes = own->mParametersCode()[6];
    EXPECT_NEAR(sizes[0], 100.0f * width, 1e-2);
    EXPECT_NEAR(sizes[50], 300.0f * width, 1e-2);
    EXPECT_NEAR(own->mParametersCode()[7].front(), 2.0f * oldH2 * text->originalSizeH2() / oldH2, 1e-2);
}

// The document keeps the outlines: they are drawn as saved even when the font named is not installed, and
// an undo snapshot brings the text and its shapes back.
TEST_F(ZTGL3DTextGLTest, SavedOutlinesAndUndoSnapshotsRestoreTheShapes)
{
    load({textItem(QStringLiteral("Ab"))});
    ZTGL3DText* text = textAt({0});
    ASSERT_TRUE(text);
    Dict saved = text->GetCastDict();
    ASSERT_TRUE(saved.contains("mVertexArray") && saved.contains("mExtrudeArray"));
    const size_t capTriangles = text->mesh().capIndexes().size();

    saved.set("g3DStringData",
              RtfWriter().write(*lineOf(QStringLiteral("Ab"), QStringLiteral("No Such Face"))));
    Dict item = textItem(QStringLiteral("Ab"));
    Dict spriteDict = item.getDict("spriteDict");
    spriteDict.set("castDict", saved);
    item.set("spriteDict", spriteDict);
    load({item});
    ZTGL3DText* reopened = textAt({0});
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->mesh().capIndexes().size(), capTriangles);
    EXPECT_EQ(reopened->GetCastDict().value("mVertexArray"), saved.value("mVertexArray"));

    const Dict before = reopened->GetUndoCastDictWithKeys({"g3DStringData"});
    reopened->SetString(*lineOf(QStringLiteral("Xyz")));
    EXPECT_EQ(reopened->plainTextContent(), QStringLiteral("Xyz"));
    reopened->SetUndoCastDictWithDict(before);
    EXPECT_EQ(reopened->plainTextContent(), QStringLiteral("Ab"));
}

// A text of an old document whose three faces are opaque hides its inside; a face seen through, or a
// document of a later version, keeps what was stored.
TEST_F(ZTGL3DTextGLTest, OldDocumentsHideTheInsideOfOpaqueTexts)
{
    struct Case
    {
        int version;
        float backAlpha;
        bool shown;
    };
    const Case cases[] = {{908, 1.0f, false}, {500, 1.0f, false}, {908, 0.5f, true}, {909, 1.0f, true}};
    for (const Case& c : cases) {
        Dict item = textItem(QStringLiteral("O"));
        Dict spriteDict = item.getDict("spriteDict");
        Dict castDict = spriteDict.getDict("castDict");
        castDict.set("mShowInternalFaces", true);
        ValueArray faces;
        for (int face = 0; face < 3; ++face)
            faces.push_back(Dict{{"gFaceColor", GeometryStrings::colorString(
                                                    RGBAColor{1.0f, 1.0f, 1.0f, face == 1 ? c.backAlpha : 1.0f})}});
        castDict.set("mSurfacesArray", faces);
        spriteDict.set("castDict", castDict);
        item.set("spriteDict", spriteDict);
        {
            ObjectVersionScope scope(c.version);
            load({item});
        }
        ZTGL3DText* text = textAt({0});
        ASSERT_TRUE(text);
        EXPECT_EQ(text->GetShowInternalFaces(), c.shown) << c.version << " " << c.backAlpha;
    }
}

TEST_F(ZTGL3DTextGLTest, OnlySpacesClearTheShapes)
{
    load({textItem(QStringLiteral("O"))});
    ZTGL3DText* text = textAt({0});
    ASSERT_TRUE(text);
    text->SetString(*lineOf(QStringLiteral("   ")));
    EXPECT_TRUE(text->mesh().capIndexes().empty());
    EXPECT_TRUE(text->mesh().wallIndexes().empty());
    EXPECT_TRUE(text->GetCastDict().getArray("mVertexArray").empty());
}

// Control and format characters (codes pasted from elsewhere, soft hyphens, joiners, byte-order marks) have
// no form of their own: they leave no box of a missing glyph and no hyphen in the solid.
TEST_F(ZTGL3DTextGLTest, ControlAndFormatCharactersAddNoShapes)
{
    const size_t plain = GlyphContours::contoursOfLine(*lineOf(QStringLiteral("AB"))).size();
    const QString texts[] = {
        QStringLiteral("A\u0001B"), QStringLiteral("A\u001fB"), QStringLiteral("A\u007fB"),
        QStringLiteral("A\u0085B"), QStringLiteral("A\u00adB"), QStringLiteral("A\u200bB"),
        QStringLiteral("A\u200dB"), QStringLiteral("\ufeffAB"), QStringLiteral("A\tB")};
    for (const QString& text : texts)
        EXPECT_EQ(GlyphContours::contoursOfLine(*lineOf(text)).size(), plain)
            << text.toUtf8().toHex().toStdString();
}

} // namespace
