#pragma once

#include <QSizeF>
#include <QString>

// The names and numbers of the animation document: a folder N holding "N.ovx" (an XML property list of
// the FileMainDict) and the media files it imported.
struct DocumentFormat
{
    static constexpr int kFileVersion = 160000;
    // Documents of this version or lower have no static lights of their own that can be read.
    static constexpr int kLastVersionWithoutStaticLights = 901;
    // The longest animation a document may claim: 24 hours at 60 frames per second.
    static constexpr int kMaxEndTime = 24 * 60 * 60 * 60;
    // Stage sizes in pixels outside 1 .. this are damage.
    static constexpr double kMaxStageSide = 16384;

    static inline const QString kExtension = QStringLiteral("ovx");
    static inline const QString kTempDocFolderName = QStringLiteral("OrvantiTempDocFolder");
    static inline const QString kTempCopyFolderName = QStringLiteral("OrvantiTempCopyFiles");
    static inline const QString kTempDocFileName = QStringLiteral("OrvantiTempFile.ovx");

    // The FileMainDict keys.
    static inline const QString kMetadata = QStringLiteral("metadata");
    static inline const QString kQuickLookDict = QStringLiteral("quickLookDict");
    static inline const QString kGLViewSize = QStringLiteral("glViewSize");
    static inline const QString kColorGlobalAmbient = QStringLiteral("gColorGlobalAmbientStr");
    static inline const QString kStaticLights = QStringLiteral("gStaticLights");
    static inline const QString kBackground = QStringLiteral("gBackground");
    static inline const QString kSpritesDict = QStringLiteral("spritesDict");
    static inline const QString kCameras = QStringLiteral("mCameras");
    static inline const QString k4Views = QStringLiteral("g4Views");
    static inline const QString k4ViewsDicts = QStringLiteral("m4ViewsDicts");
    static inline const QString kEndTime = QStringLiteral("gEndTime");
    static inline const QString kPlayInLoop = QStringLiteral("gPlayInLoop");
    static inline const QString kAllowInteractivity = QStringLiteral("gAllowInteractivity");
    static inline const QString kFileVersionKey = QStringLiteral("fileVersion");
    // Read from older documents, never written.
    static inline const QString kOldBackgroundColor = QStringLiteral("gBackgroundColor");

    // A stage of 1 .. kMaxStageSide pixels a side: one a document or the preferences may hold.
    static bool isUsableStageSize(const QSizeF& size);
    // The stage of the first document, and of one launched with preferences holding no usable stage.
    static QSizeF defaultStageSize() { return {1024, 640}; }

    // The document file of an animation folder: the folder's name plus ".ovx".
    static QString documentFileOfFolder(const QString& folder);
    // The animation folder for a name typed or chosen in the save panel: a typed ".ovx" (any case) is no
    // part of the folder's name, and the document file of a folder N ("N/N.ovx") stands for the folder.
    static QString folderForSavedName(const QString& chosen);
};
