#include "Inspector/OVColorWell.h"
#include "Inspector/StagePane.h"
#include "InspectorFixture.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/OVBackground.h"
#include "Stage/StageViewGlobals.h"
#include "WidgetTestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStandardItemModel>

namespace Tag = InspectorTag;

namespace {

auto* const gWidgetEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class StagePaneGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        savedSize = gCurrDocStageSize;
        savedAntialias = gAntialiasOn;
        savedSamples = gAntialiasSamples;
        savedVolume = gMasterVolume;
        background = std::make_unique<OVBackground>();
        gBackgroundObj = background.get();
        StagePane::Services services;
        services.applyStageSize = [this](const QSizeF& size) { appliedSizes.push_back(size); };
        services.applyAntialias = [this] { ++antialiasRebuilds; };
        pane().setServices(services);
    }
    void TearDown() override
    {
        gBackgroundObj = nullptr;
        background.reset();
        gCurrDocStageSize = savedSize;
        gAntialiasOn = savedAntialias;
        gAntialiasSamples = savedSamples;
        gMasterVolume = savedVolume;
        InspectorFixture::TearDown();
    }
    StagePane& pane() const { return inspector->stagePane(); }
    bool sampleItemEnabled(int samples) const
    {
        auto* model = qobject_cast<QStandardItemModel*>(pane().antialiasPopUp()->model());
        return model->item(pane().antialiasPopUp()->findData(samples))->isEnabled();
    }

    std::unique_ptr<OVBackground> background;
    std::vector<QSizeF> appliedSizes;
    int antialiasRebuilds = 0;
    QSizeF savedSize;
    bool savedAntialias = true;
    int savedSamples = 2;
    float savedVolume = 255.0f;
};

} // namespace

TEST_F(StagePaneGLTest, TheSizePopUpAndTheFieldsSetTheStageSizeWithoutASelection)
{
    inspector->SelectTabViewWithTag(ZTInspector::kStagePane);
    const int item = pane().sizePopUp()->findText("1024 x 640");
    ASSERT_GT(item, 0);
    pane().ChooseBackgroundSizePopUp(item);
    EXPECT_EQ(gCurrDocStageSize, QSizeF(1024, 640));
    EXPECT_EQ(pane().field(Tag::kStageWidth)->floatValue(), 1024.0f);
    pane().ChooseBackgroundSizePopUp(0);
    EXPECT_EQ(appliedSizes.size(), 1u) << "a title without three words does nothing";

    // The height field sends through the write path with nothing selected; both fields are read.
    OVSlider* height = pane().field(Tag::kStageHeight);
    ASSERT_TRUE(height->isEnabled());
    drag(height, 16);
    EXPECT_EQ(gCurrDocStageSize, QSizeF(1024, 656));
    EXPECT_EQ(appliedSizes.back(), QSizeF(1024, 656));
    EXPECT_FALSE(undoManager.canUndo()) << "the stage size records no undo";
}

TEST_F(StagePaneGLTest, SampleItemsFollowTheRenderersLargestCount)
{
    pane().SetAntialiasCheck(true);
    pane().EnableAntialiasCheckAndPopUp(true);
    pane().EnableAntialiasPopUpMenuItems(4);
    EXPECT_TRUE(sampleItemEnabled(2));
    EXPECT_TRUE(sampleItemEnabled(4));
    EXPECT_FALSE(sampleItemEnabled(6));
    EXPECT_TRUE(pane().antialiasCheckBox()->isEnabled());

    pane().SetAntialiasPopUp(2);
    pane().ChooseAntialiasPopUp(2);
    EXPECT_EQ(antialiasRebuilds, 0) << "the count already in force rebuilds nothing";
    pane().ChooseAntialiasPopUp(4);
    EXPECT_EQ(gAntialiasSamples, 4);
    EXPECT_EQ(preferences.getInt("antialiasSamples"), 4);
    EXPECT_EQ(antialiasRebuilds, 1);

    pane().antialiasCheckBox()->click();
    EXPECT_FALSE(gAntialiasOn);
    EXPECT_FALSE(pane().antialiasPopUp()->isEnabled());
    EXPECT_EQ(antialiasRebuilds, 2);

    pane().EnableAntialiasPopUpMenuItems(1);
    EXPECT_FALSE(sampleItemEnabled(2));
    EXPECT_FALSE(pane().antialiasCheckBox()->isEnabled());
    EXPECT_FALSE(pane().antialiasCheckBox()->isChecked());
    EXPECT_FALSE(gAntialiasOn);
}

TEST_F(StagePaneGLTest, TheBackgroundControlsWriteTheBackgroundAndFollowIt)
{
    pane().colorModePopUp()->setCurrentIndex(1);
    pane().ChooseBackgroundColorPopUp(OVBackground::kColorGradient, true);
    EXPECT_EQ(background->mColorFillMode(), OVBackground::kColorGradient);
    EXPECT_EQ(pane().colorTabs()->currentIndex(), 1);
    Q_EMIT pane().colorWell(2)->colorChosen(2, {0, 0, 1, 1});
    EXPECT_EQ(background->colorOfUnit(2), (RGBAColor{0, 0, 1, 1}));

    inspector->valueControls().SetValueToSprite(Tag::kBackgroundAngle, 30, 0, false);
    EXPECT_EQ(background->GetCastDict().getInt("mColorAngle"), 30);

    background->SetColorFillMode(OVBackground::kColorNone);
    pane().SetStageBackgroundOutlets();
    EXPECT_EQ(pane().colorModePopUp()->currentData().toInt(), OVBackground::kColorNone);
    EXPECT_EQ(pane().colorTabs()->currentIndex(), 2);
    EXPECT_EQ(pane().field(Tag::kBackgroundAngle)->floatValue(), 30.0f);
    EXPECT_FALSE(pane().imageFillPopUp()->isEnabled()) << "no image: no image controls";
    EXPECT_FALSE(pane().optionsButton()->isEnabled());
}

TEST_F(StagePaneGLTest, DurationInSecondsAndTheMasterVolume)
{
    gSpriteRulerUnits = 1;
    pane().SetAnimationDurationField(800);
    EXPECT_FLOAT_EQ(pane().field(Tag::kAnimationDuration)->floatValue(), 800.0f / 60.0f);
    gSpriteRulerUnits = 0;

    pane().masterVolumeSlider()->setValue(100);
    EXPECT_EQ(gMasterVolume, 100.0f);
    pane().SetMasterVolumeSlider(200);
    EXPECT_EQ(gMasterVolume, 200.0f);
    Dict saved;
    inspector->writePreferences(saved);
    EXPECT_EQ(saved.getFloat("masterVolume"), 200.0f);
}
