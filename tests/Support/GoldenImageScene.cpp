/*
 * Draws an object under a fixed camera and light in an offscreen context and compares the pixels
 * with a stored image. Each call to drawingMatchesFile clears the buffers and sets up the matrices
 * again, so one scene can serve several drawings in a row.
 */
#include "GoldenImageScene.h"

#include "ImageComparison.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// Rasterisers round a few edge pixels differently.
constexpr int kChannelTolerance = 3;

} // namespace

GoldenImageScene::GoldenImageScene() : mContext(QSize(128, 128))
{
    if (mContext.isValid())
        mContext.makeCurrent();
}

::testing::AssertionResult GoldenImageScene::drawingMatchesFile(const std::function<void()>& draw,
                                                                const QString& imagePath)
{
    // Another context may have become current since the constructor ran.
    mContext.makeCurrent();
    setUpCameraAndLight();
    draw();
    glFinish();
    // Read before the state is put back, so an error from the set-up or from draw() fails the test
    // before any pixels are compared.
    const GLenum error = glGetError();
    glDisable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
    if (error != GL_NO_ERROR)
        return ::testing::AssertionFailure() << "GL error " << error << " while drawing";
    return ImageComparison::imageMatchesFile(mContext.readPixels(), imagePath, kChannelTolerance);
}

void GoldenImageScene::setUpCameraAndLight()
{
    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, 1.0, 10.0, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 1100.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);

    const float sun[4] = {0.5f, 0.7f, 1.0f, 0.0f};
    const float light[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    const float dim[4] = {0.15f, 0.15f, 0.15f, 1.0f};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    // OpenGL transforms a light's position by the modelview matrix of this moment. Set after
    // gluLookAt and before the rotations, the sun stays fixed while the object turns; its w of 0
    // makes it a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_AMBIENT, dim);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    // The scaling by 150 below would otherwise shorten the normals to 1/150 and darken the
    // lighting.
    glEnable(GL_NORMALIZE);

    glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-35.0f, 0.0f, 1.0f, 0.0f);
    // At distance 1100 a 30 degree view is about 589 units high, so 300 units fill about half of
    // the 128 pixels.
    glScalef(150.0f, 150.0f, 150.0f);
}
