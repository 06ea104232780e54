/*
 * Drives the controller's transport, frame dialog, edit, support page and remote control commands
 * and reads the outcome mostly from process-wide playback globals. The fixture points those
 * globals at a clock of its own before a test body runs and detaches the clock afterwards.
 * Dialogs, alerts, edit targets and URL opening are replaced by callbacks and recorders that the
 * tests install. The routing table runs EditRouting directly on a recorder, and a later test sends
 * commands to the same kind of recorder through the controller.
 */
#include "Application/ZTMain.h"

#include "Animation/FramesEdit.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/EditRouting.h"
#include "Application/EditTargets.h"
#include "Application/OVRemoteControl.h"
#include "Application/RemoteControlCommands.h"
#include "DocumentTestDoubles.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Platform/System/UrlOpener.h"
#include "QtTestEnvironment.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"
#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrlQuery>

// Registered during static initialization, so it is in place before the tests run. GoogleTest
// takes ownership of the environment, which is why it is created with new and not deleted here.
static auto* const gTransportCommandsEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtTestEnvironment(QtTestEnvironment::Kind::Gui));

namespace {

// The controller with a clock of its own at frame 0 of 0 .. 800.
class TransportCommandsTest : public ::testing::Test
{
protected:
    TransportCommandsTest() : main(world.preferences, world.parts, world.temporaryFolders)
    {
        // The globals outlive each test, so they are set afresh here. The members are already
        // built by now, which means that main is constructed before the global clock pointer
        // refers to this clock.
        gPlaybackClock = &clock;
        gEndTime = 800;
        gPlayBackTime = 0;
        gIsPlaying = false;
        gPlayInLoop = false;
        gAllowInteractivity = false;
    }
    ~TransportCommandsTest() override
    {
        // Some tests end while playing. The pointer is cleared here because the clock member is
        // destroyed right after this body, and the global would otherwise dangle.
        gIsPlaying = false;
        gPlaybackClock = nullptr;
    }

    // Declaration order matters: main is constructed from members of world, so world must come
    // first.
    DocumentWorld world;
    ZTMain main;
    PlaybackClock clock;
};

TEST_F(TransportCommandsTest, PlayStopFromTheStartOrWhereTheClockStands)
{
    gPlayBackTime = 50;
    main.PlayStop(0);
    EXPECT_TRUE(gIsPlaying);
    EXPECT_EQ(gPlayBackTime, 50);
    // The same command toggles: with tag 0 it starts at the current frame, and called again it
    // stops.
    main.PlayStop(0);
    EXPECT_FALSE(gIsPlaying);

    // This tag moves the time from 50 back to 0 before playing.
    main.PlayStop(ZTMain::kPlayFromStartTag);
    EXPECT_TRUE(gIsPlaying);
    EXPECT_EQ(gPlayBackTime, 0);
}

TEST_F(TransportCommandsTest, KeyFrameJumpsAndTheEnds)
{
    clock.setDisplays(nullptr);
    main.GoToTheEnd();
    EXPECT_EQ(gPlayBackTime, 800);
    main.GoToTheBeginning();
    EXPECT_EQ(gPlayBackTime, 0);

    // Without a selected sprite the key frames are those of the animation's markers: none, so no move.
    main.GoToKeyFrame(ZTMain::kNextKeyFrameTag);
    main.GoToKeyFrame(ZTMain::kPreviousKeyFrameTag);
    main.GoToKeyFrame(1234);
    EXPECT_EQ(gPlayBackTime, 0);
}

TEST_F(TransportCommandsTest, InteractivitySwitchToggles)
{
    main.ChooseAllowInteractivity();
    EXPECT_TRUE(gAllowInteractivity);
    main.ChooseAllowInteractivity();
    EXPECT_FALSE(gAllowInteractivity);
}

TEST_F(TransportCommandsTest, FramesDialogOpensOnlyForItsTagsWithOneHundredAtFirst)
{
    QStringList shown;
    // The runner stands in for showing the dialog and captures a local of this test. The
    // controller outlives that local, so no dialog may be opened through it once the body has
    // ended.
    main.setFramesDialogRunner([&](InsertDeleteFrames& dialog) {
        shown << dialog.labelText() + dialog.countText();
        dialog.setCountText("7");
    });
    main.InsertDeleteFramesOpen(7008);
    main.InsertDeleteFramesOpen(InsertDeleteFrames::kInsertFramesTag);
    main.InsertDeleteFramesOpen(InsertDeleteFrames::kDeleteFramesTag);
    // Tag 7008 leaves no entry, so the runner was not called for it. The 7 typed during the first
    // run is still there in the second, since the count is kept between openings.
    EXPECT_EQ(shown, (QStringList{"Insert Frames:100", "Delete Frames:7"}));
}

TEST_F(TransportCommandsTest, FramesDialogRefusesBadCountsAndKeepsItselfOpen)
{
    ScriptedAlertService alerts;
    ScopedAlertService scoped(alerts);
    ZTSprites sprites;
    FramesEdit edit(sprites, clock, nullptr);
    InsertDeleteFrames& dialog = main.framesDialog();

    ASSERT_TRUE(dialog.Open(InsertDeleteFrames::kInsertFramesTag));
    for (const char* count : {"0", "-3", "many"}) {
        // One answer is scripted for each refusal: zero, a negative number and plain text raise
        // one alert apiece, three in all.
        alerts.answerAlert(0);
        dialog.setCountText(count);
        EXPECT_FALSE(dialog.Apply(sprites, edit)) << count;
    }
    ASSERT_EQ(alerts.alerts().size(), 3u);
    EXPECT_EQ(alerts.alerts()[0].title, "Insert Frames:");
    EXPECT_EQ(alerts.alerts()[0].text, "Please insert a positive number of frames.");

    ASSERT_TRUE(dialog.Open(InsertDeleteFrames::kDeleteFramesTag));
    // With the end at 800, frame 780 leaves 800 - 780 = 20 frames to delete, so 50 is too many.
    // The refusal writes 20 into the field, and the second Apply succeeds with no retyping and no
    // further scripted answer.
    gPlayBackTime = 780;
    dialog.setCountText("50");
    alerts.answerAlert(0);
    EXPECT_FALSE(dialog.Apply(sprites, edit));
    EXPECT_EQ(alerts.alerts().back().text, "You can delete max 20 frames from this time point.");
    EXPECT_EQ(dialog.countText(), "20");
    EXPECT_TRUE(dialog.Apply(sprites, edit));
}

// Frames that a sprite near the latest start could not take are refused like a deletion past the end: the
// count offered is what fits, and that goes in.
TEST_F(TransportCommandsTest, FramesDialogRefusesAnInsertionPastWhatASpriteCanHold)
{
    ScriptedAlertService alerts;
    ScopedAlertService scoped(alerts);
    ZTSprites sprites;
    ASSERT_TRUE(sprites.LoadSpritesDict(SpriteFixtures::rootItem(
        {SpriteFixtures::groupItem("Late", SpriteFixtures::groupSpriteDict(ZTSprite::kMaxStart - 8, 20))})));
    FramesEdit edit(sprites, clock, nullptr);
    InsertDeleteFrames& dialog = main.framesDialog();

    ASSERT_TRUE(dialog.Open(InsertDeleteFrames::kInsertFramesTag));
    dialog.setCountText("50");
    alerts.answerAlert(0);
    EXPECT_FALSE(dialog.Apply(sprites, edit));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts().back().text, "You can insert max 8 frames at this time point.");
    EXPECT_EQ(dialog.countText(), "8");
    // A refusal must leave the sprites untouched. The insertion happens at frame 0, ahead of the
    // sprite, so the accepted count of 8 then moves its start from kMaxStart - 8 to exactly
    // kMaxStart.
    EXPECT_EQ(sprites.ChildrenOfRootNode().front()->sprite()->startFrame(), ZTSprite::kMaxStart - 8);
    EXPECT_TRUE(dialog.Apply(sprites, edit));
    EXPECT_EQ(sprites.ChildrenOfRootNode().front()->sprite()->startFrame(), ZTSprite::kMaxStart);
}

// Edit targets that record what the routing asks of them.
class RecordingTargets : public EditTargets
{
public:
    // Empty means that no sprite is selected.
    std::optional<int> kind;
    bool copiesSurfaces = false;
    int surfaces = 0;
    bool spritesCopyable = true;
    QString pasteboardType;
    std::optional<QByteArray> spriteData;
    QStringList calls;

    std::optional<int> selectedSpriteKind() const override { return kind; }
    bool objectCopiesSurfaces() const override { return copiesSurfaces; }
    int selectedSurfaceCount() const override { return surfaces; }
    void editSurfaces(SurfaceEdit edit) override
    {
        // Indexed by the numeric value of the edit, so the strings must stay in the order of the
        // SurfaceEdit enumerators.
        static const char* names[] = {"surfaces copy", "surfaces cut", "surfaces paste", "surfaces delete"};
        calls << names[int(edit)];
    }
    bool CopySprite() override
    {
        // Recorded even when the copy is reported as failed, so a case can tell a failed attempt
        // from no attempt.
        calls << "CopySprite";
        return spritesCopyable;
    }
    QString firstPasteboardType() const override { return pasteboardType; }
    std::optional<QByteArray> spritePasteboardData() const override { return spriteData; }
    void PasteSprite(const QByteArray&) override { calls << "PasteSprite"; }
    void DeleteSelectedItems() override { calls << "DeleteSelectedItems"; }
};

// One row of the routing table: setUp adjusts a recorder on which a sphere is already selected,
// command is the routing method to run, and calls is the exact sequence expected.
struct RoutingCase
{
    // Becomes part of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::function<void(RecordingTargets&)> setUp;
    void (EditRouting::*command)();
    QStringList calls;
};

const RoutingCase kRoutingCases[] = {
    {"NothingWithoutSelection", [](RecordingTargets& t) { t.kind.reset(); }, &EditRouting::copy, {}},
    {"CutNothingWithoutSelection", [](RecordingTargets& t) { t.kind.reset(); }, &EditRouting::cut, {}},
    {"CopySprite", [](RecordingTargets&) {}, &EditRouting::copy, {"CopySprite"}},
    {"CopySelectedSurfaces",
     [](RecordingTargets& t) {
         // Surfaces are copied when the object supports it and at least one is selected. With the
         // same flag but a count of 0, the next case falls back to copying the sprite.
         t.copiesSurfaces = true;
         t.surfaces = 2;
     },
     &EditRouting::copy,
     {"surfaces copy"}},
    {"CopySpriteWhenNoSurfaceSelected",
     [](RecordingTargets& t) { t.copiesSurfaces = true; },
     &EditRouting::copy,
     {"CopySprite"}},
    {"CutSurfacesOf3DSModel",
     [](RecordingTargets& t) {
         // Cutting surfaces depends on the kind as well: the extrusion below has the same flag and
         // count, yet its sprite is cut.
         t.kind = kCastKind3DSModel;
         t.copiesSurfaces = true;
         t.surfaces = 1;
     },
     &EditRouting::cut,
     {"surfaces cut"}},
    // Surfaces that can be copied but not removed: the sprite is cut, with the sprite on the pasteboard.
    {"CutSpriteOfExtrusionWithSelectedSurfaces",
     [](RecordingTargets& t) {
         t.kind = kCastKindPathExtrusion;
         t.copiesSurfaces = true;
         t.surfaces = 1;
     },
     &EditRouting::cut,
     {"CopySprite", "DeleteSelectedItems"}},
    {"CutDeletesNothingThatWasNotCopied",
     [](RecordingTargets& t) { t.spritesCopyable = false; },
     &EditRouting::cut,
     {"CopySprite"}},
    {"PasteSurfacesOn3DSModel",
     [](RecordingTargets& t) {
         // No surface is selected here: the pasteboard type and the kind of the selected sprite
         // decide.
         t.kind = kCastKind3DSModel;
         t.pasteboardType = EditRouting::kSurfacePboardType;
     },
     &EditRouting::paste,
     {"surfaces paste"}},
    {"PasteNothingWithSurfacesOnSphere",
     [](RecordingTargets& t) { t.pasteboardType = EditRouting::kSurfacePboardType; },
     &EditRouting::paste,
     {}},
    {"PasteSpriteData",
     [](RecordingTargets& t) {
         // On a sphere the surface type alone pastes nothing, as the case above shows. Sprite data
         // being present is what leads to PasteSprite.
         t.pasteboardType = EditRouting::kSurfacePboardType;
         t.spriteData = QByteArray("archive");
     },
     &EditRouting::paste,
     {"PasteSprite"}},
    {"DeleteSurfacesOf3DSModel",
     [](RecordingTargets& t) {
         // copiesSurfaces stays false, so deletion does not depend on it; the kind and a nonzero
         // count suffice.
         t.kind = kCastKind3DSModel;
         t.surfaces = 3;
     },
     &EditRouting::del,
     {"surfaces delete"}},
    {"DeleteSprites", [](RecordingTargets&) {}, &EditRouting::del, {"DeleteSelectedItems"}},
};

class EditRoutingTest : public ::testing::TestWithParam<RoutingCase>
{
};

TEST_P(EditRoutingTest, RoutesToSurfacesOrSprites)
{
    RecordingTargets targets;
    // Set before setUp runs, so that a case can replace the kind or reset it to no selection.
    targets.kind = kCastKindSphere;
    GetParam().setUp(targets);
    EditRouting routing(targets);
    (routing.*GetParam().command)();
    EXPECT_EQ(targets.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditRoutingTest, ::testing::ValuesIn(kRoutingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransportCommandsTest, ControllerCommandsUseTheInstalledTargets)
{
    RecordingTargets targets;
    targets.kind = kCastKindCube;
    main.setEditTargets(&targets);
    main.copy();
    main.del();
    // Detached before the local recorder goes out of scope, because the controller lives longer.
    // The del that follows must be harmless and leaves the log at two entries.
    main.setEditTargets(nullptr);
    main.del();
    EXPECT_EQ(targets.calls, (QStringList{"CopySprite", "DeleteSelectedItems"}));
}

TEST_F(TransportCommandsTest, SupportPageCarriesVersionAndTagAndOpensOnlyWebAddresses)
{
    const QUrlQuery query(ZTMain::SupportPageUrl());
    EXPECT_EQ(ZTMain::SupportPageUrl().scheme(), "https");
    EXPECT_EQ(query.queryItemValue("sd"), "orvanti");
    EXPECT_EQ(query.queryItemValue("ve"), "166000");
    EXPECT_EQ(query.queryItemValue("tg"), "104");

    QList<QUrl> opened;
    UrlOpener::setHandler([&](const QUrl& url) {
        opened << url;
        return true;
    });
    main.GoToOrvantiSupportPage();
    // The file address is refused before it reaches the handler, so opened holds just two entries:
    // the support page and the mail address.
    EXPECT_FALSE(UrlOpener::open(QUrl("file:///etc/passwd")));
    EXPECT_TRUE(UrlOpener::open(QUrl("mailto:someone@example.org")));
    // The handler is shared by the process and refers to the local list, so it has to be removed
    // before the test returns.
    UrlOpener::setHandler({});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], ZTMain::SupportPageUrl());
}

// ---- Infrared remote ----

TEST_F(TransportCommandsTest, NoRemoteIsInstalledSoTheClientIsDroppedAndThePreferenceStaysOff)
{
    main.awakeFromNib();
    EXPECT_EQ(gRemoteControlObj, nullptr);
    main.ChooseUseRemoteControl();
    EXPECT_FALSE(world.preferences.gPrefDict().getBool("genUseRemoteControl", true));
}

TEST(OVRemoteControlTest, UsagesMapToButtonNumbersAndOthersToMinusOne)
{
    struct Recorder : RemoteControlDelegate
    {
        std::vector<std::pair<int, bool>> events;
        void RemoteControlButtonEvent(int button, bool down) override { events.emplace_back(button, down); }
    } recorder;
    OVRemoteControl remote(&recorder);
    // The second argument is the state, 1 for pressed and 0 for released. Usage 137 becomes button
    // 3 and 35 becomes 8; the unknown 99 is still reported, as -1.
    remote.handleEvent(137, 1);
    remote.handleEvent(35, 0);
    remote.handleEvent(99, 1);
    EXPECT_EQ(recorder.events, (std::vector<std::pair<int, bool>>{{3, true}, {8, false}, {-1, true}}));
    remote.RemoteControlActivate();
    EXPECT_FALSE(remote.IsRemoteControlActive());
}

TEST_F(TransportCommandsTest, RemoteButtonsStepPlayAndWind)
{
    RemoteControlCommands& remote = main.remoteControl();
    gPlayBackTime = 100;
    // Button 4 steps ten frames forward on the press, 100 to 110, and its release adds nothing.
    // Button 5 steps back by five, to 105.
    remote.RemoteControlButtonEvent(4, true);
    remote.RemoteControlButtonEvent(4, false);
    EXPECT_EQ(gPlayBackTime, 110);
    remote.RemoteControlButtonEvent(5, true);
    EXPECT_EQ(gPlayBackTime, 105);

    remote.RemoteControlButtonEvent(3, true);
    // The release must not toggle again, or playing would stop at once.
    remote.RemoteControlButtonEvent(3, false);
    EXPECT_TRUE(gIsPlaying);

    // Holding button 7 interrupts playing and starts a timer that winds backwards. A repeated
    // press leaves the wind to be ended by a single release.
    remote.RemoteControlButtonEvent(7, true);
    EXPECT_FALSE(gIsPlaying);
    EXPECT_TRUE(remote.remoteControlTimerRuns());
    remote.RemoteControlButtonEvent(7, true);
    QElapsedTimer waited;
    waited.start();
    // The timer needs the event loop to fire. The two-second limit turns a wind that never moves
    // into a failed expectation instead of an endless loop.
    while (gPlayBackTime > 50 && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    remote.RemoteControlButtonEvent(7, false);
    EXPECT_FALSE(remote.remoteControlTimerRuns());
    EXPECT_TRUE(gIsPlaying);
    EXPECT_LE(gPlayBackTime, 50);
    // Several steps may pass before the loop looks again, so the exact frame is open, but it must
    // lie a multiple of five below 105: 50 gives 55 % 5 = 0.
    EXPECT_EQ((105 - gPlayBackTime) % 5, 0);

    // The number reported for unknown usages must leave playing as it is.
    remote.RemoteControlButtonEvent(-1, true);
    EXPECT_TRUE(gIsPlaying);
}

} // namespace
