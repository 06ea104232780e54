/*
 * Double-clicks bars in the timeline window and counts how often the media options window is asked
 * for. The fixture installs a counting hook before it shows a song in row 0 and a cube in row 1,
 * and the test replays whole double clicks on them. The count is never reset, so each check builds
 * on the steps before it.
 */
#include "Animation/InspectorHooks.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Timeline/ZTSpritesView.h"
#include "TimelineWindowFixture.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

auto* const gSpriteBarDoubleClickEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class MediaOptionsRequests : public InspectorHooks
{
public:
    void MediaOptionsOpenWindow() override { ++requests; }
    int requests = 0;
};

// A song (its file missing: the object stays, silent) and a cube in the timeline window.
class SpriteBarDoubleClickGLTest : public TimelineWindowFixture
{
protected:
    void SetUp() override
    {
        TimelineWindowFixture::SetUp();
        InspectorHooks::install(&hooks);
        Dict song = SpriteFixtures::spriteDict("ZTGLSong", 0, 100);
        song.set("castDict", Dict{{"className", "ZTGLSong"}, {"songPath", "/nowhere/tune.wav"}});
        showWindow(
            {SpriteFixtures::spriteItem("tune", kCastKindSong, song), shape("box", "ZTGLCube", 0, 100)},
            QSize(600, 160));
    }
    // The window is destroyed by the base TearDown before the hooks are uninstalled, and `hooks`,
    // a member, outlives both steps. The export flag is a global that the test leaves set, so it
    // would reach later tests.
    void TearDown() override
    {
        gIsExporting = false;
        TimelineWindowFixture::TearDown();
        InspectorHooks::install(nullptr);
    }
    void doubleClick(int row)
    {
        ZTSprite* barSprite = sprite({row});
        // Frame 50 is the middle of both bars, which run from 0 to 100, well away from their ends.
        const QPoint at(int(bars()->xOfFrame(50)), int(bars()->barRect(*barSprite).center().y()));
        send(bars(), QEvent::MouseButtonPress, at, Qt::LeftButton);
        send(bars(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        send(bars(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        send(bars(), QEvent::MouseButtonRelease, at, Qt::NoButton);
        QTest::qWait(kPastDoubleClickMs);
    }
    ZTSpritesView* bars() const { return window->spritesView(); }

    MediaOptionsRequests hooks;
};

} // namespace

TEST_F(SpriteBarDoubleClickGLTest, ASongsBarOpensItsMediaOptionsButNotDuringAnExport)
{
    ASSERT_NE(sprite({0})->gCastOfSprite(), nullptr);
    doubleClick(0);
    EXPECT_EQ(hooks.requests, 1);
    EXPECT_EQ(gSpritesSelectedSprite, sprite({0})) << "the press selected the song";
    doubleClick(1);
    EXPECT_EQ(hooks.requests, 1) << "a cube's bar opens the curve window instead";
    gIsExporting = true;
    doubleClick(0);
    // Same bar and gesture as the first step, so only the flag can keep the count at 1.
    EXPECT_EQ(hooks.requests, 1);
}
