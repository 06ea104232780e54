/*
 * Renders fixed-function shapes into a GLTestContext, reads the pixels back and compares them with
 * images computed on the CPU. Each drawing test needs a valid context first, then the projection,
 * the clear and the draws, since these all act on the current context's state. The last test draws
 * nothing and checks the context's profile and sharing instead.
 */
#include "GLTestContext.h"
#include "ImageComparison.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <QDir>

namespace {

constexpr QRgb kClearColor = 0xff204080;
constexpr QRgb kTriangleColor = 0xffff0000;
constexpr QRgb kNearQuadColor = 0xff00ff00;

// The right triangle (0, 0), (w, 0), (0, h) in window coordinates with w = 2h. Its slanted edge x + 2y = w
// never passes through a pixel centre, so which pixels it covers does not depend on the rasterizer's tie
// rules.
QImage expectedTriangle(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(kClearColor);
    for (int row = 0; row < size.height(); ++row) {
        const double centreY = (size.height() - 1 - row) + 0.5; // window y grows upwards
        for (int x = 0; x < size.width(); ++x) {
            // Tests the pixel centre against x + 2y = w. At 64 x 32 the bottom row has centreY 0.5
            // and fills x = 0 to 62, while the top row has 31.5 and fills only x = 0.
            if ((x + 0.5) + 2 * centreY < size.width())
                image.setPixel(x, row, kTriangleColor);
        }
    }
    return image;
}

// Makes one unit equal one pixel of size, and leaves the modelview matrix current, which the later
// push and translate rely on.
void setWindowProjection(const QSize& size)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, size.width(), 0, size.height(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void clearTo(QRgb color)
{
    glClearColor(qRed(color) / 255.0f, qGreen(color) / 255.0f, qBlue(color) / 255.0f, 1.0f);
    // Depth 1 is the farthest value, so under GL_LESS the first shape drawn in front of it passes.
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void drawTriangle(const QSize& size, float z)
{
    glColor3ub(qRed(kTriangleColor), qGreen(kTriangleColor), qBlue(kTriangleColor));
    glBegin(GL_TRIANGLES);
    glVertex3f(0, 0, z);
    glVertex3f(size.width(), 0, z);
    glVertex3f(0, size.height(), z);
    glEnd();
}

QString reviewPath(const char* name)
{
    return QDir::current().filePath(QString(name) + ".actual.png");
}

TEST(GLFixtureGLTest, FixedFunctionTriangleMatchesTheExpectedPixels)
{
    const QSize size(64, 32);
    GLTestContext gl(size);
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();

    setWindowProjection(size);
    clearTo(kClearColor);
    drawTriangle(size, 0);
    const QImage pixels = gl.readPixels();

    EXPECT_EQ(pixels.size(), size);
    EXPECT_TRUE(
        ImageComparison::imagesMatch(pixels, expectedTriangle(size), 1, reviewPath("GLFixtureTriangle")));
}

TEST(GLFixtureGLTest, DepthAttachmentHidesWhatLiesBehind)
{
    const QSize size(64, 32);
    GLTestContext gl(size);
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();

    setWindowProjection(size);
    clearTo(kClearColor);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // A quad over the left half, nearer than the triangle drawn after it (glOrtho maps z = 0.5 to depth
    // 0.25).
    glColor3ub(qRed(kNearQuadColor), qGreen(kNearQuadColor), qBlue(kNearQuadColor));
    glPushMatrix();
    glTranslatef(0, 0, 0.5f);
    glRectf(0, 0, size.width() / 2.0f, size.height());
    // Without the pop the triangle would inherit the quad's shift and land at z = 0 instead of
    // -0.5, which is depth 0.75.
    glPopMatrix();
    drawTriangle(size, -0.5f);
    glDisable(GL_DEPTH_TEST);

    QImage expected = expectedTriangle(size);
    // The quad wins columns 0 to 31 in every row, so red remains only from column 32 on.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width() / 2; ++x)
            expected.setPixel(x, y, kNearQuadColor);
    EXPECT_TRUE(ImageComparison::imagesMatch(gl.readPixels(), expected, 1, reviewPath("GLFixtureDepth")));
}

TEST(GLFixtureGLTest, ContextHasTheCompatibilityProfileAndSharesWithTheProgram)
{
    GLTestContext gl;
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    // A format that reports no profile passes too; only core is refused.
    EXPECT_NE(gl.context().format().profile(), QSurfaceFormat::CoreProfile);
    EXPECT_TRUE(QOpenGLContext::areSharing(&gl.context(), QOpenGLContext::globalShareContext()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
