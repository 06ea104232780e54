#pragma once

#include "Objects/MediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"

#include <QFileInfo>

#include <map>
#include <memory>

// Media kinds by extension, as the application's lists would answer for the test's files.
class ExtensionMediaServices : public ObjectServices
{
public:
    int WhichFileKind(const QString& absolutePath) const override
    {
        const QString suffix = QFileInfo(absolutePath).suffix().toLower();
        if (suffix == "png" || suffix == "jpg")
            return kImageFile;
        // A "qtz" file has the movie kind here, but isFileMovie answers false for it, so the two
        // questions can be told apart.
        if (suffix == "mov" || suffix == "qtz")
            return kMovieFile;
        return kUnknownFile;
    }
    bool isFileMovie(const QString& path) const override
    {
        return QFileInfo(path).suffix().toLower() == "mov";
    }
};

// A texture without OpenGL, recording what the background asks of it.
class RecordingTexture : public MediaTexture
{
public:
    RecordingTexture(int kind, QString path) : mKind(kind), mPath(std::move(path)) {}
    int texKind() const override { return mKind; }
    unsigned texTarget() const override { return 0x0DE1; } // GL_TEXTURE_2D
    unsigned texBind() const override { return 0; }
    QString texMediaPath() const override { return mPath; }
    // Fixed at 128 by 64, a 2:1 picture, whatever the path.
    int texWidth() const override { return 128; }
    int texHeight() const override { return 64; }
    float texRatioWidth() const override { return 1.0f; }
    float texRatioHeight() const override { return 1.0f; }
    int texWrap() const override { return 0; }
    void ApplyWrap(int) override {}
    void ApplyMinFilter(int, int) override {}
    void ApplyFaceSampling(const float*, int) override {}
    void SetStartAt(float seconds) override { startAt = seconds; }
    float mStartAt() const override { return startAt; }
    void SetAutoRepeat(bool repeat) override { autoRepeat = repeat; }
    void SetDontRestartWhenLoop(bool dontRestart) override { dontRestartWhenLoop = dontRestart; }
    void SetMediaVolume(int level) override { volume = level; }

    float startAt = 0.0f;
    bool autoRepeat = true;
    bool dontRestartWhenLoop = false;
    // -1 shows that no volume has been set yet.
    int volume = -1;

private:
    int mKind;
    QString mPath;
};

// A cache that makes recording textures and counts their users.
class RecordingMediaCache : public MediaCache
{
public:
    MediaTexture* AllImagesArrayGetImageObjectForPath(unsigned, const QString& path) override
    {
        return take(MediaTexture::kImage, path);
    }
    // Only the count drops; the texture stays in `textures`, so a test can still inspect it after
    // its last user has gone.
    void AllImagesArrayDeleteImage(MediaTexture* texture) override { --users[texture]; }
    MediaTexture* AllMoviesArrayGetMovieObjectForPath(const QString& path) override
    {
        return take(MediaTexture::kMovie, path);
    }
    void AllMoviesArrayDeleteMovie(MediaTexture* texture) override { --users[texture]; }
    void AddHRMoviePath(const QString& path) override { hrPaths.push_back(path); }
    // Removes one entry per call: a path added twice and deleted once is still listed.
    void DeleteHRMoviePath(const QString& path) override { hrPaths.removeOne(path); }
    // True the first time a path is reported and false for repeats.
    bool noteMissingMedia(const QString& path) override
    {
        if (missing.contains(path))
            return false;
        missing.push_back(path);
        return true;
    }

    std::map<QString, std::unique_ptr<RecordingTexture>> textures;
    // Uses minus releases for each texture; 0 means that they balance.
    std::map<MediaTexture*, int> users;
    QStringList hrPaths;
    QStringList missing;

private:
    // Textures are keyed by path alone, so the first request fixes the kind and later ones share
    // that object. Holding them by unique_ptr keeps their addresses stable while the map grows.
    MediaTexture* take(int kind, const QString& path)
    {
        auto& texture = textures[path];
        if (!texture)
            texture = std::make_unique<RecordingTexture>(kind, path);
        ++users[texture.get()];
        return texture.get();
    }
};

// Installs the doubles for one test and removes them again.
struct InstalledBackgroundDoubles
{
    InstalledBackgroundDoubles()
    {
        ObjectServices::install(&services);
        MediaCache::install(&cache);
    }
    // Runs before the members are destroyed, so neither installed pointer outlives its object.
    ~InstalledBackgroundDoubles()
    {
        MediaCache::install(nullptr);
        ObjectServices::install(nullptr);
    }
    ExtensionMediaServices services;
    RecordingMediaCache cache;
};
