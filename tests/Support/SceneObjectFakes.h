/*
 * Provides in-memory doubles whose public fields let a test arrange answers and inspect calls. The
 * cache and the services install themselves on construction and install nullptr on destruction, so
 * one of each should live at a time. The cache makes a FakeTexture on the first request for a
 * path, owns it and hands out raw pointers, so it must outlive whatever uses them. Sprites are
 * linked by raw pointers that the test fills in.
 */
#pragma once

// Stand-ins for what scene objects talk to: their sprites, shared textures, the media cache and the
// application's services. Each records what it was asked so tests can check it.

#include "Objects/AimedSpriteLinks.h"
#include "Objects/MediaCache.h"
#include "Objects/MediaTexture.h"
#include "Objects/ObjectServices.h"
#include "Objects/ObjectSprite.h"
#include "Objects/SelectionColors.h"
#include "Objects/ZTGLObject.h"

#include <GL/gl.h>

#include <QFileInfo>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

// Owns its scene object but neither its owners nor its children, which the test must keep alive
// while they are linked.
class FakeSprite : public ObjectSprite
{
public:
    explicit FakeSprite(QString name, int kind = kCastKindSphere) : mName(std::move(name)), mKind(kind) {}

    QString spriteName() const override { return mName; }
    int spriteKind() const override { return mKind; }
    bool GetLocked() const override { return locked; }
    ZTGLObject* castObject() const override { return object.get(); }
    // Repeated owners are stored repeatedly, while RemoveOwner drops every entry equal to the
    // pointer: two adds and one removal leave none.
    void AddOwner(ObjectSprite* owner) override { owners.push_back(owner); }
    void RemoveOwner(ObjectSprite* owner) override { std::erase(owners, owner); }
    std::vector<ObjectSprite*> childSprites() const override { return children; }
    // Lists the sprite itself first, then each child's whole subtree in order: A with children B
    // and C, where B has child D, gives A, B, D, C. The links must form no cycle, or the recursion
    // would not end. The const_cast is needed because the result holds non-const pointers.
    std::vector<ObjectSprite*> descendantSprites() const override
    {
        std::vector<ObjectSprite*> all{const_cast<FakeSprite*>(this)};
        for (ObjectSprite* child : children)
            for (ObjectSprite* below : child->descendantSprites())
                all.push_back(below);
        return all;
    }

    std::unique_ptr<ZTGLObject> object;
    std::vector<ObjectSprite*> owners;
    std::vector<ObjectSprite*> children;
    bool locked = false;

private:
    QString mName;
    int mKind;
};

// Answers with fixed sizes and ratios and touches no GL state; the setters only store their last
// value.
class FakeTexture : public MediaTexture
{
public:
    FakeTexture(QString path, int kind) : mPath(std::move(path)), mKind(kind) {}

    int texKind() const override { return mKind; }
    unsigned texTarget() const override { return GL_TEXTURE_2D; }
    // All fakes share this name, so tests must tell textures apart by path or address.
    unsigned texBind() const override { return 7; }
    QString texMediaPath() const override { return mPath; }
    int texWidth() const override { return 257; }
    int texHeight() const override { return 128; }
    float texRatioWidth() const override { return 1.0f; }
    float texRatioHeight() const override { return 1.0f; }
    int texWrap() const override { return wrap; }
    void ApplyWrap(int mode) override { wrap = mode; }
    // ApplyFaceSampling writes the same field, so minFilter shows whichever of the two was called
    // last.
    void ApplyMinFilter(int filter, int) override { minFilter = filter; }
    void ApplyFaceSampling(const float*, int filter) override { minFilter = filter; }
    void SetMediaTime(float seconds) override { mediaTime = seconds; }
    // Starts and stops are counted, not toggled, so a doubled call is visible.
    void StartMedia() override { ++starts; }
    void StopMedia() override { ++stops; }
    void SetStartAt(float seconds) override { startAt = seconds; }
    float mStartAt() const override { return startAt; }
    bool isComposition() const override { return mPath.endsWith(".qtz"); }
    void SetAutoRepeat(bool repeat) override { autoRepeat = repeat; }
    void SetDontRestartWhenLoop(bool dontRestart) override { dontRestartWhenLoop = dontRestart; }

    int wrap = 0;
    int minFilter = 0;
    // Negative until SetMediaTime is called, which keeps an untouched texture distinct from one
    // set to 0.
    float mediaTime = -1.0f;
    int starts = 0;
    int stops = 0;
    float startAt = 0.0f;
    bool autoRepeat = false;
    bool dontRestartWhenLoop = false;

private:
    QString mPath;
    int mKind;
};

// Hands out one texture per path and counts its users, as the document's cache does.
class FakeMediaCache : public MediaCache
{
public:
    FakeMediaCache() { install(this); }
    ~FakeMediaCache() override { install(nullptr); }

    MediaTexture* AllImagesArrayGetImageObjectForPath(unsigned, const QString& path) override
    {
        return take(path, MediaTexture::kImage);
    }
    void AllImagesArrayDeleteImage(MediaTexture* texture) override { give(texture); }
    MediaTexture* AllMoviesArrayGetMovieObjectForPath(const QString& path) override
    {
        return take(path, MediaTexture::kMovie);
    }
    void AllMoviesArrayDeleteMovie(MediaTexture* texture) override { give(texture); }
    void AddHRMoviePath(const QString& path) override { hrPaths.push_back(path); }
    void DeleteHRMoviePath(const QString& path) override { std::erase(hrPaths, path); }
    QString reflectionMapPath() const override { return "reflection_map_default.jpg"; }
    // True only the first time a path is noted, so each path is listed once.
    bool noteMissingMedia(const QString& path) override
    {
        if (std::find(missing.begin(), missing.end(), path) != missing.end())
            return false;
        missing.push_back(path);
        return true;
    }

    // Looks up without creating: null means the path was never handed out. Using operator[] here
    // would add an empty entry.
    FakeTexture* texture(const QString& path) const
    {
        auto found = textures.find(path);
        return found == textures.end() ? nullptr : found->second.get();
    }
    // A path never requested and one given back by all its users both answer 0.
    int users(const QString& path) const
    {
        auto found = uses.find(path);
        return found == uses.end() ? 0 : found->second;
    }
    int totalUsers() const
    {
        int total = 0;
        for (const auto& [path, count] : uses)
            total += count;
        return total;
    }

    // A texture stays here after its last user leaves, so a test can still read its counters, and
    // a later request gets the same object with its old state.
    std::map<QString, std::unique_ptr<FakeTexture>> textures;
    std::map<QString, int> uses;
    std::vector<QString> hrPaths;
    // Paths the cache cannot make a texture of, noted missing as it fails to.
    std::vector<QString> unreadable;
    std::vector<QString> missing;

private:
    // An unreadable path is noted as missing and gets null, without a texture or a user count.
    // Otherwise the first request fixes the texture's kind: a path taken as an image and then as a
    // movie is one image texture with 2 users.
    MediaTexture* take(const QString& path, int kind)
    {
        if (std::find(unreadable.begin(), unreadable.end(), path) != unreadable.end()) {
            noteMissingMedia(path);
            return nullptr;
        }
        auto& texture = textures[path];
        if (!texture)
            texture = std::make_unique<FakeTexture>(path, kind);
        ++uses[path];
        return texture.get();
    }
    // Finds the count by the texture's path and accepts null, as take may have answered that.
    void give(MediaTexture* texture)
    {
        if (texture)
            --uses[texture->texMediaPath()];
    }
};

// Media kinds by extension, a sprite tree made of named addresses, and a clock that can be playing.
class FakeServices : public ObjectServices
{
public:
    FakeServices() { install(this); }
    ~FakeServices() override { install(nullptr); }

    // Case is ignored and only the last suffix counts: "A.PNG" and "clip.mov.png" are both images.
    int WhichFileKind(const QString& path) const override
    {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == "png" || suffix == "jpg")
            return kImageFile;
        if (suffix == "mov" || suffix == "qtz")
            return kMovieFile;
        return kUnknownFile;
    }
    bool isFileMovie(const QString& path) const override { return WhichFileKind(path) == kMovieFile; }
    // Searches the tree by value, the reverse of SpriteOfHierarchicalIndex. The map is ordered, so
    // a sprite entered at both {0, 2} and {1} is found at {0, 2}.
    std::optional<HierarchicalIndex> HierarchicalIndexOfSprite(ObjectSprite* sprite) const override
    {
        for (const auto& [positions, named] : tree)
            if (named == sprite)
                return HierarchicalIndex(positions);
        return std::nullopt;
    }
    ObjectSprite* SpriteOfHierarchicalIndex(const HierarchicalIndex& index) const override
    {
        auto found = tree.find(index.positions());
        return found == tree.end() ? nullptr : found->second;
    }
    void SetPositionsSpriteLinkOutlets(ObjectSprite* sprite) override { shownLink = sprite; }
    void EnabledScriptOutlets(bool enabled) override { scriptOutletsEnabled = enabled; }
    bool isPlaying() const override { return playing; }

    // Each key is the list of positions that addresses a sprite; the test fills it, and the
    // sprites are not owned.
    std::map<std::vector<int>, ObjectSprite*> tree;
    ObjectSprite* shownLink = nullptr;
    // Starts true so that a call switching the outlets off leaves a trace.
    bool scriptOutletsEnabled = true;
    bool playing = false;
};
