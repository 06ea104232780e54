/*
 * Checks the commands that create new sprites: the tree they leave, the values new items start
 * with, where they are inserted, which tool ends up active, and how undo and redo treat them. The
 * fixture builds a real tree, undo manager and services, points the program's globals at them and
 * loads a document with one sphere. A table of kinds lets the same checks run over the direct
 * methods and over NewObject, which also selects the sprite and switches the tool. The path has
 * tests of its own, because it leaves the pen active instead of the arrow.
 */
#include "Application/NewObjectCommands.h"
#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/ProgramStageMouseServices.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageCommands.h"
#include "Stage/StageViewGlobals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A timeline whose rulers count in seconds.
class SecondsTimeline : public TimelineHooks
{
public:
    // Gives the defaults test a recognisable duration to look for in each new sprite.
    int defaultSpriteDuration() const override { return 720; }
};

// Ties a menu tag, the cast kind it should produce and the direct method that does the same work.
struct CommandCase
{
    // Serves both as the expected name of the new item and as the end of its undo name, as in "Add
    // Cube".
    const char* name;
    int tag;
    int kind;
    // Holds a member function pointer, so it is called with the commands object as its argument.
    std::function<ZTTreeNode*(NewObjectCommands&)> command;
};

const CommandCase kCommands[] = {
    {"Rectangle", NewObjectCommands::kTagNewRectangle, kCastKindRectangle, &NewObjectCommands::NewRectangle},
    {"Cube", NewObjectCommands::kTagNewCube, kCastKindCube, &NewObjectCommands::NewCube},
    {"Sphere", NewObjectCommands::kTagNewSphere, kCastKindSphere, &NewObjectCommands::NewSphere},
    {"Cylinder", NewObjectCommands::kTagNewCylinder, kCastKindCylinder, &NewObjectCommands::NewCylinder},
    {"Pie", NewObjectCommands::kTagNewCake, kCastKindPie, &NewObjectCommands::NewCake},
    {"Tube", NewObjectCommands::kTagNewTube, kCastKindTube, &NewObjectCommands::NewTube},
    {"Cone", NewObjectCommands::kTagNewCone, kCastKindCone, &NewObjectCommands::NewCone},
    {"New Folder", NewObjectCommands::kTagNewGroup, kCastKindGroup, &NewObjectCommands::NewGroup},
    {"Torus", NewObjectCommands::kTagNewTorus, kCastKindTorus, &NewObjectCommands::NewTorus},
    {"Circle", NewObjectCommands::kTagNewDisk, kCastKindCircle, &NewObjectCommands::NewDisk},
    {"Star", NewObjectCommands::kTagNewStar, kCastKindStar, &NewObjectCommands::NewStar},
    {"Camera", NewObjectCommands::kTagNewCamera, kCastKindCamera, &NewObjectCommands::NewCamera},
    {"Light", NewObjectCommands::kTagNewLight, kCastKindLight, &NewObjectCommands::NewLight},
};

class NewObjectCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimatableParameterTable::MakeDefaulParameterList();
        gPlayBackTime = 0;
        gIsPlaying = false;
        gIsExporting = false;
        gSpritesSelectedSprite = nullptr;
        // Starting with the pen makes a switch to the arrow visible, and also shows when a refused
        // command has left the tool alone.
        gSelector = StageCommands::kPenTool;
        tree = std::make_unique<ZTSprites>();
        // The program reads these globals directly, so they must point at the objects this fixture
        // owns before any command runs.
        gSpritesObj = tree.get();
        undo = std::make_unique<OVUndo>(undoManager, *tree);
        gUndoObj = undo.get();
        services = std::make_unique<SpriteTreeObjectServices>(*tree);
        ObjectServices::install(services.get());
        commands = std::make_unique<NewObjectCommands>(*tree, &stage);
        // A document with one sphere already in it, so that insertions happen beside an existing item.
        Dict root{{"checkBoxEnabled", true}, {"onOff", true}};
        root.set("subItems", ValueArray{Value(NewObjectDefaults::ItemDictOfKind(kCastKindSphere, 0, 100))});
        ASSERT_TRUE(tree->LoadSpritesDict(root));
    }

    void TearDown() override
    {
        // One test installs a timeline that lives only in its own body, so the hook is cleared for
        // the tests that follow.
        TimelineHooks::install(nullptr);
        ObjectServices::install(nullptr);
        // The commands and the undo object were made over the tree, so they are released before
        // it.
        commands.reset();
        undo.reset();
        tree.reset();
    }

    // Returns the tree as plain data, so a snapshot taken earlier stays comparable after undo and
    // redo have rebuilt nodes.
    Dict rootDict() const { return tree->GetSpritesDict(); }
    // What the user sees between events: the registrations of one command are one undo step.
    void endEvent() { undoManager.closeEventGroup(); }

    UndoManager undoManager;
    StageCommands stage;
    std::unique_ptr<ZTSprites> tree;
    std::unique_ptr<OVUndo> undo;
    std::unique_ptr<SpriteTreeObjectServices> services;
    std::unique_ptr<NewObjectCommands> commands;
};

TEST_F(NewObjectCommandsTest, CreatingUndoingAndRedoingEachKindRestoresTheTreeExactly)
{
    // Each pass ends with its item redone and in place, so the tree grows and later kinds are
    // tested in a fuller document.
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        // Taken anew in each pass, because it must include the items the earlier passes left
        // behind.
        const Dict before = rootDict();
        ZTTreeNode* node = c.command(*commands);
        ASSERT_NE(node, nullptr);
        endEvent();
        const Dict created = rootDict();
        EXPECT_NE(created, before);
        EXPECT_EQ(undoManager.undoActionName(), QString("Add %1").arg(c.name));

        ASSERT_TRUE(undoManager.undo());
        // Contents are compared rather than pointers, and node is not used again after the undo.
        // On failure the tree is printed as XML.
        EXPECT_EQ(rootDict(), before) << PropertyListCodec::toXml(rootDict()).toStdString();
        ASSERT_TRUE(undoManager.redo());
        EXPECT_EQ(rootDict(), created) << PropertyListCodec::toXml(rootDict()).toStdString();
        // Again, from what the redo rebuilt.
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(rootDict(), before);
        ASSERT_TRUE(undoManager.redo());
        EXPECT_EQ(rootDict(), created);
    }
}

TEST_F(NewObjectCommandsTest, NewItemsCarryTheKindsDefaultsAtTheCurrentFrame)
{
    SecondsTimeline seconds;
    TimelineHooks::install(&seconds);
    // A start frame other than zero shows that the item begins at the current time and not at the
    // start of the animation.
    gPlayBackTime = 250;
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        ZTTreeNode* node = c.command(*commands);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->sprite(), nullptr);
        EXPECT_EQ(node->kind(), c.kind);
        EXPECT_EQ(node->name(), c.name);
        EXPECT_EQ(node->sprite()->startFrame(), 250);
        // Past the end of the animation is allowed: a new sprite always gets the whole duration.
        EXPECT_EQ(node->sprite()->durationFrames(), 720);
        const Dict spriteDict = node->GetDict().getDict("spriteDict");
        // The sprite writes the constants that are not 0; those it leaves out read 0.
        const Dict written = spriteDict.getDict("gTimeDict");
        const Dict defaults = NewObjectDefaults::TimeDictOfKind(c.kind);
        // Together the two loops compare both ways: each default must be read back with its value,
        // and no key may be written that the defaults lack.
        for (const auto& [key, value] : defaults)
            EXPECT_EQ(written.getReal(key), value.toReal()) << key.toStdString();
        for (const auto& [key, value] : written)
            EXPECT_TRUE(defaults.contains(key)) << key.toStdString();
        EXPECT_EQ(spriteDict.getDict("castDict").getString("className"),
                  NewObjectDefaults::ClassNameOfKind(c.kind));
    }
}

TEST_F(NewObjectCommandsTest, NewObjectRunsTheCommandOfTheTagThenSelectsTheSpriteAndTakesTheArrow)
{
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        // Set again in each pass, since the previous NewObject has left the arrow active.
        gSelector = StageCommands::kPenTool;
        ZTTreeNode* node = commands->NewObject(c.tag);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->kind(), c.kind);
        // The selection must hold the new node and nothing else, so the item of the previous pass
        // has to be dropped from it.
        EXPECT_EQ(tree->selection().selectedNodes(), std::vector<ZTTreeNode*>{node});
        EXPECT_EQ(gSpritesSelectedSprite, node->sprite());
        EXPECT_EQ(gSelector, StageCommands::kArrowTool);
    }
}

// The path travels from 0 % at its first frame to 100 % at its last, and leaves the pen as the tool.
TEST_F(NewObjectCommandsTest, NewPathKeysItsTravelOverItsSpan)
{
    gPlayBackTime = 250;
    // Starts from the arrow, so that ending with the pen proves the command changed the tool.
    gSelector = StageCommands::kArrowTool;
    ZTTreeNode* node = commands->NewObject(NewObjectCommands::kTagNewPath);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->kind(), kCastKindPath);
    EXPECT_EQ(gSelector, StageCommands::kPenTool);
    ZTSprite* sprite = node->sprite();
    ASSERT_TRUE(sprite->axisEntry(69).isCurve());
    const SpriteValueTable& travel = sprite->mParametersCode()[69];
    // The first and last frames both count, so a duration of 100 needs 101 entries. The check also
    // guards the indexing below.
    ASSERT_GE(travel.size(), size_t(sprite->duration()) + 1);
    EXPECT_FLOAT_EQ(travel[0], 0.0f);
    EXPECT_FLOAT_EQ(travel[size_t(sprite->duration())], 100.0f);
    // The sprite starts at frame 250 while travel[0] belongs to its first frame, so the table
    // counts from the sprite's start and not from frame 0 of the animation.
    EXPECT_EQ(sprite->start(), 250.0f);
}

// A pen press on a stage without a selected path asks the program for one while its services are installed.
TEST_F(NewObjectCommandsTest, ThePensNewPathIsASelectedPathSprite)
{
    {
        // The services are in place for the life of this object, as the next line confirms. After
        // the inner block ends, the same request gives a null sprite.
        ProgramStageMouseServices services(*commands);
        ASSERT_EQ(&StageMouseServices::current(), &services);
        ZTSprite* sprite = StageMouseServices::current().NewPathForPen();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->mSpriteKind(), kCastKindPath);
        EXPECT_EQ(gSpritesSelectedSprite, sprite);
    }
    EXPECT_EQ(StageMouseServices::current().NewPathForPen(), nullptr);
}

TEST_F(NewObjectCommandsTest, TagsWithoutACommandChangeNothingNotEvenTheTool)
{
    // One snapshot serves all the tags, because none of them may change the tree.
    const Dict before = rootDict();
    for (int tag : {4009, 4010, 4000, 4033, 0, -1}) {
        SCOPED_TRACE(tag);
        EXPECT_EQ(commands->NewObject(tag), nullptr);
        EXPECT_EQ(rootDict(), before);
        EXPECT_EQ(gSelector, StageCommands::kPenTool);
        // The fixture loads its document without registering an undo step, so any step found here
        // would come from the refused command.
        EXPECT_FALSE(undoManager.canUndo());
    }
}

TEST_F(NewObjectCommandsTest, AFolderThenACubeLeavesTheCubeInsideTheNewFolder)
{
    // NewObject leaves the folder selected, and that selection is what makes the cube go inside
    // it.
    ZTTreeNode* folder = commands->NewObject(NewObjectCommands::kTagNewGroup);
    ASSERT_NE(folder, nullptr);
    ZTTreeNode* cube = commands->NewObject(NewObjectCommands::kTagNewCube);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->parent(), folder);
    EXPECT_EQ(folder->parent(), tree->rootNode());
    // The sphere loaded by the fixture has index 0, so the folder comes right after it.
    EXPECT_EQ(tree->rootNode()->indexOfChild(folder), 1);
}

TEST_F(NewObjectCommandsTest, NewItemsGoBesideACollapsedFolderAndUnderAGivenParent)
{
    ZTTreeNode* folder = commands->NewGroup();
    ASSERT_NE(folder, nullptr);
    Dict collapsed = commands->MakeGroupDict();
    // Set in the dictionary before insertion, so the folder is already collapsed when it enters
    // the tree.
    collapsed.set("isItemExpanded", false);
    ZTTreeNode* closed = tree->AddNewDataToSelection(collapsed);
    ASSERT_NE(closed, nullptr);
    // The place of the next item follows from the selection, so the collapsed folder is selected
    // explicitly first.
    tree->SelectSprite(closed->sprite());
    ZTTreeNode* sphere = commands->NewSphere();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->parent(), closed->parent());
    // The sphere must be the very next sibling of the folder, not just somewhere under the same
    // parent.
    EXPECT_EQ(closed->parent()->indexOfChild(sphere), closed->parent()->indexOfChild(closed) + 1);

    // Naming the parent overrides the collapsed state: the same folder that was passed over above
    // now takes the new item.
    ZTTreeNode* inner = commands->NewGroupToParentIndex(closed, -1);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->parent(), closed);
    EXPECT_TRUE(inner->isGroup());
}

TEST_F(NewObjectCommandsTest, WithoutADocumentNothingIsCreated)
{
    // Removes the root loaded by SetUp, which leaves the commands without a place to insert
    // anything.
    tree->ReleaseRootNode();
    EXPECT_EQ(commands->NewObject(NewObjectCommands::kTagNewSphere), nullptr);
    // The pen set in SetUp must survive, so a failed creation does not switch to the arrow either.
    EXPECT_EQ(gSelector, StageCommands::kPenTool);
}

} // namespace
