/*
 * Compares the filled area of tessellated caps with the same drawing rendered by an outside
 * program. The drawing goes one way through outline merging, cap building and OpenGL, the other
 * way through a temporary file and rsvg-convert. The two pictures are then matched pixel by pixel,
 * and the test is skipped where the program is not installed.
 */
#include "GLTestContext.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionMesh.h"
#include "PathsAndText/ExtrusionProfiles.h"
#include "PathsAndText/OVImportFromSVG.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <GL/gl.h>

#include <gtest/gtest.h>

namespace {

// Side of both pictures and of the drawing itself, so one drawing unit is one pixel and no scaling
// enters the comparison.
constexpr int kSide = 256;

// A letter with a hole, a circle of curves, two rectangles drawn in opposite directions that overlap, and a
// shape drawn filled and again stroked.
const char* const kDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256">
<path d="M20,20 L110,20 L110,120 L20,120 Z M45,45 L45,95 L85,95 L85,45 Z" fill="#000"/>
<path d="M190,70 C190,97.6 167.6,120 140,120 C112.4,120 90,97.6 90,70 C90,42.4 112.4,20 140,20
         C167.6,20 190,42.4 190,70 Z" fill="#000"/>
<path d="M30,150 L130,150 L130,220 L30,220 Z" fill="#000"/>
<path d="M100,190 L100,240 L200,240 L200,190 Z" fill="#000"/>
<path d="M160,140 L240,140 L200,200 Z" fill="#000"/>
<path d="M160,140 L240,140 L200,200 Z" fill="none" stroke="#000" stroke-width="0"/>
</svg>)";

// Each outline's caps, as its extrusion tessellates them, seen from the front at the drawing's scale.
QImage extrudedSilhouette(const QByteArray& svg)
{
    OVImportFromSVG reader;
    reader.setReverseCoords(true);
    const std::vector<SVGPathDict> outlines = ExtrudeOutlines::eliminateDuplicatedPaths(
        reader.parseSVGData(svg).value_or(std::vector<SVGPathDict>{}));
    // The drawing has six paths, but the last repeats the triangle before it as a stroke and is
    // merged into it.
    EXPECT_EQ(outlines.size(), 5u);
    GLTestContext gl(QSize(kSide, kSide));
    EXPECT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps drawing units straight to pixels. That works because the profiles below are never
    // rescaled to the unit box.
    glOrtho(0, kSide, 0, kSide, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor4f(1, 1, 1, 1);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Each outline is tessellated alone. Where the two rectangles overlap, opaque white is painted
    // twice, which leaves the same union a renderer fills.
    for (const SVGPathDict& outline : outlines) {
        ExtrusionProfiles profiles;
        profiles.makeFaceArray({outline}, 64);
        ExtrusionMesh mesh;
        EXPECT_TRUE(mesh.buildCaps(profiles.faceArray())) << mesh.error().toStdString();
        // OpenGL reads the vertices from the mesh's own memory during the draw call, so the mesh
        // has to live until then.
        glVertexPointer(2, GL_FLOAT, 0, mesh.capVertices().data());
        glDrawElements(GL_TRIANGLES, GLsizei(mesh.capIndexes().size()), GL_UNSIGNED_INT,
                       mesh.capIndexes().data());
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
    return gl.readPixels();
}

// The same drawing filled by librsvg (Debian's librsvg2-bin), an outside renderer.
QImage referenceSilhouette(const QString& rsvg, const QByteArray& svg, const QTemporaryDir& folder)
{
    QFile file(folder.filePath("drawing.svg"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
    // Closing writes out what is still buffered, before another process reads the file.
    file.close();
    // Waits for the program to end. If no picture was written, the image loaded below is null and
    // fails the size check in the test.
    QProcess::execute(rsvg, {"-w", QString::number(kSide), "-h", QString::number(kSide), "-o",
                             folder.filePath("drawing.png"), file.fileName()});
    return QImage(folder.filePath("drawing.png")).convertToFormat(QImage::Format_ARGB32);
}

TEST(ExtrusionSilhouetteGLTest, FrontViewCoversWhatAnSVGRendererFills)
{
    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    if (rsvg.isEmpty())
        GTEST_SKIP() << "rsvg-convert is not installed";
    QTemporaryDir folder;
    const QImage ours = extrudedSilhouette(kDrawing);
    const QImage theirs = referenceSilhouette(rsvg, kDrawing, folder);
    ASSERT_EQ(ours.size(), QSize(kSide, kSide));
    ASSERT_EQ(theirs.size(), QSize(kSide, kSide));
    // Pixels covered in both pictures and in at least one; their ratio is 1 for identical
    // silhouettes and falls for missing as well as for surplus area.
    int both = 0, either = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Our shapes are white on black, so a colour channel tells them apart, whereas the
            // reference is black on transparent and only its alpha does. Half coverage decides for
            // pixels on a smoothed edge.
            const bool drawn = qRed(ours.pixel(x, y)) > 127;
            const bool filled = qAlpha(theirs.pixel(x, y)) > 127;
            both += drawn && filled;
            either += drawn || filled;
        }
    // Two empty pictures would otherwise divide zero by zero.
    ASSERT_GT(either, 0);
    // Allows for edge pixels the two renderers decide differently: of 30000 covered pixels, at
    // most 600 may differ.
    EXPECT_GE(double(both) / either, 0.98) << both << " of " << either;
}

} // namespace
