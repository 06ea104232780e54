#include "Animation/SpriteFrameDrawing.h"
#include "InspectorFixture.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"
#include "WidgetTestEnvironment.h"

#include <QTest>

namespace Tag = InspectorTag;

namespace {

auto* const gInspectorStageEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

constexpr int kViewSide = 200;

// A real inspector beside a real stage view: an orthographic front camera at one stage unit per pixel
// over a black stage, and an unlit rectangle of 24 × 24 units at the origin, lighter than the stage.
class InspectorStageGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        load({item(
            "plate", kCastKindRectangle, "ZTGLImage",
            timeDict({{6, 24}, {7, 24}, {8, 24}, {12, 50}, {13, 50}, {14, 50}, {15, 100}, {16, 255}}))});
        StageFrameDrawing::install(&drawing);
        gBackColor = {0.0f, 0.0f, 0.0f, 1.0f};
        view = std::make_unique<ZTGLView>();
        view->setFixedSize(kViewSide, kViewSide);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        gWorkingView = view.get();
        view->CameraSetView(0);
        view->camera(0).zo = 1.0f;
        select({{0}});
        inspector->window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&inspector->window()));
    }
    void TearDown() override
    {
        view.reset();
        gWorkingView = nullptr;
        StageFrameDrawing::install(nullptr);
        InspectorFixture::TearDown();
    }

    // The plate and the stage around it are told apart by lightness.
    bool plateAt(float x, float y) const { return lightnessAt(x, y) > kStageLightness + 20; }
    static constexpr int kStageLightness = 0;

    // The lightness drawn at a stage point seen by the front camera.
    int lightnessAt(float x, float y) const
    {
        const QImage drawn = view->grabFramebuffer();
        return drawn.pixelColor(kViewSide / 2 + int(x), kViewSide / 2 - int(y)).lightness();
    }

    SpriteFrameDrawing drawing;
    std::unique_ptr<ZTGLView> view;
};

} // namespace

TEST_F(InspectorStageGLTest, DraggingThePositionSliderMovesTheDrawnObject)
{
    ASSERT_TRUE(plateAt(0, 0)) << "the plate is drawn at the origin";
    ASSERT_FALSE(plateAt(50, 0));

    OVSlider* x = control(Tag::kPosX);
    QTest::mousePress(x, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::mouseMove(x, QPoint(21, 10));
    QTest::mouseMove(x, QPoint(71, 10));
    QTest::mouseRelease(x, Qt::LeftButton, Qt::NoModifier, QPoint(71, 10));

    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kPosX), 50);
    EXPECT_TRUE(plateAt(50, 0)) << "the plate moved 50 units right";
    EXPECT_FALSE(plateAt(0, 0));
    EXPECT_TRUE(undoManager.undo());
    EXPECT_TRUE(plateAt(0, 0)) << "undo puts it back";
}

TEST_F(InspectorStageGLTest, ASizeDragScalesTheLockedAxesOnTheStage)
{
    ASSERT_FALSE(plateAt(20, 20));
    OVSlider* width = control(Tag::kSizeX);
    QTest::mousePress(width, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTest::mouseMove(width, QPoint(21, 10));
    QTest::mouseMove(width, QPoint(45, 10));
    QTest::mouseRelease(width, Qt::LeftButton, Qt::NoModifier, QPoint(45, 10));
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kSizeY), 48) << "Y is locked to X";
    EXPECT_TRUE(plateAt(20, 20));
}
