/*
 * Gathers what the current OpenGL context, the main screen and the system tell about themselves
 * into a Facts value, and turns such a value into report text. The querying is done by
 * probeCurrentContext, while GetOpenGLInfo works from the Facts alone and so needs no current
 * context. An empty renderer string is the sign that no context answered: applyLimits then leaves
 * the global limits as they were, and the report leaves out the renderer's limits.
 */
#include "Stage/OpenGLCapabilityReport.h"

#include "Objects/TextureSlot.h"
#include "Objects/ZTGLTexture.h"
#include "Stage/StageViewGlobals.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>
#include <QSysInfo>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// glGetString gives null for a name it rejects, which becomes an empty string here. It needs a
// current context, so the probe calls this only after checking for one.
QString glString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? QString::fromLatin1(text) : QString();
}

int glInteger(GLenum name)
{
    // glGetIntegerv leaves the value untouched when it rejects the name, so a limit the context
    // does not know reads as 0.
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("YES") : QStringLiteral("NO");
}

void appendSystem(QString& text, const OpenGLCapabilityReport::Facts& facts)
{
    if (!facts.systemVersion.isEmpty()) {
        text += "OS Info:\n\tSystem version: " + facts.systemVersion;
        if (!facts.systemBuild.isEmpty())
            text += " (Build " + facts.systemBuild + ")";
    }
    text += "\n\tCurrent User: " + facts.userFullName + " (" + facts.userName + ")\n\n";
}

// An absent size prints as "Not Reported"; `format` is called only when there is a size, so it
// need not handle the missing case.
QString memoryLine(const char* label, const std::optional<long long>& bytes, QString (*format)(long long))
{
    return QStringLiteral("\t%1:\t\t%2\n")
        .arg(QLatin1String(label), bytes ? format(*bytes) : QStringLiteral("Not Reported"));
}

QString wholeMegabytes(long long bytes)
{
    // Integer division drops the remainder: 1572864 bytes print as 1.
    return QString::number(bytes / 1048576);
}

void appendRendererLimits(QString& text, const OpenGLCapabilityReport::Facts& facts)
{
    text += "\tFull Screen Capable:\t\t" + yesNo(true) + "\n";
    text += memoryLine("VRAM", facts.videoMemoryBytes, wholeMegabytes);
    text += memoryLine("VRAM free", facts.textureMemoryBytes, OpenGLCapabilityReport::megabytes);
    text += QStringLiteral("\tMax Samples Buffers:\t\t%1\n").arg(facts.maxSampleBuffers);
    text += QStringLiteral("\tMax Samples:\t\t%1\n").arg(facts.maxSamples);
    text += memoryLine("Video Memory", facts.videoMemoryBytes, wholeMegabytes);
    text += QStringLiteral("\tMax Texture Units:\t\t%1\n").arg(facts.maxTextureUnits);
    text += QStringLiteral("\tMax Texture Size:\t\t%1\n").arg(facts.maxTextureSize);
    text += QStringLiteral("\tMax 3D Texture Size:\t\t%1\n").arg(facts.max3DTextureSize);
    text += QStringLiteral("\tMax CubeMap Texture Size:\t%1\n").arg(facts.maxCubeMapTextureSize);
}

} // namespace

OpenGLCapabilityReport::Facts OpenGLCapabilityReport::probeCurrentContext()
{
    Facts facts;
    facts.systemVersion = QSysInfo::prettyProductName();
    facts.systemBuild = QSysInfo::kernelVersion();
    facts.userName = qEnvironmentVariable("USER");
    facts.userFullName = facts.userName;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        facts.hasDisplay = true;
        // QScreen gives its size in device-independent pixels; the ratio turns it into physical
        // ones, so 1280 x 720 at 1.5 is reported as 1920 x 1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        facts.displayWidth = size.width();
        facts.displayHeight = size.height();
        facts.displayDepth = screen->depth();
        facts.refreshRate = screen->refreshRate();
    }
    QOpenGLContext* context = QOpenGLContext::currentContext();
    // The system and display facts need no context and are kept; the rest stay at their defaults.
    if (!context)
        return facts;
    facts.renderer = glString(GL_RENDERER);
    facts.vendor = glString(GL_VENDOR);
    facts.version = glString(GL_VERSION);
    // GL writes two integers for this name, so glInteger, with room for one, cannot be used.
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    facts.maxViewportWidth = viewport[0];
    facts.maxViewportHeight = viewport[1];
    facts.maxSamples = glInteger(GL_MAX_SAMPLES);
    // A framebuffer holds at most one multisample buffer; the renderer has one to offer when it can sample.
    facts.maxSampleBuffers = facts.maxSamples > 1 ? 1 : 0;
    facts.maxTextureUnits = glInteger(GL_MAX_TEXTURE_UNITS);
    facts.maxTextureSize = glInteger(GL_MAX_TEXTURE_SIZE);
    facts.maxRectangleTextureSize = glInteger(GL_MAX_RECTANGLE_TEXTURE_SIZE);
    facts.max3DTextureSize = glInteger(GL_MAX_3D_TEXTURE_SIZE);
    facts.maxCubeMapTextureSize = glInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE);
    // GL lists the extensions in one string separated by spaces; skipping empty parts keeps a
    // trailing space from adding a blank entry.
    facts.extensions = glString(GL_EXTENSIONS).split(' ', Qt::SkipEmptyParts);
    facts.pixelFormat = PrintFormatInfo(context->format());
    facts.contextParameters = PrintContextInfo(context->format(), context->format().swapInterval());
    return facts;
}

void OpenGLCapabilityReport::applyLimits(const Facts& facts)
{
    if (facts.renderer.isEmpty())
        return;
    // A failed query leaves 0, which the lower bound lifts to 1; a renderer with more units than
    // kMaxTextureUnits is cut down to that number.
    gMaxTextureUnits = std::clamp(facts.maxTextureUnits, 1, TextureSlot::kMaxTextureUnits);
    gMaxSamples = facts.maxSamples;
    ZTGLTexture::setSharedContextLimits(facts.maxTextureSize, facts.maxRectangleTextureSize);
}

QString OpenGLCapabilityReport::megabytes(long long bytes)
{
    return QStringLiteral("%1.%2").arg(bytes / 1048576).arg(bytes % 1024);
}

QString OpenGLCapabilityReport::GetOpenGLInfo(const Facts& facts, bool withReport)
{
    QString text;
    appendSystem(text, facts);
    text += "OpenGL Parameters ========================\nVideo Card:\n";
    text += "\tModel:\t\t" + facts.renderer + "\n";
    text += "\tVendor:\t\t" + facts.vendor + "\n";
    text += "\tVersion:\t\t" + facts.version + "\n";
    // Without a screen the report ends here, even when the full one was asked for: the renderer's
    // limits and the extensions are left out too.
    if (!facts.hasDisplay)
        return text;
    text += QStringLiteral("Display:\n\tSize:\t\t%1 x %2\n").arg(facts.displayWidth).arg(facts.displayHeight);
    text += QStringLiteral("\tDepth:\t\t%1\n").arg(facts.displayDepth);
    // Rounding makes 59.94 Hz read as 60; a rate under 0.5, such as the default 0, counts as not
    // reported.
    const long refresh = std::lround(facts.refreshRate);
    if (refresh == 0)
        text += "\tRefresh:\t\tNot Reported (usually 60 FPS)\n";
    else
        text += QStringLiteral("\tRefresh:\t%1\n").arg(refresh);
    text += QStringLiteral("\tMax Size Output:\t\t%1 x %2 pixels\n")
                .arg(facts.maxViewportWidth)
                .arg(facts.maxViewportHeight);
    if (!facts.renderer.isEmpty())
        appendRendererLimits(text, facts);
    if (!withReport)
        return text;
    // The facts are const, so a copy is sorted. The first name follows the heading's tab and each
    // later one starts its own indented line.
    QStringList extensions = facts.extensions;
    std::sort(extensions.begin(), extensions.end());
    text += "Supported Extension:\t" + extensions.join("\n\t");
    text += "\n======================================\n" + facts.pixelFormat;
    text += "======================================\n" + facts.contextParameters;
    return text;
}

QString OpenGLCapabilityReport::PrintFormatInfo(const QSurfaceFormat& format)
{
    QString text = "GL Pixel Format:\n";
    // Alpha is left out of the sum because it has its own line: 8 + 8 + 8 gives 24.
    const int colorSize = format.redBufferSize() + format.greenBufferSize() + format.blueBufferSize();
    // A triple-buffered or unspecified swap behaviour prints 0 as well.
    text += QStringLiteral("\tDoubleBuffer\t%1\n")
                .arg(format.swapBehavior() == QSurfaceFormat::DoubleBuffer ? 1 : 0);
    text += QStringLiteral("\tColorSize\t%1\n").arg(colorSize);
    text += QStringLiteral("\tAlphaSize\t%1\n").arg(format.alphaBufferSize());
    text += QStringLiteral("\tDepthSize\t%1\n").arg(format.depthBufferSize());
    text += QStringLiteral("\tStencilSize\t%1\n").arg(format.stencilBufferSize());
    text += QStringLiteral("\tSamples\t%1\n").arg(format.samples());
    text += QStringLiteral("\tStereo\t%1\n").arg(format.stereo() ? 1 : 0);
    return text;
}

QString OpenGLCapabilityReport::PrintContextInfo(const QSurfaceFormat& format, int swapInterval)
{
    QString text = "GL Context Parameters:\n";
    text += QStringLiteral("\tVersion\t%1.%2\n").arg(format.majorVersion()).arg(format.minorVersion());
    text += QStringLiteral("\tCompatibilityProfile\t%1\n")
                .arg(format.profile() == QSurfaceFormat::CompatibilityProfile ? 1 : 0);
    text += QStringLiteral("\tSwapInterval\t%1\n").arg(swapInterval);
    return text;
}
