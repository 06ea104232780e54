/*
 * Drives ZTGLScript objects one frame at a time and checks what they do when their event comes: a
 * key, a click, the first frame or the last. A test builds a script from a dictionary, arms it
 * with StartMedia, then calls PlaceObjectWithSpriteCodeAndTime while globals hold the released key
 * or the mouse state. Jumps show up in gPendingPlayBackTime, where -1 means none is pending; other
 * effects are recorded by fake services that the fixture installs. Arming has to come before the
 * frames, because an unarmed script runs nothing, and arming again gives back spent repetitions.
 * The parsing and matching of hot key lists are checked directly, without a script.
 */
#include "ObjectKinds/ZTGLScript.h"
#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ScriptKeyRelease.h"
#include "ObjectKinds/InteractiveObjectDefaults.h"
#include "ObjectKinds/ScriptActionServices.h"
#include "ObjectKinds/ScriptHotKeys.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/SceneObjectRegistry.h"
#include "Platform/System/LogCapture.h"
#include "SceneObjectFakes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <limits>

#include <sys/stat.h>

namespace {

// Records what the actions ask for; the clock is set by the test.
class FakeScriptServices : public ScriptActionServices
{
public:
    // The constructor registers the fake as the services the actions reach, and the destructor
    // takes it away again so that no pointer to a dead fake stays behind.
    FakeScriptServices() { install(this); }
    ~FakeScriptServices() override { install(nullptr); }

    void openUrl(const QUrl& url) override { opened.append(url); }
    void requestUrl(const QUrl& url) override { requested.append(url); }
    bool isFullScreen() const override { return fullScreen; }
    // Leaving full screen this way is not counted in fullScreenToggles, which counts calls of
    // FullScreenOrNormalSize alone.
    void GoBackToWindowedScreen() override { fullScreen = false; }
    void FullScreenOrNormalSize() override
    {
        fullScreen = !fullScreen;
        ++fullScreenToggles;
    }
    void SetStageWindowSize(int width, int height) override { stageSize = QSize(width, height); }
    void terminate() override { ++terminations; }
    void OpenFileFromSpriteScript(const QString& path) override { documents.append(path); }
    double secondsNow() const override { return now; }
    void actionCannotRun(const QString& what, const QString& why) override { cannotRun.append({what, why}); }

    QList<QUrl> opened;
    QList<QUrl> requested;
    bool fullScreen = false;
    int fullScreenToggles = 0;
    QSize stageSize;
    int terminations = 0;
    QStringList documents;
    // Seconds reported by secondsNow(). Time stands still until a test adds to it, so time exits
    // are checked without waiting.
    double now = 100.0;
    // Pairs of what did not happen and why, in the order reported.
    QList<std::pair<QString, QString>> cannotRun;
};

// A script-kind sprite with a fixed start and duration. Both are floats and may carry fractions,
// which the last-frame test depends on.
class TimedSprite : public FakeSprite
{
public:
    TimedSprite(QString name, float start, float duration)
        : FakeSprite(std::move(name), kCastKindScript), mStart(start), mDuration(duration)
    {
    }
    float start() const override { return mStart; }
    float duration() const override { return mDuration; }

private:
    float mStart;
    float mDuration;
};

// Builds the script through the registry, as a document's dictionary would, with className filled
// in here so that callers list just the settings they test. The result is null when the registry
// gives no ZTGLScript, which is why tests assert on it. Events are 0 for a key, 1 for a click, 2
// for the first frame and 3 for the sprite's last frame.
std::unique_ptr<ZTGLScript> makeScript(Dict keys, ObjectSprite* sprite = nullptr)
{
    keys.set("className", "ZTGLScript");
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(sprite, keys);
    return std::unique_ptr<ZTGLScript>(dynamic_cast<ZTGLScript*>(object.release()));
}

// One frame of playback in which the key of `character` (and Qt key) was released.
void releaseKey(ZTGLScript& script, unsigned char character, int qtKey, int frame = 10)
{
    // The script reads the released key from these globals during the frame call, so they are set
    // before it and cleared after it. Left set, they would make later frames look like further key
    // releases.
    gScriptKeyCharacter = character;
    gScriptKeyCode = qtKey;
    script.PlaceObjectWithSpriteCodeAndTime(nullptr, frame);
    gScriptKeyCharacter = 0;
    gScriptKeyCode = 0;
}

// Plays one frame with the mouse down. A null `clicked` is a click that hit no sprite, which a
// script without an attached object still accepts.
void click(ZTGLScript& script, ZTSprite* clicked = nullptr, int frame = 10)
{
    gPlaybackMouseDown = true;
    gClickedSprite = clicked;
    script.PlaceObjectWithSpriteCodeAndTime(nullptr, frame);
    gPlaybackMouseDown = false;
    gClickedSprite = nullptr;
}

class ZTGLScriptTest : public ::testing::Test
{
protected:
    // These globals outlive a single test, and some tests end while exporting or with a jump
    // pending, so every test starts again from playing with no jump.
    void SetUp() override
    {
        gIsPlaying = true;
        gIsExporting = false;
        gPendingPlayBackTime = -1;
    }
    // Being a fixture member, the fake is installed before the test body runs and outlives the
    // scripts that the body creates.
    FakeScriptServices services;
};

TEST(ScriptHotKeysTest, ListsAreReadInLowerCaseUpToTheFirstUnknownEntry)
{
    using Key = ScriptHotKeys::Key;
    struct Case
    {
        QString text;
        std::vector<Key> keys;
    };
    // The flag is false for a character and true for a named key, whose number is then a key code.
    // In "a, B" the second entry is " B" with its space, which is unknown, so reading ends after
    // a. In the same way "space,a" gives no keys at all, since its first entry is already unknown.
    const Case cases[] = {
        {"a,B", {{'a', false}, {'b', false}}},
        {"a, B", {{'a', false}}},
        {"ESCAPE,leftArrow,x",
         {{ScriptHotKeys::kEscape, true}, {ScriptHotKeys::kLeftArrow, true}, {'x', false}}},
        {"return,/r,enter", {{13, true}, {13, true}, {76, true}}},
        {"arrowTop,bottomArrow,ARROWRIGHT", {{126, true}, {125, true}, {124, true}}},
        {"", {}},
        {"space,a", {}},
    };
    for (const Case& c : cases) {
        ScriptHotKeys keys;
        keys.setString(c.text);
        EXPECT_EQ(keys.keys(), c.keys) << c.text.toStdString();
        // Parsing lowers case and may stop early, but the text itself has to survive unchanged, as
        // it is what string() hands back.
        EXPECT_EQ(keys.string(), c.text) << "entries are kept as typed";
    }
}

TEST(ScriptHotKeysTest, NamedKeysFireForTheirOwnKeyAndCharactersForTheirCharacter)
{
    ScriptHotKeys keys;
    keys.setString("escape,leftArrow,b");
    EXPECT_TRUE(keys.matches(27, Qt::Key_Escape));
    // The character is 0 here, so a named key has to be recognised by its Qt key.
    EXPECT_TRUE(keys.matches(0, Qt::Key_Left));
    EXPECT_FALSE(keys.matches(0, Qt::Key_Right));
    EXPECT_TRUE(keys.matches('b', Qt::Key_B));
    EXPECT_FALSE(keys.matches('B', Qt::Key_B)) << "an entry B stands for the character b";
    // The keypad Enter and Return are different keys.
    keys.setString("enter");
    // Both calls pass character 13, so only the Qt key can tell the two apart.
    EXPECT_TRUE(keys.matches(13, Qt::Key_Enter));
    EXPECT_FALSE(keys.matches(13, Qt::Key_Return));
    keys.setString("");
    // A list without entries accepts a key instead of refusing it.
    EXPECT_TRUE(keys.matches('q', Qt::Key_Q));
}

TEST_F(ZTGLScriptTest, AnEmptyKeyListFiresOnAnyKeyButTheSpaceBar)
{
    auto script =
        makeScript({{"gEvent", 0}, {"gHotKeys", ValueArray{Value("")}}, {"gAction", 3}, {"gLink", "7"}});
    ASSERT_TRUE(script);
    // With the repetition limit off, the second release below cannot be refused because the first
    // one used up a run.
    script->SetExitParamTo(ZTGLScript::kTagExitAfterRepetitions, false);
    script->StartMedia(0);
    releaseKey(*script, 0, 0); // the space bar reaches scripts as no key
    EXPECT_EQ(gPendingPlayBackTime, -1);
    // The character is 0 again, but the Qt key is set, and that is enough to count as a key. No
    // key means that both are 0.
    releaseKey(*script, 0, Qt::Key_Down);
    EXPECT_EQ(gPendingPlayBackTime, 7);
}

// The frame field takes any text: the number it starts with is the frame, as typed, and a number past the
// largest frame is the largest rather than frame 0.
TEST_F(ZTGLScriptTest, GoToFrameTakesTheNumberTheLinkStartsWith)
{
    // Pairs of link text and expected frame. Reading stops at the first character that cannot
    // continue a whole number, so "12.5" gives 12 and "30 frames" gives 30. Text without a leading
    // number gives 0, and "-5" is raised to 0 because frames do not go below it.
    for (const auto& [link, frame] :
         {std::pair{"-5", 0}, std::pair{"120", 120}, std::pair{" 120 ", 120}, std::pair{"+8", 8},
          std::pair{"12.5", 12}, std::pair{"30 frames", 30}, std::pair{"none", 0}, std::pair{"", 0},
          std::pair{"99999999999999999999", std::numeric_limits<int>::max()}}) {
        auto script = makeScript({{"gEvent", 2}, {"gAction", 3}, {"gLink", link}});
        ASSERT_TRUE(script);
        script->StartMedia(0);
        // The previous round left its frame here, which would otherwise pass for a jump made on
        // frame 1.
        gPendingPlayBackTime = -1;
        script->PlaceObjectWithSpriteCodeAndTime(nullptr, 1);
        EXPECT_EQ(gPendingPlayBackTime, -1) << "only the first frame is the start event";
        script->PlaceObjectWithSpriteCodeAndTime(nullptr, 0);
        EXPECT_EQ(gPendingPlayBackTime, frame) << link;
    }
}

TEST_F(ZTGLScriptTest, RepetitionsAreCountedPerArming)
{
    auto script = makeScript({{"gEvent", 0},
                              {"gHotKeys", ValueArray{Value("x")}},
                              {"gAction", 6},
                              {"gExitAfterRepetitionsOn", true},
                              {"gExitAfterRepetitionsValue", 3}});
    ASSERT_TRUE(script);
    // Never armed: nothing runs.
    gPlayBackTime = 40;
    releaseKey(*script, 'x', Qt::Key_X);
    EXPECT_EQ(gPendingPlayBackTime, -1);

    // With a limit of 3, runs 0, 1 and 2 set 40 and run 3 leaves -1. The second arming must give
    // the same pattern, which shows that StartMedia starts the count afresh.
    for (int arming = 0; arming < 2; ++arming) {
        script->StartMedia(0);
        for (int run = 0; run < 4; ++run) {
            gPendingPlayBackTime = -1;
            releaseKey(*script, 'x', Qt::Key_X);
            EXPECT_EQ(gPendingPlayBackTime, run < 3 ? 40 : -1) << "arming " << arming << " run " << run;
        }
    }
    // Another key does nothing.
    script->StartMedia(0);
    gPendingPlayBackTime = -1;
    releaseKey(*script, 'y', Qt::Key_Y);
    EXPECT_EQ(gPendingPlayBackTime, -1);
}

TEST_F(ZTGLScriptTest, AKeyThatIsAlsoTheExitKeyRunsOnceAndDisarms)
{
    auto script = makeScript({{"gEvent", 0},
                              {"gHotKeys", ValueArray{Value("a")}},
                              {"gAction", 6},
                              {"gExitIfPressKeyOn", true},
                              {"gExitHotKeys", ValueArray{Value("a")}}});
    ASSERT_TRUE(script);
    script->StartMedia(0);
    gPlayBackTime = 12;
    releaseKey(*script, 'a', Qt::Key_A);
    // One release serves both lists: the action runs first, then the exit disarms the script.
    // Checking the exit first would lose the jump to 12.
    EXPECT_EQ(gPendingPlayBackTime, 12);
    EXPECT_EQ(script->repetitionsToDo(), 0);
}

TEST_F(ZTGLScriptTest, WebActionsRunOncePerArmingAndUseSafeAddressesOnly)
{
    auto script = makeScript({{"gEvent", 0},
                              {"gHotKeys", ValueArray{Value("")}},
                              {"gAction", 0},
                              {"gLink", "https://example.org/page"},
                              {"gAppendHotKey", true}});
    ASSERT_TRUE(script);
    services.fullScreen = true;
    script->StartMedia(0);
    // The released character is appended to the link, so this opens page7. The 8 that follows
    // finds the single run of this arming already used.
    releaseKey(*script, '7', Qt::Key_7);
    releaseKey(*script, '8', Qt::Key_8);
    ASSERT_EQ(services.opened.size(), 1);
    EXPECT_EQ(services.opened.front(), QUrl("https://example.org/page7"));
    EXPECT_FALSE(services.fullScreen) << "full screen is left before the browser shows";

    struct Case
    {
        int action;
        QString link;
        bool used;
    };
    const Case cases[] = {
        {0, "mailto:someone@example.org", true},
        {0, "file:///etc/passwd", false},
        {0, "javascript:alert(1)", false},
        {1, "mailto:someone@example.org", false},
        {1, "http://example.org/count", true},
        {0, "http://", false},
        {0, "/usr/bin/xterm", false},
    };
    for (const Case& c : cases) {
        services.opened.clear();
        services.requested.clear();
        script->SetAction(c.action);
        script->SetLink(c.link);
        script->SetExitParamTo(ZTGLScript::kTagAppendHotKey, false);
        // The run spent in the round before is given back here; without arming again, later cases
        // would see no action for the wrong reason.
        script->StartMedia(0);
        releaseKey(*script, 'k', Qt::Key_K);
        EXPECT_EQ(services.opened.size() + services.requested.size(), c.used ? 1 : 0) << c.link.toStdString();
    }
}

TEST_F(ZTGLScriptTest, StageSizeNeedsSpacesAroundTheX)
{
    struct Case
    {
        QString link;
        QSize size;
    };
    // "800x600" without spaces is not read as a size and falls back to 1000 by 500. In "99999 x
    // -3" both numbers are read, then the width is cut to 16384 and the height raised to 1.
    for (const Case& c :
         {Case{"800 x 600", {800, 600}}, Case{"800x600", {1000, 500}}, Case{"99999 x -3", {16384, 1}}}) {
        auto script = makeScript({{"gEvent", 2}, {"gAction", 8}, {"gLink", c.link}});
        ASSERT_TRUE(script);
        script->StartMedia(0);
        script->PlaceObjectWithSpriteCodeAndTime(nullptr, 0);
        EXPECT_EQ(services.stageSize, c.size) << c.link.toStdString();
    }
}

TEST_F(ZTGLScriptTest, FullScreenActionsLookAtTheCurrentState)
{
    struct Case
    {
        int action;
        bool before;
        bool after;
    };
    // Action 9 enters full screen, 10 leaves it and 11 switches. The rows where the state is
    // already the wanted one show that 9 and 10 do not simply toggle.
    const Case cases[] = {{9, false, true},   {9, true, true},   {10, true, false},
                          {10, false, false}, {11, false, true}, {11, true, false}};
    for (const Case& c : cases) {
        auto script = makeScript({{"gEvent", 2}, {"gAction", c.action}});
        services.fullScreen = c.before;
        script->StartMedia(0);
        script->PlaceObjectWithSpriteCodeAndTime(nullptr, 0);
        EXPECT_EQ(services.fullScreen, c.after) << c.action << " from " << c.before;
    }
    // Action 7 ends the program, which the fake merely counts.
    auto quit = makeScript({{"gEvent", 2}, {"gAction", 7}});
    quit->StartMedia(0);
    quit->PlaceObjectWithSpriteCodeAndTime(nullptr, 0);
    EXPECT_EQ(services.terminations, 1);
}

TEST_F(ZTGLScriptTest, TheTimeExitCountsWallClockWhilePlayingAndFramesWhileExporting)
{
    // The repetition exit is off, so the time exit is the one thing that can disarm this script.
    auto script = makeScript({{"gEvent", 1},
                              {"gAction", 6},
                              {"gExitAfterSecondsOn", 1},
                              {"gExitAfterSecondsValue", 2.0},
                              {"gExitAfterRepetitionsOn", false}});
    ASSERT_TRUE(script);
    script->StartMedia(0);
    click(*script);
    EXPECT_EQ(script->repetitionsToDo(), 1);
    // The click came at second 100, so this is second 101.9, just short of the limit. The next
    // step reaches 102.0, and the exact limit already disarms.
    services.now += 1.9;
    script->PlaceObjectWithSpriteCodeAndTime(nullptr, 11);
    EXPECT_EQ(script->repetitionsToDo(), 1);
    services.now += 0.1;
    script->PlaceObjectWithSpriteCodeAndTime(nullptr, 12);
    EXPECT_EQ(script->repetitionsToDo(), 0);

    // Exporting: a start-event script is disarmed 120 exported frames after its first run.
    gIsPlaying = false;
    gIsExporting = true;
    auto exported = makeScript(
        {{"gEvent", 2}, {"gAction", 6}, {"gExitAfterSecondsOn", 1}, {"gExitAfterSecondsValue", 2.0}});
    exported->StartMedia(0);
    int disarmedAt = -1;
    // A script that never disarms leaves disarmedAt at -1 after 200 frames, so the check fails
    // instead of looping on. The expected 120 is 2 seconds at 60 exported frames per second,
    // counted from the run on frame 0.
    for (int frame = 0; frame < 200 && disarmedAt < 0; ++frame) {
        exported->PlaceObjectWithSpriteCodeAndTime(nullptr, frame);
        if (exported->repetitionsToDo() == 0)
            disarmedAt = frame;
    }
    EXPECT_EQ(disarmedAt, 120);
    // Keys and clicks never fire while exporting.
    auto keyed = makeScript({{"gEvent", 0}, {"gAction", 6}});
    keyed->StartMedia(0);
    gPendingPlayBackTime = -1;
    releaseKey(*keyed, 'a', Qt::Key_A);
    EXPECT_EQ(gPendingPlayBackTime, -1);
}

TEST_F(ZTGLScriptTest, ClicksRunAndDisarmAndAttachedScriptsTakeOnlyClicksOnTheirObject)
{
    // Without an object attached, a click that hit no sprite still runs the script.
    auto clicked = makeScript({{"gEvent", 1}, {"gAction", 6}});
    ASSERT_TRUE(clicked);
    clicked->StartMedia(0);
    gPlayBackTime = 5;
    click(*clicked);
    EXPECT_EQ(gPendingPlayBackTime, 5);

    auto script = makeScript({{"gEvent", 0}, {"gAction", 6}, {"gExitIfClickOn", true}});
    ASSERT_TRUE(script);
    script->StartMedia(0);
    releaseKey(*script, 'a', Qt::Key_A);
    // Still 1 after a run, so the 0 that follows the click comes from the click exit and not from
    // a used-up repetition.
    EXPECT_EQ(script->repetitionsToDo(), 1);
    click(*script);
    EXPECT_EQ(script->repetitionsToDo(), 0) << "a click disarms";
    gPendingPlayBackTime = -1;
    releaseKey(*script, 'a', Qt::Key_A);
    EXPECT_EQ(gPendingPlayBackTime, -1);

    TimedSprite own("own", 0, 100);
    auto attached = makeScript({{"gEvent", 1}, {"gAction", 6}, {"gScriptAttachedToObject", true}}, &own);
    attached->StartMedia(0);
    gPendingPlayBackTime = -1;
    // The script belongs to `own`, but the click hit no sprite, so it must not count as a click on
    // the object.
    click(*attached, nullptr);
    EXPECT_EQ(gPendingPlayBackTime, -1) << "a click elsewhere";
}

// A sprite's span ends at the whole frame its start plus its duration reaches, whatever fractions a document
// gives them: a last-frame script runs on that frame, while playing and while exporting alike.
TEST_F(ZTGLScriptTest, TheLastFrameEventRunsOnTheSpritesLastFrameWhenItsTimingHasFractions)
{
    struct Case
    {
        float start;
        float duration;
        int lastLocalFrame;
    };
    // The end is rounded down after adding. 10.5 + 99.7 reaches 110.2, so the last frame is 110,
    // which is local frame 100 counted from whole frame 10; rounding the duration alone would give
    // 99. 3.9 + 0.05 stays within frame 3, so the first frame is also the last.
    for (const Case& c : {Case{0, 100, 100}, Case{0, 100.5f, 100}, Case{10.5f, 99.7f, 100},
                          Case{10.2f, 99.9f, 100}, Case{3.9f, 0.05f, 0}}) {
        for (const bool exporting : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.start << " + " << c.duration << " exporting " << exporting);
            TimedSprite sprite("last", c.start, c.duration);
            auto script = makeScript({{"gEvent", 3}, {"gAction", 3}, {"gLink", "7"}}, &sprite);
            ASSERT_TRUE(script);
            gIsPlaying = !exporting;
            gIsExporting = exporting;
            script->StartMedia(0);
            for (int frame = 0; frame <= c.lastLocalFrame; ++frame) {
                // Reset on every frame so that a jump is credited to the frame that made it, which
                // also catches a script that fires too early.
                gPendingPlayBackTime = -1;
                script->PlaceObjectWithSpriteCodeAndTime(nullptr, frame);
                EXPECT_EQ(gPendingPlayBackTime, frame == c.lastLocalFrame ? 7 : -1) << frame;
            }
        }
    }
    gIsExporting = false;
}

TEST_F(ZTGLScriptTest, GoToSpriteUsesTheLinkedSpriteOnlyForActionsFourAndFive)
{
    TimedSprite own("own", 10, 50);
    TimedSprite other("other", 200, 100);
    auto script = makeScript({{"gEvent", 3}, {"gAction", 5}}, &own);
    ASSERT_TRUE(script);
    script->LinkSpriteToGoToSprite(&other);
    // Linking enters the script's own sprite among the owners of the target, and dropping the link
    // has to take it out again.
    EXPECT_EQ(other.owners, std::vector<ObjectSprite*>{&own});
    script->StartMedia(0);
    // Frame 50 is the last local frame of `own`, whose duration is 50, so the event comes here.
    // Action 5 jumps just past the end of the linked sprite: 200 + 100 + 1 gives 301.
    script->PlaceObjectWithSpriteCodeAndTime(nullptr, 50);
    EXPECT_EQ(gPendingPlayBackTime, 301);

    script->SetAction(4);
    EXPECT_EQ(script->GetSpriteToGoStartOrEnd(), &other);
    // An action other than 4 or 5 drops the link for good. Returning to action 4 below does not
    // bring it back, so the jump goes to 10, the start of `own`.
    script->SetAction(3);
    EXPECT_EQ(script->GetSpriteToGoStartOrEnd(), nullptr);
    EXPECT_TRUE(other.owners.empty());

    script->SetAction(4);
    script->StartMedia(0);
    script->PlaceObjectWithSpriteCodeAndTime(nullptr, 50);
    EXPECT_EQ(gPendingPlayBackTime, 10) << "without a go-to sprite, the script's own";
}

// An undo snapshot is the script's whole dictionary: one without a go-to sprite restores none, even when a
// sprite was linked since.
TEST_F(ZTGLScriptTest, UndoRestoresTheGoToSpriteOrItsAbsence)
{
    FakeServices tree;
    TimedSprite own("own", 10, 50);
    TimedSprite first("first", 200, 100);
    TimedSprite second("second", 400, 100);
    tree.tree = {{{0}, &own}, {{1}, &first}, {{2}, &second}};
    auto script = makeScript({{"gEvent", 3}, {"gAction", 4}}, &own);
    ASSERT_TRUE(script);
    struct Case
    {
        ObjectSprite* before;
        ObjectSprite* after;
    };
    // The cases go from no link to a link, from one sprite to another, and from a link to none. In
    // each the snapshot is taken before the change and has to win over it.
    for (const Case& c : {Case{nullptr, &first}, Case{&first, &second}, Case{&first, nullptr}}) {
        script->LinkSpriteToGoToSprite(c.before);
        const Dict snapshot = script->GetUndoCastDictWithKeys({"scriptCastDict"});
        script->LinkSpriteToGoToSprite(c.after);
        script->SetUndoCastDictWithDict(snapshot);
        EXPECT_EQ(script->GetSpriteToGoStartOrEnd(), c.before);
        // At most one link may exist after the restore, so the sprite linked after the snapshot
        // must have lost its owner too.
        EXPECT_EQ(first.owners.size() + second.owners.size(), c.before ? 1u : 0u);
        script->StartMedia(0);
        script->PlaceObjectWithSpriteCodeAndTime(nullptr, 50);
        // Action 4 jumps to the start of the go-to sprite, 200 for `first`, or to 10, the start of
        // `own`, when there is none.
        EXPECT_EQ(gPendingPlayBackTime, c.before ? 200 : 10);
    }
}

TEST_F(ZTGLScriptTest, TheOldScriptLanguageNeverRunsAndOnlyVisibleOvxDocumentsOpen)
{
    // The capture has to exist before the script is made, as the message is expected from creating
    // it and not from running it.
    LogCapture log;
    auto script = makeScript({{"gEvent", 2}, {"gAction", 2}, {"gLink", "do shell script \"rm -rf ~\""}});
    ASSERT_TRUE(script);
    EXPECT_TRUE(log.contains("Cannot compile AppleScript"));
    script->StartMedia(0);
    script->PlaceObjectWithSpriteCodeAndTime(nullptr, 0);

    QTemporaryDir folder;
    const QString good = folder.filePath("other.ovx");
    // Opening for writing creates an empty file. The contents do not matter to the check, just the
    // name, the place and the kind of file.
    QFile(good).open(QIODevice::WriteOnly);
    const QString upper = folder.filePath("UPPER.OVX");
    QFile(upper).open(QIODevice::WriteOnly);
    const QString text = folder.filePath("notes.txt");
    QFile(text).open(QIODevice::WriteOnly);
    QDir(folder.path()).mkdir(".hidden");
    const QString hidden = folder.filePath(".hidden/secret.ovx");
    QFile(hidden).open(QIODevice::WriteOnly);
    const QString fifo = folder.filePath("pipe.ovx");
    // Without this assertion, a pipe that could not be made would be refused as a missing file and
    // its case would prove nothing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case
    {
        QString path;
        bool opens;
    };
    // The ending is matched without regard to case. A file in a hidden folder is refused even
    // though its own name is visible, a pipe is refused although its name fits, and a relative
    // path is refused whatever it might point to.
    const Case cases[] = {{good, true},        {upper, true}, {text, false},
                          {hidden, false},     {fifo, false}, {folder.filePath("missing.ovx"), false},
                          {"other.ovx", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ZTGLScript::isOpenableDocument(c.path), c.opens) << c.path.toStdString();

    auto opener = makeScript({{"gEvent", 2}, {"gAction", 12}, {"gLink", good}});
    opener->StartMedia(0);
    opener->PlaceObjectWithSpriteCodeAndTime(nullptr, 0);
    EXPECT_EQ(services.documents, QStringList{good});
    EXPECT_FALSE(gIsPlaying);
}

namespace {

// The play button as the clock last showed it.
class PlayButtonDisplays : public PlaybackClockDisplays
{
public:
    void ShowPlayButton(bool playing) override { shownPlaying = playing; }
    bool shownPlaying = false;
};

} // namespace

// Opening another document stops playback the way the play button does, whether the document then opens
// or is refused: the button shows the clock stopped, and no jump is left for the next start.
TEST_F(ZTGLScriptTest, OpeningADocumentStopsPlaybackAndThePlayButtonShowsIt)
{
    QTemporaryDir folder;
    const QString good = folder.filePath("other.ovx");
    QFile(good).open(QIODevice::WriteOnly);
    // Declared before the clock, so the display outlives the clock that holds a pointer to it.
    PlayButtonDisplays displays;
    PlaybackClock clock;
    clock.setDisplays(&displays);
    gPlaybackClock = &clock;
    for (const QString& link : {good, folder.filePath("missing.ovx")}) {
        SCOPED_TRACE(link.toStdString());
        // PlayStopMovie switches between playing and stopped, so playback has to be off first for
        // this call to start it.
        gIsPlaying = false;
        clock.PlayStopMovie();
        ASSERT_TRUE(displays.shownPlaying);
        // A jump left over from before, which stopping must discard; otherwise the next start
        // would begin at frame 40.
        gPendingPlayBackTime = 40;
        auto opener = makeScript({{"gEvent", 2}, {"gAction", 12}, {"gLink", link}});
        opener->StartMedia(0);
        opener->PlaceObjectWithSpriteCodeAndTime(nullptr, 0);
        EXPECT_FALSE(gIsPlaying);
        EXPECT_FALSE(displays.shownPlaying);
        EXPECT_EQ(gPendingPlayBackTime, -1);
    }
    // The clock is local to this test, so the global pointer must be cleared before it goes away.
    gPlaybackClock = nullptr;
    // The missing document stopped playback as well, but it was not passed on to be opened.
    EXPECT_EQ(services.documents, QStringList{good});
}

// The click preset's action, a refused address and a refused document each tell the user once what did
// not happen and why, however often the event comes; a new setting that still cannot run is told again.
TEST_F(ZTGLScriptTest, AnActionThatCannotRunHereIsToldOnceWithItsReason)
{
    // `what` and `why` are fragments that the two parts of the message must contain, not the whole
    // text.
    struct Case
    {
        Dict keys;
        const char* what;
        const char* why;
    };
    const Dict clickPreset = InteractiveObjectDefaults::ScriptCastDictOfTag(4024);
    const Case cases[] = {
        {clickPreset, "cannot run the script text it holds", "no interpreter"},
        {{{"gEvent", 1}, {"gAction", 0}, {"gLink", "file:///etc/passwd"}}, "\u201cfile:///etc/passwd\u201d",
         "http://"},
        {{{"gEvent", 1}, {"gAction", 12}, {"gLink", "/nowhere/other.txt"}}, "\u201c/nowhere/other.txt\u201d",
         ".ovx"},
    };
    for (const Case& c : cases) {
        services.cannotRun.clear();
        TimedSprite sprite("Clicker", 0, 100);
        auto script = makeScript(c.keys, &sprite);
        ASSERT_TRUE(script);
        // Opening a document stops playback: every click comes while playing.
        const auto clickWhilePlaying = [&script] {
            gIsPlaying = true;
            click(*script);
        };
        // Two armings with two clicks make four events, and together they may produce one message.
        // Arming again does not allow the message to be repeated.
        for (int arming = 0; arming < 2; ++arming) {
            script->StartMedia(0);
            clickWhilePlaying();
            clickWhilePlaying();
        }
        ASSERT_EQ(services.cannotRun.size(), 1) << c.what;
        const auto& [what, why] = services.cannotRun.front();
        // The message names the script's sprite in curly quotes, so the user can tell which object
        // failed.
        EXPECT_TRUE(what.contains("\u201cClicker\u201d") && what.contains(QString::fromUtf8(c.what)))
            << what.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.why))) << why.toStdString();
        // The extra space changes the setting without making the action possible, so exactly one
        // more message is due.
        script->SetLink(script->GetLink() + " ");
        script->StartMedia(0);
        clickWhilePlaying();
        EXPECT_EQ(services.cannotRun.size(), 2) << c.what;
    }
    services.cannotRun.clear();
    auto web = makeScript({{"gEvent", 1}, {"gAction", 0}, {"gLink", "https://example.org/"}});
    web->StartMedia(0);
    click(*web);
    EXPECT_TRUE(services.cannotRun.empty()) << "an action that runs tells nothing";
}

TEST_F(ZTGLScriptTest, TheDictionaryComesBackAndExitFlagsHaveTheirTags)
{
    auto script = makeScript({{"gEvent", 0},
                              {"gHotKeys", ValueArray{Value("a"), Value("B")}},
                              {"gAction", 3},
                              {"gLink", "42"},
                              {"gExitHotKeys", ValueArray{Value("escape")}},
                              {"gExitAfterSecondsOn", 1},
                              {"gExitAfterSecondsValue", 4.5},
                              {"gExitAfterRepetitionsOn", true},
                              {"gExitAfterRepetitionsValue", 3}});
    ASSERT_TRUE(script);
    EXPECT_EQ(script->GetHotKeysString(), "a,B");
    const Dict dict = script->GetCastDict();
    auto copy = makeScript(dict);
    ASSERT_TRUE(copy);
    // Writing the dictionary out and reading it back must lose nothing, including the upper-case B
    // in the hot keys.
    EXPECT_EQ(copy->GetCastDict(), dict);
    EXPECT_EQ(dict.value("gExitAfterSecondsOn"), Value(1));

    for (int tag : {204, 206, 207, 208, 209}) {
        script->SetExitParamTo(tag, true);
        EXPECT_TRUE(script->GetExitParam(tag)) << tag;
    }
    // Tag 205 is not an exit flag: setting it has no effect, and it reads back as false.
    script->SetExitParamTo(205, true);
    EXPECT_FALSE(script->GetExitParam(205));
    // The click event clears the click exit.
    script->SetEvent(1);
    EXPECT_FALSE(script->GetExitParam(206));
    // Web actions allow one run per arming.
    script->SetAction(1);
    EXPECT_EQ(script->GetExitAfterRepetitions(), 1);
}

} // namespace
