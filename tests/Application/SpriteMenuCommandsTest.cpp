// The Edit item and the key-frame items offered for the selected sprite: each key-frame item names axes the
// sprite must animate, the pair of axes groups is the kind's own, and the items taking a neighbouring key's
// value need keys to take it from.
#include "Application/SpriteMenuCommands.h"

#include "Animation/KeyFrameEditor.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/MenuItemTag.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Objects/InspectorTag.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "SpriteFixtures.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/TextKindRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

using namespace MenuItemTag;

const QByteArray kText = "{\\rtf1\\ansi Hi}";

// A cube item whose Y rotation alone is given keys, at frames 0, 50 and 100. Each changed
// dictionary is set back into the one that holds it, innermost first, so the curve reaches the
// returned item.
Dict cubeWithKeys()
{
    Dict item = NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 100);
    Dict sprite = item.getDict("spriteDict");
    Dict times = sprite.getDict("gTimeDict");
    times.set("kTimeGenRotY", SpriteFixtures::curveThrough({{0, 0}, {50, 90}, {100, 0}}).toValue());
    sprite.set("gTimeDict", times);
    item.set("spriteDict", sprite);
    return item;
}

// Loads one sprite of several kinds and lets the commands act on whichever the test selects. The
// tests find their sprites by row number, so an item added to SetUp belongs at the end of the
// list.
class SpriteMenuCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimatableParameterTable::MakeDefaulParameterList();
        TextKindRegistration::registerAll();
        // Globals outlive a test, so each test starts by putting the export flag and the selection
        // into a known state.
        gIsExporting = false;
        gSpritesSelectedSprite = nullptr;
        services = std::make_unique<SpriteTreeObjectServices>(tree);
        ObjectServices::install(services.get());
        Dict root{{"checkBoxEnabled", true}, {"onOff", true}};
        // The order gives the rows: 0 plain cube, 1 cube with keys, 2 camera, 3 light, 4 2D text,
        // 5 counter, 6 3D text.
        root.set("subItems",
                 ValueArray{Value(NewObjectDefaults::ItemDictOfKind(kCastKindCube, 0, 100)),
                            Value(cubeWithKeys()),
                            Value(NewObjectDefaults::ItemDictOfKind(kCastKindCamera, 0, 100)),
                            Value(NewObjectDefaults::ItemDictOfKind(kCastKindLight, 0, 100)),
                            Value(TextItemDicts::newTextItem(kText, "Hi", QRectF(0, 0, 100, 40), 0, 100)),
                            Value(TextItemDicts::newCounterItem("{\\rtf1\\ansi Hi [00]}", 0, 100)),
                            Value(TextItemDicts::new3DTextItem(kText, "Hi", 0, 100))});
        // A failure here skips the test's body, which would otherwise use rows that do not exist.
        ASSERT_TRUE(tree.LoadSpritesDict(root));
    }

    void TearDown() override
    {
        // Both pointers are cleared while what they point to still exists: the tree and the
        // services are members and go only after TearDown.
        gSpritesSelectedSprite = nullptr;
        ObjectServices::install(nullptr);
    }

    // Selects the root's child at `row` and answers the items of one submenu, from its first tag, as
    // "+" (enabled) or "-" with the pair item's title.
    std::string offered(int row, int firstTag)
    {
        // The selection goes straight into the global here, while other tests select through the
        // tree.
        gSpritesSelectedSprite = tree.rootNode()->childAtIndex(row)->sprite();
        std::string marks;
        // The submenus share one length and order, so the span of the first serves for each of
        // them; both ends count, which gives twelve marks.
        for (int tag = firstTag; tag <= firstTag + (kLastKeyFrameItem - kFirstKeyFrameItem); ++tag)
            marks += commands.validateCommand(tag).enabled ? '+' : '-';
        return marks + " " + commands.validateCommand(firstTag + 2).title.value_or("").toStdString();
    }

    ZTSprites tree;
    std::unique_ptr<SpriteTreeObjectServices> services;
    // Stays below the tree, which its initializer uses: members are made in the order they are
    // declared. At that point SetUp has not yet loaded any sprite.
    SpriteMenuCommands commands{tree, [] { return QString(); }, nullptr};
};

TEST_F(SpriteMenuCommandsTest, KeyFrameItemsFollowTheAxesTheSelectedSpriteAnimates)
{
    struct Case
    {
        const char* what;
        int row;
        int firstTag;
        const char* expected;
    };
    // One keyed parameter is enough for the neighbouring-key items: the cube of row 1 has keys on
    // its Y rotation only, yet offers the same eight items as the current-value submenu. Without
    // keys all twelve are off, but the pair item keeps its title.
    const Case cases[] = {
        {"cube, current value", 0, kFirstKeyFrameItem, "++++++++---- All Positions and Rotations"},
        {"cube without keys, previous key", 0, kFirstPreviousKeyItem,
         "------------ All Positions and Rotations"},
        {"cube with keys, next key", 1, kFirstNextKeyItem, "++++++++---- All Positions and Rotations"},
        {"camera", 2, kFirstKeyFrameItem, "+-+-----++-- All Eyes and Targets"},
        {"light", 3, kFirstKeyFrameItem, "+-+-------++ All Sources and Targets"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(offered(c.row, c.firstTag), c.expected) << c.what;
}

TEST_F(SpriteMenuCommandsTest, NoKeyFrameItemWithoutASelectionOrDuringAnExport)
{
    for (int tag = kFirstKeyFrameItem; tag <= kLastKeyFrameItem; ++tag)
        EXPECT_FALSE(commands.validateCommand(tag).enabled) << tag;
    // This cube offers eight of these items in the test above, so here it is the export flag that
    // turns them off.
    gSpritesSelectedSprite = tree.rootNode()->childAtIndex(0)->sprite();
    gIsExporting = true;
    for (int tag = kFirstKeyFrameItem; tag <= kLastKeyFrameItem; ++tag)
        EXPECT_FALSE(commands.validateCommand(tag).enabled) << tag;
    // Reached even when an expectation above fails, since EXPECT_FALSE lets the test go on.
    gIsExporting = false;
}

// The parameter submenu lists what the sprite animates, a separator closing each group of the table; its
// item keys that one parameter only.
TEST_F(SpriteMenuCommandsTest, ParameterItemsKeyTheOneParameterTheSpriteAnimates)
{
    // The items come from a static call, so the row reaches it through the program's selection and
    // not through the commands object.
    const auto listed = [this](int row) {
        tree.selection().SelectNodes({tree.rootNode()->childAtIndex(row)});
        std::string text;
        for (int item : SpriteMenuCommands::KeyFrameParameterItems())
            text += item == SpriteMenuCommands::kSeparator ? "| " : std::to_string(item) + " ";
        return text;
    };
    EXPECT_EQ(listed(2), "17 18 19 | 20 21 22 | 23 24 | 68 ");
    EXPECT_EQ(listed(3), "25 26 27 | 28 29 30 | 31 32 33 | 34 35 36 37 | 38 39 40 41 | 42 43 44 45 ");
    // The cube is listed last because the checks below act on the selection this call leaves.
    EXPECT_EQ(listed(0), "0 1 2 | 3 4 5 | 6 7 8 | 9 10 11 | 12 13 14 | 15 16 | 75 ");

    // The items taking a neighbouring key's value need keys.
    EXPECT_FALSE(commands.validateCommand(kFirstPreviousKeyParameterItem + 4).enabled);
    // A parameter's tag is the submenu's first tag plus the parameter's number, so this is
    // parameter 4, the same one refused just above in the previous-key submenu.
    EXPECT_TRUE(commands.validateCommand(kFirstKeyFrameParameterItem + 4).enabled);
    gPlayBackTime = 30;
    commands.performCommand(kFirstKeyFrameParameterItem + 4);
    const std::array<bool, 76> keyed = KeyFrameEditor(*gSpritesSelectedSprite).CollectKeyFrameOnOff(30);
    // Exactly one flag may be set; a key on a neighbouring axis would fail here.
    for (int parameter = 0; parameter < 76; ++parameter)
        EXPECT_EQ(keyed[size_t(parameter)], parameter == 4) << parameter;
    // The key just made lies on the current frame itself, and that already enables the item.
    EXPECT_TRUE(commands.validateCommand(kFirstPreviousKeyParameterItem + 4).enabled);
    // SetUp does not reset the current frame, so the test puts it back.
    gPlayBackTime = 0;
}

// The Edit item names what editing the selected sprite opens.
TEST_F(SpriteMenuCommandsTest, EditItemIsTitledByTheSelectedKind)
{
    // Nothing is selected yet, so the title is the plain one and the item is off.
    EXPECT_EQ(commands.validateCommand(kEditSprite).title.value_or(""), "Edit Sprite");
    EXPECT_FALSE(commands.validateCommand(kEditSprite).enabled);
    const struct
    {
        int row;
        const char* title;
    } cases[] = {{4, "Edit 2D Text"}, {5, "Edit 2D Counter"}, {6, "Edit 3D Text"}};
    for (const auto& c : cases) {
        tree.selection().SelectNodes({tree.rootNode()->childAtIndex(c.row)});
        EXPECT_EQ(commands.validateCommand(kEditSprite).title.value_or("").toStdString(), c.title) << c.row;
    }
    // A kind without an editor title of its own is named by the sprite, whose name is read rather
    // than written out here.
    ZTSprite* cube = tree.rootNode()->childAtIndex(0)->sprite();
    tree.selection().SelectNodes({cube->mItem()});
    EXPECT_EQ(commands.validateCommand(kEditSprite).title.value_or(""),
              QString("Edit Sprite %1").arg(cube->name()));
}

// The item at the current frame keys every animated axis there, deletes those keys, or deletes every key.
TEST_F(SpriteMenuCommandsTest, KeyFrameAtTheCurrentFrameSetsOrDeletes)
{
    using Action = SpriteMenuCommands::KeyFrameAtCurrentFrame;
    ZTSprite* sprite = tree.rootNode()->childAtIndex(1)->sprite();
    tree.selection().SelectNodes({sprite->mItem()});
    EXPECT_TRUE(commands.validateCommand(kKeyFrameAtCurrentFrame).enabled);
    const auto markers = [sprite] {
        std::string text;
        for (int frame : sprite->CollectKeyFrameMarkerLocations())
            text += std::to_string(frame) + " ";
        return text;
    };
    ASSERT_EQ(markers(), "0 50 100 ");
    // Frame 25 lies between two keys, so setting must add a marker and not replace one.
    gPlayBackTime = 25;
    commands.keyFrameAtCurrentFrame(Action::Set);
    EXPECT_EQ(markers(), "0 25 50 100 ");
    const std::array<bool, 76> keyed = KeyFrameEditor(*sprite).CollectKeyFrameOnOff(25);
    const CastParameterFlags& animated = sprite->GetParametersFlags();
    // Axes that had no key before are keyed too, but none that the sprite does not animate.
    for (int axis = 0; axis < 76; ++axis)
        EXPECT_EQ(keyed[size_t(axis)], animated[size_t(axis)] != 0) << axis;
    // Only the keys at frame 50 go; those just set at 25 stay.
    gPlayBackTime = 50;
    commands.keyFrameAtCurrentFrame(Action::Delete);
    EXPECT_EQ(markers(), "0 25 100 ");
    // The current frame is still 50, which has no key left, so the frames emptied here are all
    // others: 0, 25 and 100.
    commands.keyFrameAtCurrentFrame(Action::DeleteAll);
    EXPECT_EQ(markers(), "");
    gPlayBackTime = 0;

    // Control counts only together with Alt; alone it still sets keys.
    EXPECT_EQ(SpriteMenuCommands::KeyFrameAtCurrentFrameOf(Qt::AltModifier | Qt::ControlModifier),
              Action::DeleteAll);
    EXPECT_EQ(SpriteMenuCommands::KeyFrameAtCurrentFrameOf(Qt::AltModifier), Action::Delete);
    EXPECT_EQ(SpriteMenuCommands::KeyFrameAtCurrentFrameOf(Qt::ControlModifier), Action::Set);
}

} // namespace

// The selected sprite's first and last frames become the current frame; its position link goes from the
// menu, and the item is offered only while there is a link.
TEST_F(SpriteMenuCommandsTest, GoToTheSelectedSpritesEndsAndUnlinkItsPosition)
{
    PlaybackClock clock;
    gPlaybackClock = &clock;
    const int savedEnd = gEndTime;
    // Well past 130, the highest frame this test goes to.
    gEndTime = 1000;
    ZTSprite* cube = tree.rootNode()->childAtIndex(0)->sprite();
    ZTSprite* keyed = tree.rootNode()->childAtIndex(1)->sprite();
    // Moving the start carries the end along: 30 + 100 = 130.
    cube->SetTimingTo(InspectorTag::kStart, 30);
    tree.selection().SelectNodes({cube->mItem()});
    // Neither end of the sprite, so both commands have to move the frame.
    gPlayBackTime = 70;
    commands.performCommand(kGoToSpriteEnd);
    EXPECT_EQ(gPlayBackTime, 130);
    commands.performCommand(kGoToSpriteStart);
    EXPECT_EQ(gPlayBackTime, 30);

    EXPECT_TRUE(commands.validateCommand(kLinkPosition).enabled);
    EXPECT_FALSE(commands.validateCommand(kUnlinkPosition).enabled);
    ASSERT_TRUE(cube->gCastOfSprite()->LinkPositionsToSprite(keyed));
    EXPECT_TRUE(commands.validateCommand(kUnlinkPosition).enabled);
    commands.performCommand(kUnlinkPosition);
    EXPECT_EQ(cube->gCastOfSprite()->linkedSprite(), nullptr);
    EXPECT_FALSE(commands.validateCommand(kUnlinkPosition).enabled);
    gPlaybackClock = nullptr;
    gEndTime = savedEnd;
}

// The alert names what the user dropped: a loose sprite file by its name, a library package's sprite file
// by its package.
TEST_F(SpriteMenuCommandsTest, ASpriteFileThatCannotBePastedIsNamedAsTheUserKnowsIt)
{
    QTemporaryDir folder;
    ScriptedAlertService alerts;
    // Declared after the service it is given, so it is destroyed first.
    ScopedAlertService scopedAlerts{alerts};
    // The first and last files bear the same name; only the folder's .ovxslo ending makes the
    // alert name the folder instead of the file.
    const struct
    {
        QString path;
        QString named;
    } cases[] = {
        {folder.filePath("Walk.ovxslo/sprite.ovxobj"), "Walk.ovxslo"},
        {folder.filePath("Run.ovxobj"), "Run.ovxobj"},
        {folder.filePath("Other/sprite.ovxobj"), "sprite.ovxobj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(c.path).path()));
        QFile file(c.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("damaged");
        // Closed before the import so that the bytes are on disk when it reads them.
        file.close();
        // The service gathers alerts over all the cases, so each case counts from what was there
        // before it.
        const size_t before = alerts.alerts().size();
        // The answer is queued first, because the import shows its alert before it returns.
        alerts.answerAlert(0);
        EXPECT_FALSE(SpriteMenuCommands::ImportSpriteFile(tree, c.path, folder.path()));
        ASSERT_EQ(alerts.alerts().size(), before + 1);
        EXPECT_EQ(alerts.alerts().back().title,
                  QString("Cannot import the sprite file \u201c%1\u201d:").arg(c.named));
        EXPECT_FALSE(alerts.alerts().back().text.isEmpty());
    }
}
