#pragma once

#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QSize>
#include <QString>

#include <memory>

// A current OpenGL compatibility-profile context on an offscreen surface, drawing into a framebuffer
// object of the given size with a depth and stencil attachment. Construct it in a test (GL suites have
// the application object it needs), check `isValid()`, draw with fixed-function calls, then read back.
//
//     GLTestContext gl(QSize(64, 32));
//     ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
class GLTestContext
{
public:
    explicit GLTestContext(const QSize& framebufferSize = QSize(64, 64));
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool isValid() const { return mError.isEmpty(); }
    QString errorString() const { return mError; }

    QOpenGLContext& context() { return *mContext; }
    QOpenGLFramebufferObject& framebuffer() { return *mFramebuffer; }
    QSize size() const { return mSize; }

    // Makes the context current with the framebuffer bound and the viewport covering it.
    void makeCurrent();
    // The framebuffer's pixels, top row first, as ARGB32 (not premultiplied).
    QImage readPixels();
    // A cleared frame with the stage's state for drawing faces: blending as the stage blends, colour
    // material, modulated textures, an orthographic view of +-halfWidth across and +-depth deep.
    static void beginFaceFrame(double halfWidth, double depth, const float clearColor[4]);

private:
    bool createContext();
    bool createFramebuffer();

    QSize mSize;
    QString mError;
    std::unique_ptr<QOffscreenSurface> mSurface;
    std::unique_ptr<QOpenGLContext> mContext;
    std::unique_ptr<QOpenGLFramebufferObject> mFramebuffer;
};
