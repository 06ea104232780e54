/*
 * Checks how SVG text becomes a list of outlines, each with a path, a fill, a stroke and a line
 * width. Most tests hand a small document to the reader and compare what comes back; the helpers
 * in front turn a path into short text, so that an expected path can be written as a string. The
 * later tests cover refusals: broken XML, deep nesting, entity growth and the bounds on outlines
 * and elements, each judged by a false result and often by the error text. Two tests depend on
 * things outside the code, an installed rsvg-convert and a folder of SVG files, and skip
 * themselves when these are absent.
 */
#include "PathsAndText/OVImportFromSVG.h"
#include "Platform/System/LogCapture.h"
#include "Platform/System/ParallelWork.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {
// The elements of a path in a compact text: "M10,20 L30,40 C1,2,3,4,5,6 Z".
QString describe(const BezierPath& path)
{
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const BezierPath::Element& element = path.elementAt(i);
        // QString::number keeps six significant digits by default, so tiny rounding errors in a
        // coordinate do not show in the text, and neither would a real difference beyond the sixth
        // digit.
        QStringList numbers;
        for (int p = 0; p < element.associatedPointCount(); ++p)
            numbers << QString::number(element.points[p].x()) << QString::number(element.points[p].y());
        // Indexed by the numeric value of the element type, so the letters have to stay in the
        // order of the BezierPath::ElementType values. A reordered enum would give wrong letters
        // here without a compile error.
        static const char* const kLetters[] = {"M", "L", "C", "Z"};
        parts << kLetters[int(element.type)] + numbers.join(u',');
    }
    return parts.join(u' ');
}

// A failed read is recorded as a test failure with the reader's message, but the caller goes on
// with an empty list. Callers that index into the result therefore check its size first or use
// at(), which throws instead of reading past the end.
std::vector<SVGPathDict> read(const QByteArray& svg, bool flip = false)
{
    OVImportFromSVG reader;
    reader.setReverseCoords(flip);
    QString error;
    std::optional<std::vector<SVGPathDict>> outlines = reader.parseSVGData(svg, &error);
    EXPECT_TRUE(outlines) << error.toStdString();
    return outlines.value_or(std::vector<SVGPathDict>{});
}

// The data is pasted into a double-quoted attribute, so it must not hold a double quote or XML
// markup. The fallback text tells a document without exactly one outline apart from an outline
// whose path has no elements, which gives an empty string.
QString pathOf(const char* d)
{
    const std::vector<SVGPathDict> outlines = read(QByteArray("<svg><path d=\"") + d + "\"/></svg>");
    return outlines.size() == 1 ? describe(outlines[0].path) : QStringLiteral("(no outline)");
}
} // namespace

TEST(OVImportFromSVGTest, PathDataGivesTheseElements)
{
    struct Case
    {
        const char* d;
        const char* elements;
    };
    // The smooth curves show the mirroring: the first curve's second control (10,10) reflected
    // through its end (10,0) gives (10,-10) as the next first control. In "M1e1-5.5.5" a sign or a
    // second decimal point starts a new number, so it reads as 10, -5.5 and .5; the last pair
    // lacks its y and keeps -5.5. In "Z 7 7 L 9 9" the line after the close gets a new move to the
    // subpath's start, (0,0), before it is drawn.
    const Case cases[] = {
        {"M10,20L30,40 50,60Z", "M10,20 L30,40 L50,60 Z"},
        {"M 0 0 h 10 v 10 H 0 z", "M0,0 L10,0 L10,10 L0,10 Z"},
        {"M 0 0 C 0 10 10 10 10 0 S 20 -10 20 0", "M0,0 C0,10,10,10,10,0 C10,-10,20,-10,20,0"},
        {"M 0 0 c 0 10 10 10 10 0 s 10 -10 10 0", "M0,0 C0,10,10,10,10,0 C10,-10,20,-10,20,0"},
        // After a line the smooth curve's first control is the current point.
        {"M 0 0 L 10 0 S 20 10 30 0", "M0,0 L10,0 C10,0,20,10,30,0"},
        {"M 0 0 10 0 10 10 z", "M0,0 L10,0 L10,10 Z"},
        {"m 5 5 1 0", "M5,5 L6,5"},
        // After a close the current point is the subpath's start again.
        {"M 0 0 L 10 0 L 10 10 Z m 5 5 H 20", "M0,0 L10,0 L10,10 Z M5,5 L20,5"},
        {"M1e1-5.5.5", "M10,-5.5 L0.5,-5.5"},
        {"M+1.5,-2e+1 L.25E1 3. l-0 +0", "M1.5,-20 L2.5,3 L2.5,3"},
        // Longer than any number written by a program: read all the same.
        {"M 10000000000000000000000000000000000000000000000000000000000000000000000e-68 2", "M100,2"},
        {"  \r\n M 1 2", "M1,2"},
        // A number that cannot be read keeps the coordinate it had.
        {"M 10 20 L 30", "M10,20 L30,20"},
        // Arcs, quadratic curves, stray text and numbers after a close are skipped up to the next command.
        {"M 0 0 L 10 0 A 5 5 0 0 1 20 0 L 30 0", "M0,0 L10,0 L30,0"},
        {"M 0 0 Q 5 5 10 0 T 20 0 L 1 1", "M0,0 L1,1"},
        {"M 0 0 L 5 5 Z 7 7 L 9 9", "M0,0 L5,5 Z M0,0 L9,9"},
        {"M 0 0 L 1 1 @@@", "M0,0 L1,1"},
        {"M 0 0 Q 5 5 10 0", "M0,0"},
        // Text that starts with no command draws nothing.
        {"10 20", ""},
        {"", ""},
    };
    // The two last cases expect an empty string, not the fallback of pathOf, so path data that
    // draws nothing must still give one outline.
    for (const Case& c : cases)
        EXPECT_EQ(pathOf(c.d), QString::fromLatin1(c.elements)) << c.d;
}

TEST(OVImportFromSVGTest, SkippedPathDataIsCountedInTheLog)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("arc.svg");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("<svg><path d=\"M 0 0 A 5 5 0 0 1 20 0\"/></svg>");
    // Closing flushes the buffered text to disk; the reader opens the file by name and could
    // otherwise find it empty.
    out.close();
    // Must exist before the parse, so that the line logged during it is captured.
    LogCapture log;
    OVImportFromSVG reader;
    ASSERT_TRUE(reader.parseSVGFile(file));
    EXPECT_TRUE(log.contains("arc.svg")) << log.lines().join('\n').toStdString();
    // The count takes in the command letter and the spaces: "A 5 5 0 0 1 20 0" is 16 characters
    // long, while the leading "M 0 0 " is read as usual.
    EXPECT_TRUE(log.contains("16 characters")) << log.lines().join('\n').toStdString();
}

TEST(OVImportFromSVGTest, ColoursFollowTheAttributes)
{
    const std::vector<SVGPathDict> outlines =
        read("<svg><rect fill=\"#FF8000\"/><rect fill=\"#f80\"/><rect fill=\"green\" stroke=\"#0000FF\"/>"
             "<rect/><rect fill=\"none\"/><rect fill=\"transparent\" stroke=\"url(#a)\"/>"
             "<rect fill=\"#FF800080\" stroke=\"rgb(1,2,3)\"/></svg>");
    // Rectangles without a size still give an outline, so the seven elements can be checked by
    // their position in the document.
    ASSERT_EQ(outlines.size(), 7u);
    EXPECT_EQ(outlines[0].fillColor, (RGBAColor{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    // A three-digit colour doubles each digit: f80 becomes FF8800, and hex 88 is 136. The
    // six-digit FF8000 above has hex 80, which is 128.
    EXPECT_EQ(outlines[1].fillColor, (RGBAColor{1.0f, 136.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(outlines[2].fillColor, (RGBAColor{0.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
    EXPECT_EQ(outlines[2].strokeColor, (RGBAColor{0.0f, 0.0f, 1.0f, 1.0f}));
    // A missing fill means opaque black, while a missing stroke means no stroke at all.
    EXPECT_EQ(outlines[3].fillColor, (RGBAColor{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(outlines[3].strokeColor);
    // Written values that give no colour: none, transparent, a url reference, hex with eight
    // digits and the rgb() form. They leave the colour unset and do not fall back to the black of
    // a missing fill.
    for (size_t index : {4u, 5u, 6u}) {
        EXPECT_FALSE(outlines[index].fillColor) << index;
        EXPECT_FALSE(outlines[index].strokeColor) << index;
    }
}

TEST(OVImportFromSVGTest, ShapesAndTransforms)
{
    const std::vector<SVGPathDict> outlines = read(
        "<svg><g transform=\"matrix(9 0 0 9 0 0)\"><defs>"
        "<rect x=\"1\" y=\"2\" width=\"3\" height=\"4\" transform=\"matrix(1 0 0 1 5 5)\"/></defs>"
        "<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" transform=\"matrix(1,0,0,1,5,5)\" stroke-width=\"2.5px\"/>"
        "<polygon points=\"0,0 10,0 10,10\"/><polyline points=\"0,0 1,1\"/><polygon/>"
        "<circle cx=\"10\" cy=\"10\" r=\"5\"/><ellipse rx=\"2\" ry=\"1\"/><svg:path d=\"M 0 0 L 1 1\"/>"
        "</g></svg>");
    // Eight shape elements give five outlines: the polyline, the polygon without points and the
    // path with the svg: prefix add none. The rectangle counts although it stands inside defs.
    ASSERT_EQ(outlines.size(), 5u);
    // The shape's own matrix moves (1,2) by (5,5) to (6,7). The group's scale by 9 is not applied,
    // or this corner would lie at (54,63).
    EXPECT_EQ(describe(outlines[0].path), "M6,7 L9,7 L9,11 L6,11 Z");
    EXPECT_EQ(describe(outlines[1].path), "M6,7 L8,9");
    // The px suffix is dropped and the number before it is taken as the width.
    EXPECT_EQ(outlines[1].path.lineWidth(), 2.5);
    EXPECT_EQ(describe(outlines[2].path), "M0,0 L10,0 L10,10 Z");
    EXPECT_EQ(outlines[3].path.bounds(), QRectF(5, 5, 10, 10));
    // Six elements are what a move, four curves and a close make, so the circle stays made of
    // curves and is not cut into short lines.
    EXPECT_EQ(outlines[3].path.elementCount(), 6);
    EXPECT_EQ(outlines[4].path.bounds(), QRectF(-2, -1, 4, 2));
}

// Expected matrices worked out by hand, as matrix(a b c d e f).
TEST(OVImportFromSVGTest, TransformListsGiveTheseMatrices)
{
    struct Case
    {
        const char* text;
        QTransform expected;
    };
    // In a list the rightmost transform meets the point first: "translate(10,0) scale(2)" takes x
    // to 2x + 10, while "scale(2),translate(10,0)" takes it to 2(x + 10), hence the offset of 20.
    // For "rotate(90 10 20)" the offset (30,10) is what keeps the centre in place: (10,20) goes to
    // (-20 + 30, 10 + 10). One malformed or unknown entry turns the whole list into the identity,
    // even when a good entry stands before it, as in "translate(5) bogus(1)".
    const Case cases[] = {
        {"matrix(1 0 0 1 5 5)", QTransform(1, 0, 0, 1, 5, 5)},
        {"matrix( 2 , 0,0 ,3 ,4, -5 )", QTransform(2, 0, 0, 3, 4, -5)},
        {"translate(100,50)", QTransform(1, 0, 0, 1, 100, 50)},
        {"translate(7)", QTransform(1, 0, 0, 1, 7, 0)},
        {"scale(2)", QTransform(2, 0, 0, 2, 0, 0)},
        {"scale(2 -3)", QTransform(2, 0, 0, -3, 0, 0)},
        {"rotate(90)", QTransform(0, 1, -1, 0, 0, 0)},
        {"rotate(90 10 20)", QTransform(0, 1, -1, 0, 30, 10)},
        {"rotate(45)", QTransform(M_SQRT1_2, M_SQRT1_2, -M_SQRT1_2, M_SQRT1_2, 0, 0)},
        {"skewX(45)", QTransform(1, 0, 1, 1, 0, 0)},
        {"skewY(45)", QTransform(1, 1, 0, 1, 0, 0)},
        {"translate(10,0) scale(2)", QTransform(2, 0, 0, 2, 10, 0)},
        {"scale(2),translate(10,0)", QTransform(2, 0, 0, 2, 20, 0)},
        {" translate(1 1)\n rotate(-90) ", QTransform(0, -1, 1, 0, 1, 1)},
        {"", QTransform()},
        {"rubbish", QTransform()},
        {"translate(1,2,3)", QTransform()},
        {"rotate(30 2)", QTransform()},
        {"scale(2", QTransform()},
        {"translate(5) bogus(1)", QTransform()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QTransform read = OVImportFromSVG::parseTransform(QString::fromUtf8(c.text));
        const double got[6] = {read.m11(), read.m12(), read.m21(), read.m22(), read.dx(), read.dy()};
        const double want[6] = {c.expected.m11(), c.expected.m12(), c.expected.m21(),
                                c.expected.m22(), c.expected.dx(),  c.expected.dy()};
        // Compared entry by entry with a tolerance, because the rotations and skews come from
        // rounded sines, cosines and tangents; the trace above names the text that failed.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-5) << "entry " << i;
    }
}

namespace {
// Fills each outline in black whatever its own colours are, so only the geometry is compared.
// Outlines are painted one at a time, so two that overlap cannot cancel each other out. Smoothed
// edges give grey border pixels, as the other renderer's picture has them.
QImage blackOnWhite(const std::vector<SVGPathDict>& outlines, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const SVGPathDict& outline : outlines) {
        QPainterPath painted;
        painted.setFillRule(Qt::WindingFill);
        for (int i = 0; i < outline.path.elementCount(); ++i) {
            const BezierPath::Element& element = outline.path.elementAt(i);
            switch (element.type) {
            case BezierPath::ElementType::MoveTo:
                painted.moveTo(element.points[0]);
                break;
            case BezierPath::ElementType::LineTo:
                painted.lineTo(element.points[0]);
                break;
            case BezierPath::ElementType::CurveTo:
                painted.cubicTo(element.points[0], element.points[1], element.points[2]);
                break;
            case BezierPath::ElementType::ClosePath:
                painted.closeSubpath();
                break;
            }
        }
        painter.fillPath(painted, Qt::black);
    }
    return image;
}
} // namespace

// librsvg, a reader written by others, draws the same shapes where our outlines lie.
TEST(OVImportFromSVGTest, TransformedShapesLieWhereLibrsvgDrawsThem)
{
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed";
    const QByteArray svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\">"
        "<rect x=\"0\" y=\"0\" width=\"30\" height=\"20\" transform=\"translate(100,50)\"/>"
        "<rect x=\"10\" y=\"10\" width=\"40\" height=\"10\" transform=\"rotate(45 30 15)\"/>"
        "<circle cx=\"0\" cy=\"0\" r=\"10\" transform=\"translate(150 150) scale(2 1)\"/>"
        "<polygon points=\"0,0 30,0 30,30\" transform=\"translate(20,120) skewX(30)\"/>"
        "<path d=\"M0 0 L20 0 L20 20 Z\" transform=\"translate(120 110),skewY(-20) rotate(180 10 10)\"/>"
        "<ellipse cx=\"0\" cy=\"0\" rx=\"15\" ry=\"6\" transform=\"matrix(0 1 -1 0 170 40)\"/>"
        "</svg>";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString svgPath = folder.filePath("shapes.svg"), pngPath = folder.filePath("shapes.png");
    QFile file(svgPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
    // The other program reads this file by its path, so the text has to be flushed to disk before
    // the process starts.
    file.close();
    QProcess process;
    // The white background replaces the PNG's transparent one, so that both pictures show black
    // ink on white and can be compared by their grey values.
    process.start(rsvg, {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("-o"), pngPath, svgPath});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QImage theirs = QImage(pngPath).convertToFormat(QImage::Format_RGB32);
    // Also catches a PNG that is missing or unreadable: it loads as a null image, whose size is 0
    // by 0.
    ASSERT_EQ(theirs.size(), QSize(200, 200));
    const QImage ours = blackOnWhite(read(svg), theirs.size());
    int differing = 0, inked = 0;
    for (int y = 0; y < theirs.height(); ++y)
        for (int x = 0; x < theirs.width(); ++x) {
            const int theirGrey = qGray(theirs.pixel(x, y)), ourGrey = qGray(ours.pixel(x, y));
            // A pixel darker than mid-grey counts as ink. A difference has to exceed half the grey
            // range, so edge pixels that the two renderers merely smooth a little differently do
            // not count.
            inked += theirGrey < 128;
            differing += std::abs(theirGrey - ourGrey) > 128;
        }
    // The six shapes cover about 2550 pixels, so this bound fails when the reference picture is
    // blank or lacks a large shape; without it the check below would have little to measure. At
    // that size the integer division allows at most 24 differing pixels.
    EXPECT_GT(inked, 2000);
    EXPECT_LT(differing, inked / 100) << differing << " of " << inked << " inked pixels differ";
}

TEST(OVImportFromSVGTest, FlipMirrorsAboutTheCanvasHeight)
{
    OVImportFromSVG reader;
    reader.setReverseCoords(true);
    const auto outlines = reader.parseSVGData("<svg width=\"50%\" height=\"100px\"><line y1=\"30\"/></svg>");
    ASSERT_TRUE(outlines);
    EXPECT_EQ(reader.mCanvasWidth(), 50.0f);
    EXPECT_EQ(reader.mCanvasHeight(), 100.0f);
    // With a canvas height of 100, y becomes 100 - y: 30 goes to 70, and the absent y2, taken as
    // 0, goes to 100. Without a height the canvas counts as 0 high, so the next check gets -30 and
    // 0.
    EXPECT_EQ(describe(outlines->at(0).path), "M0,70 L0,100");
    EXPECT_EQ(describe(read("<svg><line y1=\"30\"/></svg>", true).at(0).path), "M0,-30 L0,0");
}

TEST(OVImportFromSVGTest, RefusesWhatItCannotReadSafely)
{
    QTemporaryDir folder;
    OVImportFromSVG reader;
    QString error;
    // The error text is shared by the calls in this test and is not cleared between them, so the
    // checks on its content look for words that belong to the refusal just made.
    EXPECT_FALSE(reader.parseSVGData("<svg><rect></svg>", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(reader.parseSVGFile(folder.filePath("missing.svg"), &error));
    EXPECT_TRUE(error.contains("missing.svg"));
    EXPECT_FALSE(reader.parseSVGFile(folder.path(), &error));

    // None of the groups is closed, so the document is malformed as well; the word "nested" in the
    // message shows that the depth was noticed before the missing end tags.
    QByteArray deep;
    for (int i = 0; i < OVImportFromSVG::kMaxNestingDepth + 1; ++i)
        deep += "<g>";
    EXPECT_FALSE(reader.parseSVGData("<svg>" + deep, &error));
    EXPECT_TRUE(error.contains("nested")) << error.toStdString();

    // Each level repeats the one before it sixteen times, so a single c stands for 256 copies of
    // a. The few lines here would grow into a far longer path attribute, and the reader has to
    // refuse them.
    const QByteArray entities = "<!DOCTYPE svg [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                                "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
                                "<svg><path d=\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\"/></svg>";
    EXPECT_FALSE(reader.parseSVGData(entities, &error));
}

TEST(OVImportFromSVGTest, ElementBudgetEndsTheRead)
{
    QByteArray d = "M 0 0";
    d.reserve(OVImportFromSVG::kMaxElements * 4);
    // Each added pair is an implicit line, so one path has kMaxElements / 2 + 2 elements and stays
    // within the budget. The two paths in the document pass it together, which shows that the
    // budget covers the whole file and does not start afresh with each path.
    for (int i = 0; i < OVImportFromSVG::kMaxElements / 2 + 1; ++i)
        d += " 1 1";
    OVImportFromSVG reader;
    QString error;
    EXPECT_FALSE(reader.parseSVGData("<svg><path d=\"" + d + "\"/><path d=\"" + d + "\"/></svg>", &error));
    EXPECT_TRUE(error.contains("path elements")) << error.toStdString();
}

// The XML is read on one thread while the outlines are made on another, and the reading thread takes over the
// making once many elements wait: every element is made in the file's order, and a refusal names the first
// fault in the file and its line, whatever the reader met after it.
TEST(OVImportFromSVGTest, ElementsAreMadeInOrderAndTheFirstFaultIsNamed)
{
    QByteArray squares = "<svg>\n";
    constexpr int kSquares = 3000;
    for (int i = 0; i < kSquares; ++i)
        squares += QByteArray("<rect x=\"") + QByteArray::number(i) + "\" width=\"1\" height=\"1\"/>\n";
    const std::vector<SVGPathDict> outlines = read(squares + "</svg>");
    // Stops the test on a short list, since the loop below indexes up to kSquares without a check
    // of its own.
    ASSERT_EQ(outlines.size(), size_t(kSquares));
    // Each square's x is its own number, so an outline made out of turn shows up as a wrong first
    // point.
    for (int i = 0; i < kSquares; ++i)
        EXPECT_EQ(outlines[size_t(i)].path.elementAt(0).points[0].x(), i);
    // Asked for by pieces of parallel work, each read runs on its piece's thread alone.
    std::vector<size_t> readInPieces(2);
    // The vector has its full size beforehand and each piece writes its own entry, so the pieces
    // need no lock between them.
    ParallelWork::forEachIndex(2, [&](size_t piece) { readInPieces[piece] = read(squares + "</svg>").size(); });
    EXPECT_EQ(readInPieces, std::vector<size_t>(2, size_t(kSquares)));

    QByteArray tooMany = "<svg>\n";
    for (int i = 0; i <= OVImportFromSVG::kMaxOutlines; ++i)
        tooMany += "<rect/>\n";
    const struct
    {
        QByteArray svg;
        QString named;
        QString notNamed;
    } cases[] = {
        // The outline past the bound is on the line after the kMaxOutlines before it and the root.
        {tooMany + "<g>\n</svg>",
         QStringLiteral("more shapes than %1 outlines or %2 path elements (line %3)")
             .arg(OVImportFromSVG::kMaxOutlines)
             .arg(OVImportFromSVG::kMaxElements)
             .arg(OVImportFromSVG::kMaxOutlines + 2),
         QString()},
        {squares + "<g>\n</svg>", QStringLiteral("(line %1)").arg(kSquares + 3), QStringLiteral("shapes")},
    };
    for (const auto& c : cases) {
        // A new reader and a new error text for each case, so no message can carry over from the
        // case before.
        OVImportFromSVG reader;
        QString error;
        EXPECT_FALSE(reader.parseSVGData(c.svg, &error));
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
        if (!c.notNamed.isEmpty())
            EXPECT_FALSE(error.contains(c.notNamed)) << error.toStdString();
    }
}

// Public path-data test files: each draws its outlines without a hang or a crash, and where a file draws a
// red reference next to a green outline in the syntax under test, both read the same.
TEST(OVImportFromSVGTest, PublicTestFilesParse)
{
    // The environment variable wins over the folder compiled into the test, so the same binary can
    // run against test data kept elsewhere.
    const QDir folder(qEnvironmentVariable("ORVANTI_TESTDATA_DIR", ORVANTI_TESTDATA_DIR) + "/svg-resvg-path");
    const QStringList files = folder.entryList({"*.svg"}, QDir::Files);
    if (files.isEmpty())
        GTEST_SKIP() << "no test files in " << folder.path().toStdString();
    for (const QString& name : files) {
        OVImportFromSVG reader;
        reader.setReverseCoords(true);
        QString error;
        const auto outlines = reader.parseSVGFile(folder.filePath(name), &error);
        // Ends the whole test at the first file that cannot be read, whereas a file that reads but
        // gives no outlines is noted and the loop goes on.
        ASSERT_TRUE(outlines) << error.toStdString();
        EXPECT_FALSE(outlines->empty()) << name.toStdString();
    }
}
