/*
 * Sets up a document tree in which drops can be tried without real media files or a running
 * program. The doubles are installed as the global services that the dropped-on code asks, and
 * they either answer by fixed rules or record what was requested. Installation follows the base
 * set-up because one double needs the tree, and removal has an order of its own because textures
 * go back to the cache.
 */
#pragma once

#include "BackgroundTestDoubles.h"
#include "DocumentTreeFixture.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/CastKind.h"
#include "Objects/MediaCache.h"
#include "Objects/ZTGLObject.h"
#include "Stage/StageDropServices.h"

#include <QFileInfo>

#include <vector>

// The document tree's answers together with media kinds by extension, as the program gives both.
class TreeAndMediaServices : public SpriteTreeObjectServices
{
public:
    using SpriteTreeObjectServices::SpriteTreeObjectServices;
    int WhichFileKind(const QString& path) const override { return mKinds.WhichFileKind(path); }
    bool isFileMovie(const QString& path) const override { return mKinds.isFileMovie(path); }
    // The sprite is ignored: every one gets the rows the test has put in selectedRows.
    QList<int> selectedSurfaceRowsOf(const ObjectSprite*) const override { return selectedRows; }

    QList<int> selectedRows;

private:
    ExtensionMediaServices mKinds;
};

// What a drop asks of the program, recorded: files keep their paths, except those named "refused.png".
class RecordingDropServices : public StageDropServices
{
public:
    int WhichFileKind(const QString& path) const override
    {
        return ExtensionMediaServices().WhichFileKind(path);
    }
    QString GetFinalPathName(const QString& path) const override
    {
        // An empty string is the refusal. Only the file name is compared, so the folder does not
        // matter.
        return QFileInfo(path).fileName() == "refused.png" ? QString() : path;
    }
    void SetBackgroundTexToPath(const QString& path) override { backgroundPaths << path; }
    void SetBackgroundColor(const RGBAColor& color) override { backgroundColors.push_back(color); }
    bool ImportDraggedFilesToStagePoint(const QStringList& paths, const QPointF& point) override
    {
        // Paths of all calls are joined in one flat list, while importPoints gets one entry per
        // call. After a drop of several files the two no longer share indices.
        imported << paths;
        importPoints.push_back(point);
        return true;
    }

    QStringList backgroundPaths;
    std::vector<RGBAColor> backgroundColors;
    QStringList imported;
    std::vector<QPointF> importPoints;
};

// Cubes in a document tree, with media doubles installed.
class StageDropFixture : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // Refers to the tree, which exists only once the base set-up has run.
        mediaServices = std::make_unique<TreeAndMediaServices>(*tree);
        ObjectServices::install(mediaServices.get());
        MediaCache::install(&cache);
        StageDropServices::install(&drops);
    }
    void TearDown() override
    {
        // drops is a member of the fixture, so the global pointer to it must be cleared before the
        // fixture goes.
        StageDropServices::install(nullptr);
        // The tree returns its textures to the cache before the cache goes.
        tree->ReleaseRootNode();
        MediaCache::install(nullptr);
        DocumentTreeFixture::TearDown();
    }

    static Dict cube(const QString& name)
    {
        // The name is set on the finished dictionary and replaces any default one.
        Dict item = NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 100);
        item.set("name", name);
        return item;
    }
    void select(std::initializer_list<ZTTreeNode*> nodes) { tree->selection().SelectNodes(nodes); }
    // Dereferences without a check, so the positions must lead to a sprite that has an object.
    ZTGLObject& objectOf(std::initializer_list<int> positions) { return *sprite(positions)->gCastOfSprite(); }

    std::unique_ptr<TreeAndMediaServices> mediaServices;
    RecordingMediaCache cache;
    RecordingDropServices drops;
};
