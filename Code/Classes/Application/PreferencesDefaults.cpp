/*
 * Builds the default preference values as ordered lists of key and value, and collects the facts
 * about user and installation that some of them need. Those facts are gathered first, by
 * currentEnvironment(), and then passed to table(), which reads nothing about the user or the
 * machine by itself. The metadata defaults are built from the same facts and entered in the table
 * as a nested dictionary, while the grid's settings form a separate list that depends on no
 * environment.
 */
#include "Application/PreferencesDefaults.h"

#include "Application/DocumentFormat.h"
#include "Platform/Geometry/GeometryStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// Colours are stored as strings in the form GeometryStrings writes, so that the matching reader
// there can parse them back.
QString colorString(float r, float g, float b, float a)
{
    return GeometryStrings::colorString(RGBAColor{r, g, b, a});
}

// A grey repeats one level in all three colour channels with full opacity: 0.2 becomes red, green
// and blue 0.2 with alpha 1.
QString grayString(float white)
{
    return colorString(white, white, white, 1.0f);
}

// The four-character code of the movie export's default codec, as the unsigned number it is stored as.
constexpr unsigned kCodecSVQ3 = ('S' << 24) | ('V' << 16) | ('Q' << 8) | '3';

// Gives an empty string when the user has no password entry or the entry has no such field;
// GetDefaultMetadata() then falls back to the login name. A field of "Full Name,Room 4" gives
// "Full Name".
QString passwordEntryFullName()
{
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_gecos)
        return QString();
    // The GECOS field holds the full name first, then comma-separated contact details.
    return QString::fromLocal8Bit(entry->pw_gecos).section(',', 0, 0).trimmed();
}

// Prefers the password database to the USER variable, which the calling process can set freely and
// which may be absent; with neither, the result is empty.
QString defaultLoginName()
{
    // getpwuid() returns storage that a later call may overwrite, so the name is copied into a
    // QString at once and the pointer is not kept.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

PreferencesDefaults::Environment PreferencesDefaults::currentEnvironment()
{
    Environment environment;
    environment.homePath = QDir::homePath();
    // applicationFilePath() needs an application object, so without one the path stays empty and
    // the current time is used as the modification date below.
    const QString executable =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    environment.applicationModified =
        executable.isEmpty() ? QDateTime::currentDateTimeUtc() : QFileInfo(executable).lastModified();
    environment.userFullName = passwordEntryFullName();
    environment.loginName = defaultLoginName();
    return environment;
}

std::vector<PreferencesDefaults::Entry> PreferencesDefaults::table(const Environment& environment)
{
    // The C++ type of each literal selects its conversion to Value, so 60.0 and 60 are not
    // interchangeable when an entry is edited. The codec packs one character per byte, first
    // character highest: 0x53, 0x56, 0x51 and 0x33 give 0x53565133, or 1398165811. "gridDict" is
    // entered as an empty dictionary here, its keys being listed in gridTable().
    std::vector<Entry> entries = {
        {"genScrollSpriteDuringPlayback", false},
        {"genSelectionColorStr", colorString(1.0f, 0.5f, 0.0f, 1.0f)},
        {"genWireframeLineWidth", 0.5},
        {"genUseRemoteControl", 0},
        {"importFileMode", 0},
        {"expSave2DTextAsImage", false},
        {"expSaveQuickLookPreview", true},
        {"stageWindowOneWindow", true},
        {"gShowCameraIcon", false},
        {"spritesSplitViewHeight", 240.0},
        {"spritesLeftSplitViewWidth", 180.0},
        {"inspectorSplitViewWidth", 252.0},
        {"stageWindow4Views", false},
        {"gCurrDocStageSize", GeometryStrings::stringFromSize(DocumentFormat::defaultStageSize())},
        {"inspectorWindowOpen", true},
        {"inspectorSelectedTabViewTag", 1},
        {"antialiasOn", true},
        {"antialiasSamples", 2},
        {"masterVolume", 255.0},
        {"browserScanFolder", environment.homePath},
        {"LockSizeX", true},
        {"LockSizeY", true},
        {"LockSizeZ", true},
        {"LockSizeCamera", true},
        {"LockPathControlPoints", true},
        {"showAnchorPoint", false},
        {"showCenterPoint", false},
        {"showPathLinkPoint", true},
        {"spritesWindowOpen", true},
        {"genSpritesRulerUnits", 0},
        {"beziersLeftSplitViewWidth", 202.0},
        {"beziersBackgroundColor", grayString(0.2f)},
        // The old platform's dark grey and grey.
        {"beziersSmallGridColor", grayString(1.0f / 3.0f)},
        {"beziersBigGridColor", grayString(0.5f)},
        {"exportMovieCompressionCodec", kCodecSVQ3},
        {"exportMovieSpatialQuality", 1023},
        {"exportMovieWichFrames", 1},
        {"exportMovieFromFrame", 0},
        {"exportMovieToFrame", 800},
        {"exportMovieFPS", 60.0},
        {"exportMovieMotionBlurFrames", 8},
        {"exportMovieKeyFrameRate", 30},
        {"exportMovieDataRate", 716800},
        {"exportMovieWidth", 512},
        {"exportMovieHeight", 320},
        {"exportFrameWichFrames", 1},
        {"exportFrameFromFrame", 0},
        {"exportFrameToFrame", 800},
        {"exportFrameFormat", "JPG"},
        {"exportFrameFPS", 60.0},
        {"exportFrameMotionBlurFrames", 8},
        {"exportFrameWidth", 512},
        {"exportFrameHeight", 320},
        {"gridDict", Dict()},
        {"m2DTextEditorWindowTransparent", true},
        {"updatesFrequency", 0},
        {"metadata", GetDefaultMetadata(environment)},
    };
    return entries;
}

std::vector<PreferencesDefaults::Entry> PreferencesDefaults::gridTable()
{
    return {
        {"gridXOn", true},       {"gridYOn", false},      {"gridZOn", false},      {"gridXSteps", 25},
        {"gridYSteps", 25},      {"gridZSteps", 25},      {"gridXSize", 50},       {"gridYSize", 50},
        {"gridZSize", 50},       {"gridXPositive", true}, {"gridXNegative", true}, {"gridYPositive", true},
        {"gridYNegative", true}, {"gridZPositive", true}, {"gridZNegative", true},
    };
}

// Every field is set even when it has no text, so the resulting dictionary has the same keys for
// every user. With an empty full name and the login name "user1", "authors" becomes "user1".
Dict PreferencesDefaults::GetDefaultMetadata(const Environment& environment)
{
    Dict metadata;
    QString authors = environment.userFullName;
    if (authors.isEmpty())
        authors = environment.loginName;
    metadata.set("authors", authors);
    for (const char* key : {"company", "city", "state", "country", "contacts", "phone", "email", "title",
                            "description", "comment", "keywords", "copyright", "rights"})
        metadata.set(key, "");
    return metadata;
}
