/*
 * Makes and removes links between the selected sprites and a target sprite. A menu choice or a
 * drop passes through applies() or acceptsDrop() into linkSprites, which tests each sprite with
 * qualifies and wouldBeCircular before setLink writes the link. Unlink takes the same setLink with
 * a null target. The inspector's shown kind decides whether a link applies at all, while each
 * sprite's own object decides whether it takes part. Changes are counted on a PaneCommandBracket,
 * which is closed with names taken from kNames.
 */
#include "Inspector/SpriteLinkCommands.h"

#include "Animation/SpriteKindIcons.h"
#include "Animation/SpriteLinkData.h"
#include "Animation/SpriteSelection.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Inspector/PaneCommandBracket.h"
#include "Inspector/ZTInspector.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"
#include "Platform/Text/VisibleText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

namespace Tag = InspectorTag;

namespace {

// Texts are looked up under the "ZTInspector" context, not this class's name, so translations must
// be filed there.
QString spriteLinkCommandsText(const char* text)
{
    return QCoreApplication::translate("ZTInspector", text);
}

// Holds the inspector tag and undo names of one link. The names stay untranslated literals and go
// through spriteLinkCommandsText when a command runs. A drop has a plural of its own but shares
// linkOne as its singular.
struct LinkNames
{
    int tag;
    const char* unlinkOne;
    const char* unlinkMany;
    const char* linkOne;
    const char* linkMany;
    const char* dropMany;
};

// By SpriteLinkCommands::Link. A drop on a camera field links the selected camera only.
constexpr LinkNames kNames[] = {
    {Tag::kLinkedPosSprite, "Unlink Sprite", "Unlink Sprites", "Link Sprite", "Link Sprites", "Link Sprites"},
    {Tag::kCameraEyeLink, "Unlink Camera Eye", "Unlink Cameras Eye", "Link Camera Eye", "Link Cameras Eye",
     "Link Camera Eye"},
    {Tag::kCameraTargetLink, "Unlink Camera Target", "Unlink Cameras Target", "Link Camera Target",
     "Link Cameras Target", "Link Camera Target"},
    {Tag::kLightSourceLink, "Unlink Light Source", "Unlink Lights Source", "Link Light Source",
     "Link Lights Source", "Link Lights Source"},
    {Tag::kLightTargetLink, "Unlink Light Target", "Unlink Lights Target", "Link Light Target",
     "Link Lights Target", "Link Lights Target"}};

// The enum value is the index into kNames, so a new or moved Link value needs its row at the same
// position.
const LinkNames& linkNamesOf(SpriteLinkCommands::Link link)
{
    return kNames[link];
}

// Requires both the camera kind and a camera object; a sprite without an object gives null.
ZTGLCamera* cameraOf(const ZTSprite* sprite)
{
    return sprite->mSpriteKind() == kCastKindCamera ? dynamic_cast<ZTGLCamera*>(sprite->gCastOfSprite())
                                                    : nullptr;
}

ZTGLLight* lightOf(const ZTSprite* sprite)
{
    return dynamic_cast<ZTGLLight*>(sprite->gCastOfSprite());
}

bool isCameraLink(SpriteLinkCommands::Link link)
{
    return link == SpriteLinkCommands::kCameraEye || link == SpriteLinkCommands::kCameraTarget;
}

bool isLightLink(SpriteLinkCommands::Link link)
{
    return link == SpriteLinkCommands::kLightSource || link == SpriteLinkCommands::kLightTarget;
}

// Whether the sprite takes the link at all (a selected camera takes a light's target too). A locked sprite
// keeps its links as it keeps its values, also when it is selected with others.
bool qualifies(SpriteLinkCommands::Link link, const ZTSprite* sprite)
{
    // Testing the lock here covers menu links, drops and unlinking alike, since they all ask
    // qualifies for each sprite.
    if (sprite->GetLocked())
        return false;
    switch (link) {
    case SpriteLinkCommands::kPosition:
        return sprite->gCastOfSprite() != nullptr;
    case SpriteLinkCommands::kCameraEye:
    case SpriteLinkCommands::kCameraTarget:
        return cameraOf(sprite) != nullptr;
    case SpriteLinkCommands::kLightSource:
        return lightOf(sprite) != nullptr;
    // Light links apply only while the inspector shows a light, so a camera gets here as a further
    // member of a mixed selection.
    case SpriteLinkCommands::kLightTarget:
        return lightOf(sprite) || dynamic_cast<ZTGLCamera*>(sprite->gCastOfSprite());
    }
    return false;
}

// Call only after qualifies has accepted the same link and sprite: the object and the casts are
// dereferenced without a null test. A null target removes the link.
void setLink(SpriteLinkCommands::Link link, ZTSprite* sprite, ZTSprite* target)
{
    ZTGLObject* object = sprite->gCastOfSprite();
    switch (link) {
    case SpriteLinkCommands::kPosition:
        object->LinkPositionsToSprite(target);
        break;
    case SpriteLinkCommands::kCameraEye:
        cameraOf(sprite)->LinkEyeToSprite(target);
        break;
    case SpriteLinkCommands::kCameraTarget:
        cameraOf(sprite)->LinkTargetToSprite(target);
        break;
    case SpriteLinkCommands::kLightSource:
        lightOf(sprite)->LinkSourceToSprite(target);
        break;
    case SpriteLinkCommands::kLightTarget:
        // The light is tried first; otherwise qualifies has already established that the object is
        // a camera, so the cast succeeds.
        if (ZTGLLight* light = lightOf(sprite))
            light->LinkTargetToSprite(target);
        else
            dynamic_cast<ZTGLCamera*>(object)->LinkTargetToSprite(target);
        break;
    }
}

bool modalWindowOpen()
{
    return QApplication::activeModalWidget() != nullptr;
}

} // namespace

// The target must not be null. If A already follows B, linking B to A asks whether A's object
// leads back to B; it does, so the link counts as circular.
bool SpriteLinkCommands::wouldBeCircular(const ZTSprite* target, ZTSprite* sprite)
{
    // The objects' own rule, folders included: the menu disables what the objects would refuse.
    const ZTGLObject* object = target->castObject();
    return target == sprite || (object && object->IsCircularLinkedSprite(sprite));
}

// Looks at the kind the inspector shows, not at every selected sprite; qualifies sorts out the
// others later.
bool SpriteLinkCommands::applies(Link link)
{
    if (!gSpritesSelectedSprite)
        return false;
    if (isCameraLink(link))
        return gInspectorSpriteKind == kCastKindCamera;
    if (isLightLink(link))
        return gInspectorSpriteKind == kCastKindLight;
    return true;
}

// A link that does not fit the shown object gives null. That includes a light's target asked of a
// camera, even though setLink can set that camera's target.
ZTSprite* SpriteLinkCommands::linkedSprite(Link link, const ZTSprite* shown)
{
    if (!shown || !shown->gCastOfSprite())
        return nullptr;
    const ZTGLObject* object = shown->gCastOfSprite();
    ObjectSprite* linked = nullptr;
    if (link == kPosition)
        linked = object->linkedSprite();
    else if (const ZTGLCamera* camera = cameraOf(shown); camera && isCameraLink(link))
        linked = link == kCameraEye ? camera->mEyeSprite() : camera->mTargetSprite();
    else if (const ZTGLLight* light = lightOf(shown); light && isLightLink(link))
        linked = link == kLightSource ? light->mSourceSprite() : light->mTargetSprite();
    return dynamic_cast<ZTSprite*>(linked);
}

void SpriteLinkCommands::Unlink(Link link) const
{
    if (!applies(link))
        return;
    const LinkNames& names = linkNamesOf(link);
    PaneCommandBracket bracket(names.tag);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (!qualifies(link, sprite))
            continue;
        // Only linked cameras and followers count; a light counts linked or not.
        const bool counts = isLightLink(link) || linkedSprite(link, sprite);
        setLink(link, sprite, nullptr);
        if (counts)
            bracket.count();
    }
    // An empty std::function throws when called, so mRefresh is tested first.
    if (bracket.changed() && mRefresh)
        mRefresh();
    bracket.close(spriteLinkCommandsText(names.unlinkOne), spriteLinkCommandsText(names.unlinkMany));
}

// The caller owns the menu even though it has a Qt parent, so it must be released before that
// parent is destroyed. The items capture this object, which therefore has to outlive the menu. The
// root node gets no item of its own; the menu starts with its children.
std::unique_ptr<QMenu> SpriteLinkCommands::linkMenu(Link link, QWidget* parent) const
{
    if (!applies(link) || !gRootNode)
        return nullptr;
    auto menu = std::make_unique<QMenu>(QStringLiteral("ContextSprites"), parent);
    const auto choose = [this, link](ZTSprite* sprite) { LinkFromMenu(link, sprite); };
    for (int child = 0; child < gRootNode->numberOfChildren(); ++child)
        PutSpriteHierarchyFromItem(*gRootNode->childAtIndex(child), *menu, choose, true);
    return menu;
}

QIcon SpriteLinkCommands::kindIcon(const ZTSprite* linked)
{
    if (!linked)
        return QIcon();
    return QIcon(
        QStringLiteral(":/Timeline/%1.png").arg(SpriteKindIcons::IconForSpriteKind(linked->mSpriteKind())));
}

// Adds one node and then recurses into its children, each folder filling its own submenu. A node
// without a sprite is left out together with everything below it.
void SpriteLinkCommands::PutSpriteHierarchyFromItem(const ZTTreeNode& node, QMenu& menu,
                                                    const std::function<void(ZTSprite*)>& choose,
                                                    bool filterLoops)
{
    ZTSprite* sprite = node.sprite();
    if (!sprite)
        return;
    // One conflict is enough to disable the item. With A and B selected, a target that would close
    // a loop only with A is disabled for both.
    bool circular = false;
    for (ZTSprite* selected : gMultiSelectedSprites)
        circular = circular || (filterLoops && wouldBeCircular(sprite, selected));
    const QIcon icon = kindIcon(sprite);
    QMenu* into = &menu;
    if (node.numberOfChildren() > 0) {
        // A folder opens its submenu; the folder itself is its first item.
        into = menu.addMenu(icon, VisibleText::name(node.name()));
    }
    QAction* action = into->addAction(icon, VisibleText::name(node.name()));
    // Only the sprite's own item is disabled. A folder's submenu still opens, and its children are
    // each judged separately.
    action->setEnabled(!circular);
    // The menu may stay open while a script deletes sprites or opens another document: the item names its
    // sprite by a handle that finds it only while it is still in the document.
    QObject::connect(action, &QAction::triggered, action, [choose, handle = SpriteLinkData::encode(*sprite)] {
        // The handle is resolved against the root node current at the click, not the one the menu
        // was built from.
        if (ZTSprite* chosen = SpriteLinkData::resolve(handle, gRootNode))
            choose(chosen);
    });
    if (node.numberOfChildren() == 0)
        return;
    into->addSeparator();
    for (int child = 0; child < node.numberOfChildren(); ++child)
        PutSpriteHierarchyFromItem(*node.childAtIndex(child), *into, choose, filterLoops);
}

// Links every qualifying sprite to the target, which must not be null, and returns how many were
// changed. The loop test is repeated here because a dropped sprite has not passed through the
// menu's filter.
int SpriteLinkCommands::linkSprites(Link link, ZTSprite* target, bool selectedOnly, const QString& singular,
                                    const QString& plural) const
{
    PaneCommandBracket bracket(linkNamesOf(link).tag);
    // The list is a copy, so the loop does not run over the global selection itself. With
    // selectedOnly it holds just the selected sprite.
    const std::vector<ZTSprite*> sprites =
        selectedOnly ? std::vector<ZTSprite*>{gSpritesSelectedSprite} : gMultiSelectedSprites;
    for (ZTSprite* sprite : sprites) {
        if (!qualifies(link, sprite) || wouldBeCircular(target, sprite))
            continue;
        setLink(link, sprite, target);
        bracket.count();
    }
    const int changed = bracket.changed();
    if (changed && mRefresh)
        mRefresh();
    bracket.close(singular, plural);
    return changed;
}

// Null is refused because wouldBeCircular dereferences the target; removing a link goes through
// Unlink instead.
void SpriteLinkCommands::LinkFromMenu(Link link, ZTSprite* target) const
{
    if (!applies(link) || !target)
        return;
    const LinkNames& names = linkNamesOf(link);
    linkSprites(link, target, false, spriteLinkCommandsText(names.linkOne), spriteLinkCommandsText(names.linkMany));
}

// applies() must come first: it establishes that a sprite is selected before its lock is read.
bool SpriteLinkCommands::acceptsDrop(Link link)
{
    return applies(link) && !gSpritesSelectedSprite->GetLocked() && !modalWindowOpen() && !gIsExporting;
}

// Dropping the selected sprite on its own field is refused outright. With A, B and C selected and
// A shown, dropping C on the position field can link A and B, while C is passed over as its own
// target.
bool SpriteLinkCommands::Drop(Link link, ZTSprite* dragged) const
{
    if (!dragged || !acceptsDrop(link) || dragged == gSpritesSelectedSprite)
        return false;
    const LinkNames& names = linkNamesOf(link);
    return linkSprites(link, dragged, isCameraLink(link), spriteLinkCommandsText(names.linkOne), spriteLinkCommandsText(names.dropMany)) > 0;
}

// Sets the value on every unlocked selected sprite with an object, whether or not it has a
// position link. Unlike the link commands it does not call mRefresh.
void SpriteLinkCommands::ChooseLookAhead(int lookAhead) const
{
    if (!gSpritesSelectedSprite)
        return;
    PaneCommandBracket bracket(Tag::kLookAhead);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLObject* object = sprite->gCastOfSprite(); object && !sprite->GetLocked()) {
            object->SetLookAhead(lookAhead);
            bracket.count();
        }
    }
    bracket.close(spriteLinkCommandsText("Set Link Sprite Side"), spriteLinkCommandsText("Set Link Sprites Side"));
}

// Follows the same rules as ChooseLookAhead: locked sprites and sprites without an object are
// skipped.
void SpriteLinkCommands::ChooseLinkedSpriteLoopMode(int mode) const
{
    if (!gSpritesSelectedSprite)
        return;
    PaneCommandBracket bracket(Tag::kLinkLoopMode);
    for (ZTSprite* sprite : gMultiSelectedSprites) {
        if (ZTGLObject* object = sprite->gCastOfSprite(); object && !sprite->GetLocked()) {
            object->SetLinkedSpriteLoopMode(mode);
            bracket.count();
        }
    }
    bracket.close(spriteLinkCommandsText("Set Link Sprite Loop Mode"), spriteLinkCommandsText("Set Link Sprites Loop Mode"));
}
