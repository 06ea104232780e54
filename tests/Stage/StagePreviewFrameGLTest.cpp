#include "Animation/PlaybackClockGlobals.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "StageViewFixture.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

auto* const gPreviewFrameEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// The sprite drawing of the stage, counting the frames it draws.
class CountingSpriteFrameDrawing : public SpriteFrameDrawing
{
public:
    void DrawFrame() override
    {
        ++frames;
        SpriteFrameDrawing::DrawFrame();
    }

    int frames = 0;
};

// The frame a view gives for a document's preview: read again from the frame it drew last while that frame is
// current, drawn again after anything that may change it.
class StagePreviewFrameGLTest : public StageViewFixture
{
protected:
    void SetUp() override
    {
        StageViewFixture::SetUp();
        antialiasBefore = gAntialiasOn;
        StageFrameDrawing::install(&counting);
        ZTGLView::SetSamplesOfAllViews(4);
        ASSERT_TRUE(EventLoopWait::until([this] { return view()->canShowFrame(); }, 5000));
        load({rectangle("square", 0, 0, 0, 60)});
        gPlayBackTime = 10;
        view()->drawRect();
        squareColour = view()->GetCurrentImageFrame().pixel(front(kInside, kInside).toPoint());
        ASSERT_NE(squareColour, view()->GetCurrentImageFrame().pixel(0, 0)) << "the square is drawn";
    }
    void TearDown() override
    {
        gAntialiasOn = antialiasBefore;
        gShowSelectedSpriteOnly = false;
        ZTGLView::SetSamplesOfAllViews(0);
        StageViewFixture::TearDown();
    }

    // A frame drawn and shown as a tick of the render loop draws it.
    void drawAtTick()
    {
        view()->drawRect();
        ASSERT_TRUE(view()->drawnFrameIsCurrent());
    }
    // The preview's frame, and whether the stage was drawn for it.
    QImage grab(bool* drawn)
    {
        const int before = counting.frames;
        const QImage frame = view()->GetCurrentImageFrame().convertToFormat(QImage::Format_ARGB32);
        *drawn = counting.frames != before;
        return frame;
    }
    // The frame drawn now, whatever the view kept.
    QImage drawnNow()
    {
        view()->update();
        bool drawn = false;
        const QImage frame = grab(&drawn);
        EXPECT_TRUE(drawn);
        return frame;
    }
    // The preview's frame after `make` changes what a frame drawn at a tick showed: drawn again, as drawing
    // it now gives.
    QImage frameAfter(const std::function<void()>& make)
    {
        drawAtTick();
        make();
        EXPECT_FALSE(view()->drawnFrameIsCurrent());
        bool drawn = false;
        const QImage frame = grab(&drawn);
        EXPECT_TRUE(drawn);
        EXPECT_EQ(frame, drawnNow());
        return frame;
    }
    // The square centred at a stage point, seen by the front camera at its zoom: a point inside it, clear of
    // its outline and of the axes, has its colour.
    bool squareAt(const QImage& frame, float x, float y) const
    {
        const float zoom = view()->CurrentZTCamera().zo;
        return frame.pixel(front(x + kInside, y + kInside, zoom).toPoint()) == squareColour;
    }

    static constexpr float kInside = 15.0f;
    CountingSpriteFrameDrawing counting;
    QRgb squareColour = 0;
    bool antialiasBefore = false;
};

TEST_F(StagePreviewFrameGLTest, ACurrentFrameIsReadAgainPixelForPixelAsDrawingItGives)
{
    for (const float alpha : {1.0f, 0.5f}) {
        gBackColor = {0.2f, 0.3f, 0.4f, alpha};
        drawAtTick();
        bool drawn = true;
        const QImage kept = grab(&drawn);
        EXPECT_FALSE(drawn) << "the frame shown is read again";
        EXPECT_TRUE(squareAt(kept, 0, 0));
        EXPECT_EQ(kept, drawnNow()) << "stage alpha " << alpha;
        EXPECT_TRUE(view()->drawnFrameIsCurrent()) << "the frame the grab drew is kept in its turn";
        grab(&drawn);
        EXPECT_FALSE(drawn);
    }
}

// Each change leaves the frame kept stale: the grab draws again, and shows what drawing shows.
TEST_F(StagePreviewFrameGLTest, AfterAnyChangeWithoutARedrawTheGrabDrawsAgain)
{
    struct Change
    {
        std::string name;
        std::function<void()> make;
        // Where the square is seen after the change, or nowhere.
        std::optional<QPointF> squareAfter;
    };
    ZTSprite* square = sprite({0});
    const std::vector<Change> changes = {
        {"an undoable edit",
         [&] {
             undo->MemorizeValuesForUndoWithSprites({square});
             square->SetTimeParameterTo(0, 100);
             undo->RegisterUndoSpritesWithActionName("Move");
             endEvent();
         },
         QPointF(100, 0)},
        {"its undo", [&] { undoManager.undo(); }, QPointF(0, 0)},
        {"the clock past the sprite's end", [] { gPlayBackTime = 150; }, std::nullopt},
        {"the clock back", [] { gPlayBackTime = 10; }, QPointF(0, 0)},
        {"the view's update", [this] { view()->update(); }, QPointF(0, 0)},
        {"a redraw soon", [this] { view()->redrawSoon(); }, QPointF(0, 0)},
        {"a picking frame", [this] { view()->DrawGLView(); }, QPointF(0, 0)},
        {"the selection", [&] { selectOnly({square}); }, QPointF(0, 0)},
        {"the stage colour",
         [] {
             gBackColor = {0.5f, 0.1f, 0.1f, 1.0f};
         },
         QPointF(0, 0)},
        {"the view camera's zoom", [this] { view()->camera(0).zo = 2.0f; }, QPointF(0, 0)},
        {"the grid", [this] { view()->ToggleGrid(); }, QPointF(0, 0)},
        {"the TV-safe frame", [this] { view()->ShowStageTVSafeArea(true); }, QPointF(0, 0)},
        {"antialiasing", [] { gAntialiasOn = !gAntialiasOn; }, QPointF(0, 0)},
        {"the selected sprite alone", [] { gShowSelectedSpriteOnly = true; }, QPointF(0, 0)},
        {"a key for the scripts", [] { gScriptKeyCharacter = 'a'; }, QPointF(0, 0)},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QImage frame = frameAfter(change.make);
        if (change.squareAfter)
            EXPECT_TRUE(squareAt(frame, change.squareAfter->x(), change.squareAfter->y()));
        if (!change.squareAfter || *change.squareAfter != QPointF(0, 0))
            EXPECT_FALSE(squareAt(frame, 0, 0));
    }
}

TEST_F(StagePreviewFrameGLTest, ANewSizeOrSampleCountIsDrawnAgain)
{
    struct Change
    {
        std::string name;
        std::function<void()> make;
    };
    const std::vector<Change> changes = {
        {"a larger view", [this] { manager->stageArea()->resize(kWidth + 40, kHeight + 20); }},
        {"more samples", [] { ZTGLView::SetSamplesOfAllViews(8); }},
        {"fewer samples", [] { ZTGLView::SetSamplesOfAllViews(2); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QImage frame = frameAfter(change.make);
        EXPECT_EQ(frame.size(), QSize(view()->pixelWidth(), view()->pixelHeight()));
    }
}

} // namespace
