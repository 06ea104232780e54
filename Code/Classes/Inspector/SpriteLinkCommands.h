#pragma once

#include <QString>

#include <functional>
#include <memory>

class QIcon;
class QMenu;
class QWidget;
class ZTSprite;
class ZTTreeNode;

// The links of the selected sprites to other sprites: a position link (any object follows another
// sprite), a camera's eye and target, a light's source and target. Each link is made from a menu of the
// document's sprite tree (in which sprites that would close a loop are disabled), by dropping a sprite
// dragged from the timeline outline on the link's field, or removed by its unlink button; each command is
// one undo step named for one or several sprites, none when nothing changed.
class SpriteLinkCommands
{
public:
    enum Link
    {
        kPosition,
        kCameraEye,
        kCameraTarget,
        kLightSource,
        kLightTarget
    };

    // `refresh` fills the whole inspector again after a link changed.
    explicit SpriteLinkCommands(std::function<void()> refresh) : mRefresh(std::move(refresh)) {}

    // A selected sprite shown by the inspector is of the link's kind (any kind for the position link).
    static bool applies(Link link);
    // Following `target` from `sprite` would close a loop: `target` is `sprite` or lies inside it, or
    // `target` or a folder it is in leads back to `sprite` through its links.
    static bool wouldBeCircular(const ZTSprite* target, ZTSprite* sprite);
    // The item of the node's sprite (with its kind's icon) and, for a folder, a submenu of its own item and
    // its children's. With `filterLoops` a sprite that would close a loop with a selected sprite is disabled.
    static void PutSpriteHierarchyFromItem(const ZTTreeNode& node, QMenu& menu,
                                           const std::function<void(ZTSprite*)>& choose, bool filterLoops);
    // The picture a link button wears for the linked sprite, its kind's icon in the timeline; none without a
    // sprite, so that the button reads as a menu.
    static QIcon kindIcon(const ZTSprite* linked);
    // The sprite the shown sprite's object links to, null without a link.
    static ZTSprite* linkedSprite(Link link, const ZTSprite* shown);

    void Unlink(Link link) const;
    // A menu over the sprite tree whose items link to their sprite; null when the link does not apply.
    std::unique_ptr<QMenu> linkMenu(Link link, QWidget* parent) const;
    void LinkFromMenu(Link link, ZTSprite* target) const;
    // Whether a sprite may be dropped on the link's field now (a selected, unlocked sprite of the kind).
    static bool acceptsDrop(Link link);
    // Answers whether the drop changed a sprite.
    bool Drop(Link link, ZTSprite* dragged) const;

    // The position link's look-ahead (-1 off, 0-5 the axis turned along the path) and loop mode (0-2).
    void ChooseLookAhead(int lookAhead) const;
    void ChooseLinkedSpriteLoopMode(int mode) const;

private:
    int linkSprites(Link link, ZTSprite* target, bool selectedOnly, const QString& singular,
                    const QString& plural) const;

    std::function<void()> mRefresh;
};
