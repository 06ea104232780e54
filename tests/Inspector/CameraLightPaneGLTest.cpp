/*
 * Drives the camera and light controls of a real inspector and checks the sprites, the undo names
 * and the widgets afterwards. A test loads items built by camera(), light() and cube(), selects
 * them by tree position, then acts through a widget (click, typed text, emitted signal) or
 * directly through commands(). Switches, border colour, light kind and orthographic zoom are read
 * back from the cast, while light colours, spot angle and viewport sides are read from the
 * sprite's time parameters. Loading has to come before selecting, since the positions index the
 * loaded tree.
 */
#include "Animation/ZTSprite.h"
#include "Inspector/OVColorWell.h"
#include "InspectorFixture.h"
#include "Objects/ZTGLCamera.h"
#include "WidgetTestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>

namespace Tag = InspectorTag;

namespace {

// The initializer registers the environment before main() runs, early enough for its SetUp() to
// run ahead of the first test. GoogleTest takes ownership of the object, so it is not deleted
// here.
auto* const gCameraLightPaneEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

class CameraLightPaneGLTest : public InspectorFixture
{
protected:
    // Item dictionary for a camera, its constant values keyed by parameter index. Start and
    // duration are the defaults of item(), 0 and 100, so the camera exists at frame 0, where the
    // fixture leaves the clock.
    Dict camera(const QString& name) const
    {
        return item(name, kCastKindCamera, "ZTGLCamera",
                    timeDict({{17, 0}, {18, 0}, {19, 500}, {20, 0}, {21, 0}, {22, 0}, {23, 45}}));
    }
    // The kind is not a time parameter in the item: it sits in the cast dictionary, two levels
    // down. The default 1 goes with the 360 stored at index 31, the same pair
    // ChooseSpriteLightKind(1) produces.
    Dict light(const QString& name, float kind = 1) const
    {
        Dict dict =
            item(name, kCastKindLight, "ZTGLLight",
                 timeDict({{25, 0}, {26, 100}, {27, 0}, {31, 360}, {34, 10}, {35, 10}, {36, 10}, {37, 100}}));
        // The change is put back from the inside out: kind into the cast, cast into the sprite
        // dictionary, sprite dictionary into the item. Leaving out one of these set() calls would
        // keep the new kind in a local.
        Dict cast = dict.getDict("spriteDict").getDict("castDict");
        cast.set("kind", int(kind));
        Dict sprite = dict.getDict("spriteDict");
        sprite.set("castDict", cast);
        dict.set("spriteDict", sprite);
        return dict;
    }
    const CameraLightCommands& commands() const { return inspector->cameraLightCommands(); }
    // The cast gives null when the sprite at this index is not a camera. The tests use the result
    // without a check, so they must pass the position of a camera.
    ZTGLCamera* cameraAt(int index) const
    {
        return dynamic_cast<ZTGLCamera*>(node({index})->sprite()->gCastOfSprite());
    }
    float value(int index, int tag) const { return node({index})->sprite()->GetTimeParameter(tag); }
    QString undoName() const { return undoManager.undoActionName(); }
};

} // namespace

TEST_F(CameraLightPaneGLTest, OrthoChangesEveryCameraOfTheSelectionAndRenamesTheDistance)
{
    load({camera("cam A"), camera("cam B"), cube("box")});
    // The cube is selected too, to show that a mixed selection still counts as a camera selection
    // when the first sprite is a camera.
    select({{0}, {1}, {2}});
    ASSERT_EQ(gInspectorSpriteKind, kCastKindCamera);
    QCheckBox* ortho = inspector->geometryPane().cameraSwitch(Tag::kCameraOrtho);
    ASSERT_TRUE(ortho->isEnabled());
    EXPECT_FALSE(ortho->isChecked());
    EXPECT_EQ(control(Tag::kCameraDistance)->title(), "Distance");

    ortho->click();
    EXPECT_TRUE(cameraAt(0)->GetOrtho());
    EXPECT_TRUE(cameraAt(1)->GetOrtho());
    // The plural comes from the two cameras changed; the cube does not count. With one camera the
    // same command is named "Set Camera ...", as the next test checks.
    EXPECT_EQ(undoName(), "Set Cameras Ortho");
    EXPECT_EQ(control(Tag::kCameraDistance)->title(), "Zoom");

    // One undo has to restore both cameras, which shows that the click made a single step for the
    // whole selection.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_FALSE(cameraAt(0)->GetOrtho());
    EXPECT_FALSE(cameraAt(1)->GetOrtho());
}

TEST_F(CameraLightPaneGLTest, CameraSwitchesNameOneCameraAndDoNothingForALight)
{
    load({camera("cam"), light("lamp")});
    select({{0}});
    // Depth is switched off here because a new camera has it on, as the locked camera of the next
    // test shows. Switching it on would change nothing.
    commands().ChooseCameraSwitch(Tag::kCameraDepth, false);
    EXPECT_FALSE(cameraAt(0)->GetDepth());
    EXPECT_EQ(undoName(), "Set Camera Depth");
    commands().ChooseCameraSwitch(Tag::kCameraClearDepthBuffer, true);
    EXPECT_EQ(undoName(), "Set Camera Clear Buffer");
    commands().ChooseCameraBorderColor({1, 0, 0, 1});
    EXPECT_EQ(cameraAt(0)->GetBorderColor(), (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(undoName(), "Set Camera Border Color");

    // The light becomes the sprite shown, so the two camera commands below must neither touch the
    // camera, which is no longer selected, nor add an undo step. The undo name therefore stays
    // that of the border colour set before.
    select({{1}});
    commands().ChooseCameraSwitch(Tag::kCameraOrtho, true);
    commands().ChooseCameraBorderColor({0, 1, 0, 1});
    EXPECT_EQ(undoName(), "Set Camera Border Color") << "with a light shown the camera commands do nothing";
    EXPECT_FALSE(cameraAt(0)->GetOrtho());
    EXPECT_EQ(cameraAt(0)->GetBorderColor(), (RGBAColor{1, 0, 0, 1}));
}

// A locked camera selected with others keeps its settings, as it keeps its values and links.
TEST_F(CameraLightPaneGLTest, ALockedCameraOfTheSelectionKeepsItsSettings)
{
    load({camera("cam"), camera("locked")});
    // Locked before the selection is made, so that the selection already holds one locked and one
    // free camera when the commands run.
    node({1})->sprite()->SetLocked(true);
    select({{0}, {1}});
    ASSERT_EQ(gSpritesSelectedSprite, node({0})->sprite());
    commands().ChooseCameraSwitch(Tag::kCameraOrtho, true);
    // Two cameras are selected but one is changed, so the name is singular: it counts the cameras
    // written, not those selected.
    EXPECT_EQ(undoName(), "Set Camera Ortho");
    commands().ChooseCameraSwitch(Tag::kCameraDepth, false);
    commands().ChooseCameraSwitch(Tag::kCameraClearDepthBuffer, true);
    commands().ChooseCameraBorderColor({1, 0, 0, 1});
    EXPECT_EQ(undoName(), "Set Camera Border Color");
    EXPECT_TRUE(cameraAt(0)->GetOrtho());
    EXPECT_FALSE(cameraAt(0)->GetDepth());
    EXPECT_EQ(cameraAt(0)->GetBorderColor(), (RGBAColor{1, 0, 0, 1}));
    // The locked camera still has its starting values: ortho off, depth on, clear buffer off,
    // white border. Each is the opposite of, or differs from, what the commands above asked for.
    EXPECT_FALSE(cameraAt(1)->GetOrtho());
    EXPECT_TRUE(cameraAt(1)->GetDepth());
    EXPECT_FALSE(cameraAt(1)->GetClearDepthBuffer());
    EXPECT_EQ(cameraAt(1)->GetBorderColor(), (RGBAColor{1, 1, 1, 1}));

    // Now both cameras are locked and the command finds nothing to write. Ortho stays on from
    // before, and the last undo name is still the border colour's.
    node({0})->sprite()->SetLocked(true);
    commands().ChooseCameraSwitch(Tag::kCameraOrtho, false);
    EXPECT_TRUE(cameraAt(0)->GetOrtho());
    EXPECT_EQ(undoName(), "Set Camera Border Color") << "nothing changed, no undo step";
}

TEST_F(CameraLightPaneGLTest, ALightColourWritesFourPercentagesAndShowsInItsWell)
{
    load({light("lamp"), camera("cam")});
    select({{0}});
    OVColorWell* diffuse = inspector->geometryPane().lightColorWell(Tag::kLightDiffuseRed);
    ASSERT_NE(diffuse, nullptr);
    ASSERT_EQ(diffuse->GetColorComponents().size(), 4u);
    EXPECT_TRUE(diffuse->isEnabled());

    // Emitting the signal stands in for a user's choice, without opening a colour dialog.
    // Components from 0 to 1 are stored as percentages in four consecutive parameters: red 1
    // becomes 100 in 38, green and blue become 0 in 39 and 40, alpha 1 becomes 100 in 41.
    Q_EMIT diffuse->colorChosen(Tag::kLightDiffuseRed, {1, 0, 0, 1});
    EXPECT_EQ(value(0, 38), 100.0f);
    EXPECT_EQ(value(0, 39), 0.0f);
    EXPECT_EQ(value(0, 40), 0.0f);
    EXPECT_EQ(value(0, 41), 100.0f);
    EXPECT_EQ(undoName(), "Set Light Diffuse Color");

    // The ambient well follows the sprite's values (10 % grey here).
    inspector->ActiveParameterOutlets_UpdateValues();
    OVColorWell* ambient = inspector->geometryPane().lightColorWell(Tag::kLightAmbientRed);
    // The lamp stores 10 at index 34, and 10 / 100 = 0.1. A tolerance is used because 0.1 has no
    // exact float value.
    EXPECT_NEAR(ambient->color().r, 0.1f, 1e-6);
    EXPECT_EQ(ambient->component(37)->floatValue(), 100.0f);

    select({{1}});
    EXPECT_FALSE(diffuse->isEnabled()) << "a camera disables the light's wells";
    // The border colour well shows no components while the camera is the sprite shown.
    EXPECT_EQ(inspector->geometryPane().cameraBorderColor()->GetColorComponents().size(), 0u);
}

TEST_F(CameraLightPaneGLTest, TheLightKindSetsTheSpotAngleInASecondStep)
{
    load({light("lamp A"), light("lamp B")});
    select({{0}, {1}});
    QComboBox* kinds = inspector->geometryPane().lightKindPopUp();
    ASSERT_TRUE(kinds->isEnabled());
    EXPECT_EQ(kinds->currentData().toInt(), 1);

    // Choosing kind 2 writes the kind and also moves the spot angle from 360 to 60 on both lights.
    // These are two undo steps, the angle's being the later one.
    commands().ChooseSpriteLightKind(2);
    EXPECT_EQ(value(0, Tag::kLightSpotAngle), 60.0f);
    EXPECT_EQ(value(1, Tag::kLightSpotAngle), 60.0f);
    EXPECT_EQ(kinds->currentData().toInt(), 2);
    EXPECT_TRUE(control(Tag::kLightSpotAngle)->isEnabled()) << "a spot shows its angle";
    EXPECT_EQ(undoName(), "Set Lights Kind");

    // Steps are undone last first, so the angle returns to 360 while the kind is still 2. The
    // second undo brings the kind back to 1.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(value(0, Tag::kLightSpotAngle), 360.0f);
    EXPECT_EQ(node({0})->sprite()->gCastOfSprite()->GetTimeParameter(Tag::kLightKind), 2.0f)
        << "the first undo restores the angle only";
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(node({0})->sprite()->gCastOfSprite()->GetTimeParameter(Tag::kLightKind), 1.0f);

    // Choosing kind 1 leaves the angle at 360, the value that goes with that kind.
    commands().ChooseSpriteLightKind(1);
    EXPECT_EQ(value(0, Tag::kLightSpotAngle), 360.0f);
}

// The orthographic zoom lives in the camera, not in the sprite's curves; its edit is still one undo step
// that puts every camera's zoom back, and redo sets it again.
TEST_F(CameraLightPaneGLTest, ATypedOrthographicZoomIsOneStepThatUndoAndRedoRestore)
{
    load({camera("cam A"), camera("cam B"), cube("box")});
    select({{0}, {1}, {2}});
    inspector->geometryPane().cameraSwitch(Tag::kCameraOrtho)->click();
    // Closes the click's event, so that the zoom typed below becomes a step of its own. The first
    // undo must then leave "Set Cameras Ortho" as the next name.
    endEvent();
    // Both zooms are noted after the switch to ortho, because these are the values the undo of the
    // typed zoom must bring back.
    const float zoomA = cameraAt(0)->CameraGetDistance();
    const float zoomB = cameraAt(1)->CameraGetDistance();
    OVSlider* zoom = control(Tag::kCameraDistance);
    ASSERT_EQ(zoom->title(), "Zoom");
    ASSERT_TRUE(zoom->isEnabled());

    // Selecting the old text first makes the typed digits replace it instead of being added to it.
    // Return then commits the field.
    zoom->field()->selectAll();
    QTest::keyClicks(zoom->field(), "2.5");
    QTest::keyClick(zoom->field(), Qt::Key_Return);
    endEvent();
    EXPECT_EQ(cameraAt(0)->CameraGetDistance(), 2.5f);
    EXPECT_EQ(cameraAt(1)->CameraGetDistance(), 2.5f);
    EXPECT_EQ(undoName(), "Set Zoom");

    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(cameraAt(0)->CameraGetDistance(), zoomA);
    EXPECT_EQ(cameraAt(1)->CameraGetDistance(), zoomB);
    // With several cameras selected the field shows the value of the first one, hence zoomA.
    EXPECT_EQ(zoom->floatValue(), zoomA) << "the field shows the zoom put back";
    EXPECT_EQ(undoName(), "Set Cameras Ortho");
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(cameraAt(0)->CameraGetDistance(), 2.5f);
    EXPECT_EQ(cameraAt(1)->CameraGetDistance(), 2.5f);
}

// With the viewport's proportions locked, a width typed for the cameras also moves their heights; undo puts
// both sides back.
TEST_F(CameraLightPaneGLTest, AViewportSideTypedWithTheLockIsUndoneOnBothSides)
{
    load({camera("cam A"), camera("cam B")});
    select({{0}, {1}});
    // The sides are written to the sprites directly, not through the inspector, so EnableOutlets()
    // is called afterwards, before the width field is used.
    for (int index : {0, 1}) {
        node({index})->sprite()->SetTimeParameterTo(Tag::kCameraWidth, 640);
        node({index})->sprite()->SetTimeParameterTo(Tag::kCameraHeight, 480);
    }
    inspector->EnableOutlets();
    OVSlider* width = control(Tag::kCameraWidth);
    ASSERT_TRUE(width->isEnabled());
    width->field()->selectAll();
    QTest::keyClicks(width->field(), "320");
    QTest::keyClick(width->field(), Qt::Key_Return);
    endEvent();
    // The lock keeps the ratio of the sides: 640 to 320 is a factor of 0.5, so 480 becomes 240.
    // The second camera is checked because it is not the one whose value the field shows.
    ASSERT_EQ(value(1, Tag::kCameraWidth), 320.0f);
    ASSERT_EQ(value(1, Tag::kCameraHeight), 240.0f);

    ASSERT_TRUE(undoManager.undo());
    for (int index : {0, 1}) {
        EXPECT_EQ(value(index, Tag::kCameraWidth), 640.0f) << index;
        EXPECT_EQ(value(index, Tag::kCameraHeight), 480.0f) << index;
    }
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(value(0, Tag::kCameraHeight), 240.0f);
}
