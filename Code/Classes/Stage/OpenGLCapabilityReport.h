#pragma once

#include "Stage/StageViewGlobals.h"
#include <QString>
#include <QStringList>

#include <optional>

class QSurfaceFormat;

// The renderer's capabilities: probed once at start-up in the shared context (setting gMaxTextureUnits,
// gMaxSamples and the texture size limits), and shown as a plain-text report on the user's command. The
// current renderer is reported whether or not it calls itself accelerated (Mesa's software renderer does
// not).
class OpenGLCapabilityReport
{
public:
    struct Facts
    {
        QString systemVersion;
        QString systemBuild;
        QString userFullName;
        QString userName;
        QString renderer;
        QString vendor;
        QString version;
        // The display; none when no screen exists.
        bool hasDisplay = false;
        int displayWidth = 0;
        int displayHeight = 0;
        int displayDepth = -1;
        double refreshRate = 0.0;
        int maxViewportWidth = 0;
        int maxViewportHeight = 0;
        // Memory of the renderer in bytes, when the renderer tells it.
        std::optional<long long> videoMemoryBytes;
        std::optional<long long> textureMemoryBytes;
        int maxSampleBuffers = 0;
        int maxSamples = 0;
        int maxTextureUnits = 0;
        int maxTextureSize = 0;
        int maxRectangleTextureSize = 0;
        int max3DTextureSize = 0;
        int maxCubeMapTextureSize = 0;
        QStringList extensions;
        QString pixelFormat;
        QString contextParameters;
    };

    // The facts of the current context and the main screen; empty renderer strings without a context.
    static Facts probeCurrentContext();
    // Sets gMaxTextureUnits, gMaxSamples and the textures' size limits from the facts (a renderer that
    // answered nothing keeps them).
    static void applyLimits(const Facts& facts);
    // The report text; without `withReport` only the part up to the renderer's limits.
    static QString GetOpenGLInfo(const Facts& facts, bool withReport);
    // Whole megabytes, a point and the bytes modulo 1024 (not a decimal fraction): 134218000 gives "128.272".
    static QString megabytes(long long bytes);

    static QString PrintFormatInfo(const QSurfaceFormat& format);
    static QString PrintContextInfo(const QSurfaceFormat& format, int swapInterval);
};
