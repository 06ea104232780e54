/*
 * Drives the sprite link commands of the inspector over small trees of sprites and checks three
 * results together: the link held by the object, the text and buttons of the link row, and the
 * name of the undo step. A test loads a tree, selects sprites in it, then links through a menu
 * item, a direct command or a drop on a field. Sprites are addressed by their position in the
 * tree, so a deletion changes what a position means. Links that only prepare a case are made on
 * the object itself, before the command under test runs.
 */
#include "Animation/SpriteItemCommands.h"
#include "Animation/SpriteLinkData.h"
#include "Animation/SpriteUndoCameraLightServices.h"
#include "Animation/ZTSprite.h"
#include "Inspector/SpriteLinkField.h"
#include "Inspector/SpriteLinkRow.h"
#include "InspectorFixture.h"
#include "Objects/ZTGLCamera.h"
#include "Objects/ZTGLLight.h"
#include "WidgetTestEnvironment.h"

#include <QDataStream>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

namespace Tag = InspectorTag;
using Link = SpriteLinkCommands::Link;

namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// for its initialiser, which registers the environment before main runs.
auto* const gSpriteLinksEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class SpriteLinksGLTest : public InspectorFixture
{
protected:
    Dict camera(const QString& name) const
    {
        return item(name, kCastKindCamera, "ZTGLCamera", timeDict({{19, 500}, {23, 45}}));
    }
    Dict light(const QString& name) const
    {
        return item(name, kCastKindLight, "ZTGLLight", timeDict({{26, 100}}));
    }
    // The position is a path of child indexes from the root: {0, 1, 0} is the first child of the
    // second child of the first item. It is looked up again at each call, so after a deletion the
    // same path can name the next sprite.
    ZTSprite* sprite(std::initializer_list<int> position) const { return node(position)->sprite(); }
    // The cast gives null when the sprite at this position carries something other than a camera,
    // and the tests use the result unchecked: pass only the position of a camera.
    ZTGLCamera* cameraAt(std::initializer_list<int> position) const
    {
        return dynamic_cast<ZTGLCamera*>(sprite(position)->gCastOfSprite());
    }
    ZTGLLight* lightAt(std::initializer_list<int> position) const
    {
        return dynamic_cast<ZTGLLight*>(sprite(position)->gCastOfSprite());
    }
    const SpriteLinkCommands& links() const { return inspector->linkCommands(); }
    SpriteLinkRow* row(Link link) const { return inspector->geometryPane().linkRow(link); }
    QString undoName() const { return undoManager.undoActionName(); }

    // Looks at one level only, so a folder within a folder takes one call per level. The check for
    // a submenu matters because a folder's submenu can hold a plain item with the folder's own
    // title, as "nest" does below.
    static QMenu* submenuTitled(QMenu& menu, const QString& title)
    {
        for (QAction* action : menu.actions()) {
            if (action->menu() && action->text() == title)
                return action->menu();
        }
        return nullptr;
    }
    // The counterpart for plain items: entries that open a submenu are passed over even when their
    // title matches.
    static QAction* itemTitled(QMenu& menu, const QString& title)
    {
        for (QAction* action : menu.actions()) {
            if (!action->menu() && action->text() == title)
                return action;
        }
        return nullptr;
    }
};

} // namespace

// Following is a chain: if the camera's eye followed "follower", which already follows the camera,
// neither would have a place of its own to start from. The menu still lists such sprites, but
// disabled.
TEST_F(SpriteLinksGLTest, TheMenuListsTheTreeAndDisablesEveryItemThatWouldCloseALoop)
{
    load({SpriteFixtures::groupItem("rig", SpriteFixtures::groupSpriteDict(0, 100),
                                    {camera("cam"), cube("mark")}),
          cube("follower"), light("lamp"), cube("free")});
    // The follower follows the camera, the lamp aims at it: both lead back to it.
    ASSERT_TRUE(sprite({1})->gCastOfSprite()->LinkPositionsToSprite(sprite({0, 0})));
    lightAt({2})->LinkTargetToSprite(sprite({0, 0}));
    select({{0, 0}});

    // The submenu and the actions found below belong to this menu, so their pointers are good only
    // while it lives.
    std::unique_ptr<QMenu> menu = links().linkMenu(SpriteLinkCommands::kCameraEye, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "ContextSprites");
    QMenu* rig = submenuTitled(*menu, "rig");
    ASSERT_NE(rig, nullptr) << "a folder opens a submenu";
    ASSERT_NE(itemTitled(*rig, "cam"), nullptr);
    EXPECT_FALSE(itemTitled(*rig, "cam")->isEnabled()) << "the camera itself";
    EXPECT_TRUE(itemTitled(*rig, "mark")->isEnabled());
    EXPECT_FALSE(itemTitled(*menu, "follower")->isEnabled());
    // The lamp is tied to the camera by its target and not by its position; that kind of link
    // counts for a loop as well.
    EXPECT_FALSE(itemTitled(*menu, "lamp")->isEnabled());
    EXPECT_TRUE(itemTitled(*menu, "free")->isEnabled());

    // Triggering the item links at once: the camera, the undo name and the row are read straight
    // after it, with no event loop in between.
    itemTitled(*rig, "mark")->trigger();
    EXPECT_EQ(cameraAt({0, 0})->mEyeSprite(), sprite({0, 1}));
    EXPECT_EQ(undoName(), "Link Camera Eye");
    // The field's text starts with five spaces before the sprite's name, so a comparison with the
    // bare name would fail.
    EXPECT_EQ(row(SpriteLinkCommands::kCameraEye)->field()->text(), "     mark");
    EXPECT_TRUE(row(SpriteLinkCommands::kCameraEye)->unlinkButton()->isEnabled());

    // The answer here is a null menu and not an empty one, so a caller has to test it before use.
    EXPECT_EQ(links().linkMenu(SpriteLinkCommands::kLightSource, nullptr), nullptr)
        << "a light's link does not apply to a camera";
}

// A menu stays open while the animation plays, and a script may delete a sprite or open another document
// meanwhile: an item whose sprite went away does nothing, whatever took the sprite's place.
TEST_F(SpriteLinksGLTest, AMenuItemWhoseSpriteWentAwayDoesNothing)
{
    load({cube("box"), cube("gone"), cube("kept")});
    select({{0}});
    std::unique_ptr<QMenu> menu = links().linkMenu(SpriteLinkCommands::kPosition, nullptr);
    ASSERT_NE(menu, nullptr);
    // Both actions are fetched while their sprites exist; the test then triggers them after the
    // tree has changed under the open menu.
    QAction* gone = itemTitled(*menu, "gone");
    QAction* kept = itemTitled(*menu, "kept");
    ASSERT_NE(gone, nullptr);
    ASSERT_NE(kept, nullptr);

    tree->DeleteItem(node({1}));
    endEvent();
    // Remembered after the deletion, so that a link step added by the stale item would show as a
    // changed name.
    const QString deletion = undoName();
    gone->trigger();
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);
    EXPECT_EQ(undoName(), deletion) << "no step of its own";
    // "kept" has moved from position 2 to position 1, where "gone" used to be. Its item still has
    // to link it, so an item cannot go by the position it was made for.
    kept->trigger();
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), sprite({1}));

    // Another document: its sprites are not the ones the menu was made for.
    load({cube("box"), cube("gone"), cube("kept")});
    select({{0}});
    // The new document has the same names at the same positions. An item that looked its sprite up
    // by either would link the box here.
    kept->trigger();
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);
}

// A folder stands where the sprite it follows stands, and a sprite inside it stands where the folder does
// plus its own offset: a folder that followed a sprite inside it would be carried away by that offset once
// more at every frame. The same holds for a sprite whose folder follows the one that would link to it.
TEST_F(SpriteLinksGLTest, AFolderCannotFollowASpriteInsideIt)
{
    // The positions used below: "rig" is {0}, with "inner" at {0, 0}, "nest" at {0, 1} and "deep"
    // at {0, 1, 0}; "lead" is {1}; "crew" is {2}, with "member" at {2, 0}.
    load({SpriteFixtures::groupItem(
              "rig", SpriteFixtures::groupSpriteDict(0, 100),
              {cube("inner", 30), SpriteFixtures::groupItem("nest", SpriteFixtures::groupSpriteDict(0, 100),
                                                            {cube("deep", 10)})}),
          cube("lead"),
          SpriteFixtures::groupItem("crew", SpriteFixtures::groupSpriteDict(0, 100), {cube("member")})});
    ASSERT_TRUE(sprite({2})->gCastOfSprite()->LinkPositionsToSprite(sprite({1})));
    select({{0}});
    std::unique_ptr<QMenu> menu = links().linkMenu(SpriteLinkCommands::kPosition, nullptr);
    ASSERT_NE(menu, nullptr);
    QMenu* rig = submenuTitled(*menu, "rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_FALSE(itemTitled(*rig, "inner")->isEnabled());
    QMenu* nest = submenuTitled(*rig, "nest");
    ASSERT_NE(nest, nullptr);
    // The submenu of a folder also offers the folder itself as a plain item. It is barred here
    // because "nest" lies inside "rig", just like the sprites beside it.
    EXPECT_FALSE(itemTitled(*nest, "nest")->isEnabled());
    EXPECT_FALSE(itemTitled(*nest, "deep")->isEnabled());
    EXPECT_TRUE(itemTitled(*menu, "lead")->isEnabled());

    // The command is called past the disabled menu item, so it has to refuse the link by itself.
    // It must also leave no undo step behind.
    links().LinkFromMenu(SpriteLinkCommands::kPosition, sprite({0, 1, 0}));
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);
    EXPECT_FALSE(undoManager.canUndo());
    // A drop is the third way to the same link and is held to the same rule: the field does not
    // accept it.
    EXPECT_FALSE(
        dropOn(row(SpriteLinkCommands::kPosition)->field(), SpriteLinkData::encode(*sprite({0, 0}))));
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);

    // The lead may not follow a sprite of the crew that follows it.
    select({{1}});
    // The loop runs through the folder: the lead would follow "member", which is carried by
    // "crew", which follows the lead.
    links().LinkFromMenu(SpriteLinkCommands::kPosition, sprite({2, 0}));
    EXPECT_EQ(sprite({1})->gCastOfSprite()->linkedSprite(), nullptr);
    // A sprite inside a folder may follow another sprite of it.
    select({{0, 0}});
    links().LinkFromMenu(SpriteLinkCommands::kPosition, sprite({0, 1, 0}));
    // No loop here: "deep" is carried by "nest" and "rig", and neither of them depends on "inner".
    EXPECT_EQ(sprite({0, 0})->gCastOfSprite()->linkedSprite(), sprite({0, 1, 0}));
}

// A locked sprite keeps its links and their settings when it is selected with others.
TEST_F(SpriteLinksGLTest, LockedSpritesOfTheSelectionKeepTheirLinks)
{
    load({cube("a"), cube("locked"), cube("lead"), cube("other"), camera("cam A"), camera("cam B")});
    // The link is made before the sprite is locked, so there is something for the lock to keep. It
    // leads to "other", while the commands below offer "lead", which makes a wrongly changed link
    // visible.
    ASSERT_TRUE(sprite({1})->gCastOfSprite()->LinkPositionsToSprite(sprite({3})));
    sprite({1})->SetLocked(true);
    sprite({5})->SetLocked(true);
    select({{0}, {1}});
    links().LinkFromMenu(SpriteLinkCommands::kPosition, sprite({2}));
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), sprite({2}));
    EXPECT_EQ(sprite({1})->gCastOfSprite()->linkedSprite(), sprite({3}));
    // The singular name goes with the one sprite that was linked, although two are selected.
    EXPECT_EQ(undoName(), "Link Sprite");
    links().ChooseLookAhead(2);
    links().ChooseLinkedSpriteLoopMode(1);
    EXPECT_EQ(sprite({0})->gCastOfSprite()->lookAhead(), 2);
    // The locked sprite stays at -1 for the look-ahead and 0 for the loop mode. The values chosen
    // above, 2 and 1, differ from both, so a write that reached it would show.
    EXPECT_EQ(sprite({1})->gCastOfSprite()->lookAhead(), -1);
    EXPECT_EQ(sprite({1})->gCastOfSprite()->linkedSpriteLoopMode(), 0);
    EXPECT_EQ(undoName(), "Set Link Sprite Loop Mode");
    links().Unlink(SpriteLinkCommands::kPosition);
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);
    EXPECT_EQ(sprite({1})->gCastOfSprite()->linkedSprite(), sprite({3}));
    EXPECT_EQ(undoName(), "Unlink Sprite");

    // The same rule for a camera's own links: "cam B" is locked and its target stays empty.
    select({{4}, {5}});
    links().LinkFromMenu(SpriteLinkCommands::kCameraTarget, sprite({2}));
    EXPECT_EQ(cameraAt({4})->mTargetSprite(), sprite({2}));
    EXPECT_EQ(cameraAt({5})->mTargetSprite(), nullptr);
    EXPECT_EQ(undoName(), "Link Camera Target");
}

// Whether the undo name is singular or plural depends on how the sprites are counted, and cameras
// and lights are counted differently. One linked camera out of two gives "Unlink Camera Eye"; one
// linked light out of two gives "Unlink Lights Source".
TEST_F(SpriteLinksGLTest, UnlinkingNamesTheSpritesThatCount)
{
    load({camera("cam A"), camera("cam B"), light("lamp A"), light("lamp B"), cube("box")});
    cameraAt({0})->LinkEyeToSprite(sprite({4}));
    select({{0}, {1}});
    links().Unlink(SpriteLinkCommands::kCameraEye);
    EXPECT_EQ(cameraAt({0})->mEyeSprite(), nullptr);
    EXPECT_EQ(undoName(), "Unlink Camera Eye") << "only the linked camera counts";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(cameraAt({0})->mEyeSprite(), sprite({4}));

    lightAt({2})->LinkSourceToSprite(sprite({4}));
    select({{2}, {3}});
    links().Unlink(SpriteLinkCommands::kLightSource);
    EXPECT_EQ(lightAt({2})->mSourceSprite(), nullptr);
    EXPECT_EQ(undoName(), "Unlink Lights Source") << "every light counts, linked or not";
}

// A dropped handle carries a process id and the address of a sprite. An address means something
// only in the process that wrote it and only while the sprite lives, so both have to hold before a
// link is made.
TEST_F(SpriteLinksGLTest, DropsLinkOnlyLiveSpritesOfThisProcess)
{
    load({cube("box"), cube("other"), camera("cam A"), camera("cam B"), light("lamp")});
    select({{0}});
    SpriteLinkField* position = row(SpriteLinkCommands::kPosition)->field();
    EXPECT_FALSE(dropOn(position, SpriteLinkData::encode(*sprite({0})))) << "not on its own field";
    EXPECT_FALSE(dropOn(position, QByteArray("not a handle")));
    // Written by hand with the process id first and the address second. The address is that of a
    // real sprite, so only the foreign id can be the reason for the refusal.
    QByteArray foreign;
    QDataStream(&foreign, QIODevice::WriteOnly)
        << qint64(QCoreApplication::applicationPid() + 1) << quint64(reinterpret_cast<quintptr>(sprite({1})));
    EXPECT_FALSE(dropOn(position, foreign)) << "a handle of another process";
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), nullptr);

    EXPECT_TRUE(dropOn(position, SpriteLinkData::encode(*sprite({1}))));
    EXPECT_EQ(sprite({0})->gCastOfSprite()->linkedSprite(), sprite({1}));
    EXPECT_EQ(undoName(), "Link Sprite");
    EXPECT_EQ(position->text(), "     other");

    // Two cameras selected: the eye field links the shown camera only.
    select({{2}, {3}});
    EXPECT_TRUE(dropOn(row(SpriteLinkCommands::kCameraEye)->field(), SpriteLinkData::encode(*sprite({0}))));
    EXPECT_EQ(cameraAt({2})->mEyeSprite(), sprite({0}));
    EXPECT_EQ(cameraAt({3})->mEyeSprite(), nullptr);
    EXPECT_EQ(undoName(), "Link Camera Eye");

    // Undo of a drop on the light's source field restores the previous source.
    lightAt({4})->LinkSourceToSprite(sprite({1}));
    select({{4}});
    EXPECT_TRUE(dropOn(row(SpriteLinkCommands::kLightSource)->field(), SpriteLinkData::encode(*sprite({0}))));
    EXPECT_EQ(lightAt({4})->mSourceSprite(), sprite({0}));
    EXPECT_EQ(undoName(), "Link Light Source");
    // The first source was set on the light directly, not by a drop; undoing the drop has to bring
    // back that sprite and not an empty link.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(lightAt({4})->mSourceSprite(), sprite({1}));

    // A sprite that went away resolves to nothing.
    const QByteArray stale = SpriteLinkData::encode(*sprite({1}));
    tree->DeleteItem(node({1}));
    // The handle was taken before the deletion, so its process id is still right; only the missing
    // sprite makes the answer null.
    EXPECT_EQ(SpriteLinkData::resolve(stale, gRootNode), nullptr);
}

// One choice over two sprites makes one step with a plural name. A single undo then takes back the
// loop mode on the second sprite too, not just on the first.
TEST_F(SpriteLinksGLTest, LookAheadAndLoopModeAreOneStepOverTheSelection)
{
    load({cube("a"), cube("b")});
    select({{0}, {1}});
    links().ChooseLookAhead(2);
    EXPECT_EQ(sprite({0})->gCastOfSprite()->lookAhead(), 2);
    EXPECT_EQ(sprite({1})->gCastOfSprite()->lookAhead(), 2);
    EXPECT_EQ(undoName(), "Set Link Sprites Side");
    links().ChooseLinkedSpriteLoopMode(2);
    EXPECT_EQ(undoName(), "Set Link Sprites Loop Mode");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(sprite({1})->gCastOfSprite()->linkedSpriteLoopMode(), 0);
}

TEST_F(SpriteLinksGLTest, TheFieldsFollowLinksChangedOutsideTheInspector)
{
    // The services are installed by address and this object is local, so the address must be taken
    // out again before the test's scope ends.
    SpriteUndoCameraLightServices cameraLightServices;
    CameraLightServices::install(&cameraLightServices);
    load({cube("box"), cube("other"), light("lamp"), cube("spare")});
    select({{2}});
    SpriteLinkRow* source = row(SpriteLinkCommands::kLightSource);
    SpriteLinkRow* position = row(SpriteLinkCommands::kPosition);
    // Delivers the pending events. The rows are read after it wherever a link was made, undone,
    // redone or lost; only the rename further down is checked without it.
    const auto settle = [] { QCoreApplication::processEvents(); };

    // Made by the object itself (as a document or a script would), then undone and redone.
    lightAt({2})->LinkSourceToSprite(sprite({0}));
    ASSERT_TRUE(dropOn(position->field(), SpriteLinkData::encode(*sprite({1}))));
    settle();
    EXPECT_EQ(source->field()->text(), "     box");
    EXPECT_FALSE(source->linkButton()->icon().isNull()) << "the button wears the linked sprite's kind";
    ASSERT_TRUE(undoManager.undo());
    settle();
    // The lamp has two links at this point, its source to "box" and its position to "other".
    // Undoing the drop may clear the position row only.
    EXPECT_EQ(lightAt({2})->mSourceSprite(), sprite({0})) << "undoing the position link keeps the source";
    EXPECT_EQ(source->field()->text(), "     box");
    EXPECT_EQ(position->field()->text(), "");
    EXPECT_FALSE(position->unlinkButton()->isEnabled());
    EXPECT_TRUE(position->linkButton()->icon().isNull());
    ASSERT_TRUE(undoManager.redo());
    settle();
    EXPECT_EQ(position->field()->text(), "     other");

    // A renamed sprite shows its new name at once.
    SpriteItemCommands::SetSpriteName(node({0}), "crate");
    EXPECT_EQ(source->field()->text(), "     crate");

    // The linked sprites go away.
    tree->DeleteItem(node({1}));
    // The higher position goes first. Deleting {0} first would move the lamp to {1}, and the
    // second deletion would then hit the lamp itself.
    tree->DeleteItem(node({0}));
    settle();
    EXPECT_EQ(position->field()->text(), "");
    EXPECT_EQ(source->field()->text(), "");
    EXPECT_FALSE(source->unlinkButton()->isEnabled());
    CameraLightServices::install(nullptr);
}
