#pragma once

#include "Platform/PropertyList/Value.h"
#include "Stage/RenderTickSource.h"
#include "Stage/StageRedrawNeed.h"

#include <QCursor>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class Dict;
class MediaTexture;
class QKeyEvent;
class QTimer;
class QWidget;
class StageCommands;
class StageGestureNotices;
class ZTBigWindow;
class ZTGLView;
class ZTSprite;
class ZTStageArea;

// The scene manager, one for the whole run (glManager): the program-wide stage defaults, the stage with
// its main view, the renderer's capabilities, the stage icons, the default reflection map and the
// selection-box lists; the render loop that advances the clock one frame per tick and draws every view;
// and full-screen playback.
class ZTGLManager
{
public:
    using TickSourceFactory = std::function<std::unique_ptr<RenderTickSource>()>;

    // `preferences` is the PreferencesDict (may be null in tests); it outlives the manager.
    explicit ZTGLManager(Dict* preferences, QWidget* stageParent = nullptr);
    ~ZTGLManager();
    ZTGLManager(const ZTGLManager&) = delete;
    ZTGLManager& operator=(const ZTGLManager&) = delete;

    // The stage widget that the application window shows (the main view, or the four views).
    ZTStageArea* stageArea() const { return mStageArea; }
    ZTGLView* mainView() const;
    const QCursor& mCursorPen() const { return mPenCursor; }

    // ---- Renderer ----

    // The name is a whole word of the extension string (never a prefix of a longer name); no name with a
    // space or an empty name is supported.
    static bool OpenGLExtensionIsSupported(const char* name, const char* extensions);
    // The same against the current context.
    static bool OpenGLExtensionIsSupported(const char* name);
    bool rendererReady() const { return mRendererReady; }
    // Once the main view has shown its first frame, at the program's next idle moment: draws the scene
    // unseen (RendererWarmUp), unless playback, full screen or a held mouse button came first.
    void warmUpAfterFirstFrame(Dict sceneTree);

    // The program's default reflection map, which every new face shows on its unit 2 and documents name by
    // its file name; the document's media cache must know it before any face is made.
    static QString ReflectionTexturePath();
    bool BuildReflectionMap();
    MediaTexture* mReflectionMapObj() const { return mReflectionMap; }
    // No name until the map's image is decoded and drawn once.
    unsigned mReflectionMapBind() const;

    // ---- Render loop ----

    // Tests drive the loops with sources of their own.
    void setTickSourceFactory(TickSourceFactory factory) { mTickSources = std::move(factory); }
    void InitRenderTimerWindowedScreen();
    void ReleaseRenderTimerWindowedScreen();
    bool windowedTimerRuns() const;
    // The clock steps the frames due (one when on time), then every view of the layout is drawn once.
    void UpdateWindowedScreen(int framesDue = 1);
    // Playing starts: every view of the layout draws a frame unseen, as it draws while playing, so that
    // the renderer builds the programs those frames need now and not in the first frames that count.
    void prepareViewsForPlaying();
    // A tick of the windowed loop: the clock steps the frames due; the views are drawn while the animation
    // plays, and otherwise only when something may have changed (StageRedrawNeed).
    void windowedTick(int framesDue);
    // A view wants a frame. While the windowed loop runs and draws that view, its next tick draws one for
    // every request made since its last frame (true); otherwise the view draws by itself (false).
    bool redrawAtNextTick(const ZTGLView& view);
    // Redraws asked for or announced so far (StageRedrawNeed::requests).
    std::uint64_t redrawRequests() const { return mRedrawNeed.requests(); }
    void InitRenderTimerFullScreen();
    void ReleaseRenderTimerFullScreen();
    bool fullScreenTimerRuns() const;
    void UpdateFullScreen(int framesDue = 1);

    // ---- Full screen ----

    // Enters full screen on the stage's screen: a frameless full-screen window into which the main view
    // draws, letterboxed at the document's aspect. When it cannot be entered everything is rolled back and
    // the windowed loop runs again.
    bool GoFullScreen();
    void GoBackToWindowedScreen();
    bool gFullScreen() const;
    ZTBigWindow* fullScreenWindow() const { return mBigWindow.get(); }
    // The application's one-window layout toggle (ChooseOneWindow), and the stage keys in full screen.
    void setOneWindowToggle(std::function<void()> toggle) { mToggleOneWindow = std::move(toggle); }
    void setStageKeyHandler(std::function<void(QKeyEvent*, bool pressed)> handler);

    // ---- Selection from the stage (the timeline outline owns it; nothing without a document tree) ----

    // Shift of the event being handled extends the selection, or takes a selected sprite out of it.
    void SelectSprite(ZTSprite* sprite);
    void SelectSprites(const std::vector<ZTSprite*>& sprites);

    // ---- Layout ----

    void Set4Views(bool fourViews);
    // Runs the grid window modally on the preferences' "gridDict".
    void RunGridWindow(StageCommands& commands);

private:
    void setProgramDefaults();
    void makePenCursor();
    void setUpRenderer();
    void LoadCameraStageIcons();
    void LoadLightStageIcons();
    void LoadSelectorIcons();
    void CreateBoundingBoxObjectLists();
    void CreateBoundingBoxObjectLists2D();
    void releaseRendererObjects();
    std::unique_ptr<RenderTickSource> makeTickSource() const;
    void rollBackFullScreen();
    // Full screen shows the main view alone; the four-view layout it leaves comes back as it was.
    void leaveFourViewsForFullScreen();
    void restoreFourViewsAfterFullScreen();
    static void stepClock(int framesDue);
    void drawWindowedViews();
    // The views of the layout, gathered without allocating: every tick asks for them.
    std::span<ZTGLView* const> windowedViews();
    // The tick source hears when the views drawn at its tick have all reached the screen.
    void watchFramesShown(ZTGLView* view);
    void viewFrameShown();
    void warmUpNow();

    Dict* mPreferences;
    ZTStageArea* mStageArea = nullptr;
    bool mOwnsStageArea = false;
    QCursor mPenCursor;
    bool mRendererReady = false;
    MediaTexture* mReflectionMap = nullptr;
    TickSourceFactory mTickSources;
    std::unique_ptr<RenderTickSource> renderTimer;
    std::unique_ptr<RenderTickSource> renderTimeFulScreen;
    StageRedrawNeed mRedrawNeed;
    struct WatchedView
    {
        QPointer<ZTGLView> view;
        QMetaObject::Connection shown;
    };
    std::vector<WatchedView> mWatchedViews;
    int mFramesAwaited = 0;
    std::unique_ptr<ZTBigWindow> mBigWindow;
    // A full-screen window left and not yet destroyed: it draws the main view, so it goes with the manager
    // at the latest.
    QPointer<ZTBigWindow> mLeftBigWindow;
    bool mWas4Views = false;
    // The settings of the three extra views and the working view's slot, while full screen has left them.
    std::array<Dict, 3> mFourViewsSettings;
    int mFourViewsWorkingSlot = 0;
    std::array<ZTGLView*, 4> mViewsOfTick{};
    bool mWasStageWindowGrouped = false;
    std::function<void()> mToggleOneWindow;
    std::function<void(QKeyEvent*, bool)> mStageKeys;
    std::optional<Dict> mWarmUpScene;
    std::unique_ptr<QTimer> mWarmUpTimer;
    // Last, so that it leaves the chain of notices first.
    std::unique_ptr<StageGestureNotices> mGestureNotices;
};
