/*
 * Draws a flat red square with immediate-mode OpenGL and judges the result from pixels read back.
 * The caller sets the matrices and clears to black before drawing, since neither is done here.
 */
#include "RedSquareView.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

void RedSquareView::drawSquare(bool onFloor, bool rightHalfOnly)
{
    // Half the side length, far larger than an ordinary view.
    const float big = 1e5f;
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 0, 0);
    const float left = rightHalfOnly ? 0.0f : -big;
    glBegin(GL_QUADS);
    const float corners[4][2] = {{left, -big}, {big, -big}, {big, big}, {left, big}};
    for (const auto& [a, b] : corners)
        onFloor ? glVertex3f(a, 0, b) : glVertex3f(a, b, 0);
    glEnd();
    glFinish();
}

void RedSquareView::expectSquareSeen(GLTestContext& gl, bool rightHalfOnly, const char* caseName)
{
    // For a 400 x 200 image the samples lie at x 100 and 300, y 50 and 150, well away from the
    // square's edge at the middle.
    const QImage image = gl.readPixels();
    const int width = image.width();
    const int height = image.height();
    EXPECT_EQ(image.pixel(3 * width / 4, height / 4), qRgb(255, 0, 0)) << caseName;
    EXPECT_EQ(image.pixel(3 * width / 4, 3 * height / 4), qRgb(255, 0, 0)) << caseName;
    const QRgb leftHalf = rightHalfOnly ? qRgb(0, 0, 0) : qRgb(255, 0, 0);
    EXPECT_EQ(image.pixel(width / 4, height / 4), leftHalf) << caseName;
    EXPECT_EQ(image.pixel(width / 4, 3 * height / 4), leftHalf) << caseName;
}
