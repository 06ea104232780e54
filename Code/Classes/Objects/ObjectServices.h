#pragma once

#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/HierarchicalIndex.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ObjectSprite;
class ZTGLObject;

// What scene objects ask of the application, the document's sprite tree, the inspector and the clock.
// Each of those installs its answers by deriving from this class; this base answers as a program without
// an open document, inspector or playing clock would, which is also what model tests get.
class ObjectServices
{
public:
    // Media kinds of WhichFileKind.
    enum MediaFileKind
    {
        kUnknownFile = 0,
        kImageFile = 1,
        kMovieFile = 2,
        kSoundFile = 3
    };

    virtual ~ObjectServices() = default;

    // The installed services, or a shared instance of this class when none are installed.
    static ObjectServices& current();
    // Installs services that outlive their use; nullptr goes back to the defaults.
    static void install(ObjectServices* services);

    // Files (application controller and preferences).
    virtual int WhichFileKind(const QString& /*absolutePath*/) const { return kUnknownFile; }
    virtual bool isFileMovie(const QString& /*path*/) const { return false; }
    // Compositions are known by their extension "qtz", in any case.
    virtual bool isFileQuartz(const QString& path) const;
    // A relative path is taken from the open document's folder; without a document it stays as it is.
    virtual QString GetAbsolutePathName(const QString& path) const { return path; }

    // The document's sprite tree.
    virtual std::optional<HierarchicalIndex> HierarchicalIndexOfSprite(ObjectSprite* /*sprite*/) const
    {
        return std::nullopt;
    }
    virtual ObjectSprite* SpriteOfHierarchicalIndex(const HierarchicalIndex& /*index*/) const
    {
        return nullptr;
    }

    // A new interactive script of the sprite for the event, or null when scripts cannot be made.
    virtual std::unique_ptr<ZTGLObject> NewSubScript(int event, ObjectSprite* sprite);

    // The inspector.
    virtual void EnabledScriptOutlets(bool /*enabled*/) {}
    virtual void SetPositionsSpriteLinkOutlets(ObjectSprite* /*sprite*/) {}

    // The clock.
    virtual bool isPlaying() const { return false; }
    virtual float ticksPerSecond() const { return 60.0f; }

    // The stage's display of anchor and rotation-centre points.
    virtual bool showAnchorPoint() const { return gShowAnchorPoint; }
    virtual bool showCenterPoint() const { return gShowCenterPoint; }
    // The stage shows only the selected sprites (and what lies inside them). A way of looking at the stage, not
    // a part of the animation: an export, which clears the selection, draws every sprite.
    virtual bool showSelectedSpriteOnly() const { return gShowSelectedSpriteOnly && !gIsExporting; }
    // The faces selected in the inspector's surface table when it shows the sprite; empty otherwise.
    virtual QList<int> selectedSurfaceRowsOf(const ObjectSprite* /*sprite*/) const { return {}; }
};
