/*
 * Builds an offscreen OpenGL context in two steps, context first and framebuffer second, and stops
 * at the first failure, whose text then marks the object as invalid. Drawing goes into the
 * framebuffer object, and readPixels fetches it as an image.
 */
#include "GLTestContext.h"

#include <QGuiApplication>
#include <QOpenGLFunctions>

#include <GL/gl.h>
#include <GL/glext.h>

GLTestContext::GLTestContext(const QSize& framebufferSize) : mSize(framebufferSize)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        mError =
            "GLTestContext needs a QGuiApplication; name the suite *GLTest.cpp so that its main creates one";
        return;
    }
    // The framebuffer needs the current context that createContext leaves behind.
    if (createContext() && createFramebuffer())
        makeCurrent();
}

GLTestContext::~GLTestContext()
{
    // The framebuffer's OpenGL objects can be freed only while the context is current. There is no
    // context when construction stopped early.
    if (mContext && mContext->makeCurrent(mSurface.get())) {
        mFramebuffer.reset();
        mContext->doneCurrent();
    }
}

// Call only when isValid(), since both pointers are used unchecked.
void GLTestContext::makeCurrent()
{
    mContext->makeCurrent(mSurface.get());
    mFramebuffer->bind();
    mContext->functions()->glViewport(0, 0, mSize.width(), mSize.height());
}

QImage GLTestContext::readPixels()
{
    // The test may have bound another context or framebuffer since.
    makeCurrent();
    mContext->functions()->glFinish();
    return mFramebuffer->toImage().convertToFormat(QImage::Format_ARGB32);
}

bool GLTestContext::createContext()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);

    mSurface = std::make_unique<QOffscreenSurface>();
    mSurface->setFormat(format);
    mSurface->create();
    if (!mSurface->isValid()) {
        mError = "could not create an offscreen surface";
        return false;
    }
    mContext = std::make_unique<QOpenGLContext>();
    mContext->setFormat(format);
    // Has to be set before create() to take effect.
    mContext->setShareContext(QOpenGLContext::globalShareContext());
    if (!mContext->create()) {
        mError = "could not create an OpenGL compatibility-profile context";
        return false;
    }
    if (!mContext->makeCurrent(mSurface.get())) {
        mError = "could not make the OpenGL context current";
        return false;
    }
    // The format set above is only a request; after create() the context reports what it really
    // got.
    if (mContext->format().profile() == QSurfaceFormat::CoreProfile) {
        mError =
            "the OpenGL context has the core profile; fixed-function drawing needs the compatibility profile";
        return false;
    }
    return true;
}

bool GLTestContext::createFramebuffer()
{
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    mFramebuffer = std::make_unique<QOpenGLFramebufferObject>(mSize, format);
    if (!mFramebuffer->isValid()) {
        mError =
            QString("could not create a %1x%2 framebuffer object").arg(mSize.width()).arg(mSize.height());
        return false;
    }
    return true;
}

void GLTestContext::beginFaceFrame(double halfWidth, double depth, const float clearColor[4])
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The range from -depth to depth puts z = 0 in the middle, so faces may lie on either side of
    // it.
    glOrtho(-halfWidth, halfWidth, -halfWidth, halfWidth, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Colour is mixed by source alpha, while alpha adds up: source 0.5 over 0.2 gives 0.5 * 0.5 +
    // 0.2 = 0.45.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE);
    // Lets glColor set the material, so that lit faces take the current colour.
    glEnable(GL_COLOR_MATERIAL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
