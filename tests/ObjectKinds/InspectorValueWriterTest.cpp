/*
 * Sends single inspector edits through InspectorValueWriter to cubes and cameras in a document
 * tree and checks what each sprite holds afterwards. A typical test loads sprites, selects the
 * first few, writes starting values straight into them, sends a tag with a value and reads the
 * sprites back. For sizes and camera viewports SetLatestSize has to come between the starting
 * values and the send, because the writer scales from that snapshot. What the writer reports to
 * the controls lands in a recording inspector installed as the global InspectorHooks.
 */
#include "Animation/InspectorValueWriter.h"
#include "Animation/InspectorHooks.h"
#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "Objects/InspectorTag.h"

#include <gtest/gtest.h>

#include <map>

namespace Tag = InspectorTag;

namespace {

// What the writer shows in the inspector's controls.
class RecordingInspector : public InspectorHooks
{
public:
    void SetCurrentValueToParameterOutletWithTag(int tag) override { refreshed.push_back(tag); }
    void SetCameraViewportField(int tag, float pixels) override { viewportFields[tag] = pixels; }
    // Empty until a test fills rows; with no rows selected the writer uses the row sent along with
    // the value.
    std::vector<int> selectedSurfaceRows() const override { return rows; }

    std::vector<int> refreshed;
    std::map<int, float> viewportFields;
    std::vector<int> rows;
};

// Real cubes and cameras in a document tree, the first one selected, the clock at frame 0.
class InspectorValueWriterTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        InspectorHooks::install(&inspector);
    }
    void TearDown() override
    {
        // The hook points at a member of this fixture, so it is cleared before the fixture is
        // destroyed; later code would otherwise reach a dead object.
        InspectorHooks::install(nullptr);
        DocumentTreeFixture::TearDown();
    }

    static Dict item(const QString& name, const QString& className, int kind, int start = 0)
    {
        return SpriteFixtures::spriteItem(name, kind, SpriteFixtures::spriteDict(className, start, 100));
    }
    // Three cubes are loaded whatever the count, so the ones past it show whether an edit leaks
    // outside the selection. A failed load ends only this helper, and the test goes on.
    void loadCubes(int count)
    {
        ASSERT_TRUE(tree->LoadSpritesDict(SpriteFixtures::rootItem({item("a", "ZTGLCube", kCastKindCube),
                                                                    item("b", "ZTGLCube", kCastKindCube),
                                                                    item("c", "ZTGLCube", kCastKindCube)})));
        selectFirst(count);
    }
    void loadCameras(int secondStart = 0)
    {
        ASSERT_TRUE(tree->LoadSpritesDict(
            SpriteFixtures::rootItem({item("cam1", "ZTGLCamera", kCastKindCamera),
                                      item("cam2", "ZTGLCamera", kCastKindCamera, secondStart)})));
        selectFirst(2);
    }
    void selectFirst(int count)
    {
        std::vector<ZTTreeNode*> nodes;
        for (int i = 0; i < count; ++i)
            nodes.push_back(node({i}));
        tree->selection().SelectNodes(nodes);
    }
    void setAll(int tag, std::initializer_list<float> values)
    {
        int i = 0;
        for (float value : values)
            sprite({i++})->SetTimeParameterTo(tag, value);
    }
    std::vector<float> valuesOf(int tag, int count) const
    {
        std::vector<float> values;
        for (int i = 0; i < count; ++i)
            values.push_back(sprite({i})->GetTimeParameter(tag));
        return values;
    }
    // Each call builds a new writer, so nothing carries over between sends except what the sprites
    // and the inspector hold. The default locks must include the camera viewport's, since the
    // proportional camera test passes none.
    void send(int tag, float value, bool shift = false, SizeLocks locks = {}, bool seconds = false,
              int row = 0)
    {
        InspectorValueWriter(locks, seconds).SetValueToSprite({tag, value, row, shift});
    }

    RecordingInspector inspector;
};

} // namespace

TEST_F(InspectorValueWriterTest,
       PositionAndRotationMoveTheSelectionByTheSelectedSpritesOffsetOrSetItWithShift)
{
    loadCubes(3);
    for (int tag : {Tag::kPosX, Tag::kRotZ}) {
        setAll(tag, {10, 0, 50});
        // The first cube goes from 10 to 15, an offset of 5 that turns 0 into 5 and 50 into 55.
        send(tag, 15);
        EXPECT_EQ(valuesOf(tag, 3), (std::vector<float>{15, 5, 55})) << tag;
        // The first cube already stands at 15, so a relative edit would move nothing here; only an
        // absolute one brings 5 and 55 to 15.
        send(tag, 15, true);
        EXPECT_EQ(valuesOf(tag, 3), (std::vector<float>{15, 15, 15})) << tag;
    }
}

TEST_F(InspectorValueWriterTest, OtherParametersStayRelativeWithShift)
{
    loadCubes(3);
    for (int tag : {Tag::kRotationCentreX, Tag::kFade}) {
        setAll(tag, {10, 0, 50});
        send(tag, 15, true);
        EXPECT_EQ(valuesOf(tag, 3), (std::vector<float>{15, 5, 55})) << tag;
    }
}

// The ratio is the first cube's new size over its snapshot, 200 / 100 = 2 for X. The second cube's
// X then goes from 50 to 100 and, if Y follows, its Y from 40 to 80, so it keeps its own
// proportions.
TEST_F(InspectorValueWriterTest, SizesScaleBySnapshotRatioAndLockedAxesFollowOnlyUnderTheEditedAxissLock)
{
    struct Case
    {
        int tag;
        float value;
        SizeLocks locks;
        std::vector<float> first;  // X, Y, Z of the selected cube
        std::vector<float> second; // X, Y, Z of the other one
    };
    const Case cases[] = {
        // X doubled: X and Y locked follow, Z (unlocked) stays.
        {Tag::kSizeX, 200, {true, true, false, true}, {200, 100, 30}, {100, 80, 40}},
        // X unlocked: only X changes, whatever Y's lock says.
        {Tag::kSizeX, 200, {false, true, true, true}, {200, 50, 30}, {100, 40, 40}},
        // Y sent with X and Y locked: X follows.
        {Tag::kSizeY, 100, {true, true, false, true}, {200, 100, 30}, {100, 80, 40}},
    };
    for (const Case& c : cases) {
        loadCubes(2);
        setAll(Tag::kSizeX, {100, 50});
        setAll(Tag::kSizeY, {50, 40});
        setAll(Tag::kSizeZ, {30, 40});
        for (int i = 0; i < 2; ++i)
            sprite({i})->SetLatestSize();
        send(c.tag, c.value, false, c.locks);
        EXPECT_EQ((std::vector<float>{sprite({0})->GetTimeParameter(6), sprite({0})->GetTimeParameter(7),
                                      sprite({0})->GetTimeParameter(8)}),
                  c.first)
            << c.tag;
        EXPECT_EQ((std::vector<float>{sprite({1})->GetTimeParameter(6), sprite({1})->GetTimeParameter(7),
                                      sprite({1})->GetTimeParameter(8)}),
                  c.second)
            << c.tag;
    }
}

TEST_F(InspectorValueWriterTest, ShiftSetsTheEditedSizeAndTheFollowersStillScale)
{
    loadCubes(2);
    setAll(Tag::kSizeX, {100, 50});
    setAll(Tag::kSizeY, {50, 40});
    for (int i = 0; i < 2; ++i)
        sprite({i})->SetLatestSize();
    // The first cube doubles, so Y doubles on both: 50 to 100 and 40 to 80. The second cube's own
    // X grows fourfold, from 50 to 200, and must not set the ratio, or its Y would become 160.
    send(Tag::kSizeX, 200, true, {true, true, false, true});
    EXPECT_EQ(valuesOf(Tag::kSizeX, 2), (std::vector<float>{200, 200}));
    EXPECT_EQ(valuesOf(Tag::kSizeY, 2), (std::vector<float>{100, 80}));
    // Only the control of the axis that followed is refreshed, not the edited one.
    EXPECT_EQ(inspector.refreshed, (std::vector<int>{Tag::kSizeY}));
}

TEST_F(InspectorValueWriterTest, AZeroSizeTakesTheValueWithoutBlowingUpTheOtherAxes)
{
    loadCubes(1);
    setAll(Tag::kSizeX, {0});
    setAll(Tag::kSizeY, {50});
    sprite({0})->SetLatestSize();
    // 20 / 0 has no finite ratio, so the value is written as it is and Y must not be multiplied.
    send(Tag::kSizeX, 20);
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kSizeX), 20);
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kSizeY), 50);
}

TEST_F(InspectorValueWriterTest, LockedCameraViewportKeepsItsProportionTruncated)
{
    struct Case
    {
        float width;
        float expectedHeight;
    };
    // 480 / 640 is 0.75: a width of 320 gives 240, and 333 gives 249.75, which is cut to 249
    // rather than rounded to 250.
    for (const Case& c : {Case{320, 240}, Case{333, 249}}) {
        loadCameras();
        setAll(Tag::kCameraWidth, {640, 640});
        setAll(Tag::kCameraHeight, {480, 480});
        for (int i = 0; i < 2; ++i)
            sprite({i})->SetLatestSize();
        send(Tag::kCameraWidth, c.width);
        EXPECT_EQ(valuesOf(Tag::kCameraWidth, 2), (std::vector<float>{c.width, c.width}));
        EXPECT_EQ(valuesOf(Tag::kCameraHeight, 2), (std::vector<float>{c.expectedHeight, c.expectedHeight}));
        EXPECT_EQ(inspector.viewportFields[Tag::kCameraHeight], c.expectedHeight);
    }
}

TEST_F(InspectorValueWriterTest, AnEmptyViewportAtTheStartOfTheEditLeavesTheOtherAxisAlone)
{
    loadCameras();
    setAll(Tag::kCameraWidth, {0, 0});
    setAll(Tag::kCameraHeight, {480, 480});
    for (int i = 0; i < 2; ++i)
        sprite({i})->SetLatestSize();
    // The snapshot width is 0, so there is no proportion to keep even though the lock is on.
    send(Tag::kCameraWidth, 320);
    EXPECT_EQ(valuesOf(Tag::kCameraWidth, 2), (std::vector<float>{320, 320}));
    EXPECT_EQ(valuesOf(Tag::kCameraHeight, 2), (std::vector<float>{480, 480}));
}

TEST_F(InspectorValueWriterTest, CameraDistanceSkipsACameraOutsideTheCurrentFrame)
{
    loadCameras(50);
    // Read from the cast object, because the second camera starts at frame 50 and the clock is
    // still at 0. The clock moves to 60 below so that its sprite can be asked.
    const float before = sprite({1})->gCastOfSprite()->GetTimeParameter(Tag::kCameraDistance);
    send(Tag::kCameraDistance, 300);
    EXPECT_NEAR(sprite({0})->GetTimeParameter(Tag::kCameraDistance), 300, 0.01);
    gPlayBackTime = 60;
    EXPECT_NEAR(sprite({1})->GetTimeParameter(Tag::kCameraDistance), before, 0.01);
}

TEST_F(InspectorValueWriterTest, TimingInSecondsBecomesWholeFrames)
{
    struct Case
    {
        float sent;
        bool seconds;
        float start;
    };
    // Seconds are taken times 60 and then cut: 2.5 gives 150, and 2.51 gives 150.6, so 150 again.
    // A value already in frames is only cut, 37.9 to 37.
    for (const Case& c : {Case{2.5f, true, 150}, Case{2.51f, true, 150}, Case{37.9f, false, 37}}) {
        loadCubes(1);
        send(Tag::kStart, c.sent, false, {}, c.seconds);
        EXPECT_EQ(sprite({0})->start(), c.start) << c.sent;
    }
}

TEST_F(InspectorValueWriterTest, SlicesAreTruncatedAndGoToEverySelectedSprite)
{
    loadCubes(2);
    send(Tag::kSlices, 12.9f);
    EXPECT_EQ(sprite({0})->gCastOfSprite()->GetSlices(), 12);
    EXPECT_EQ(sprite({1})->gCastOfSprite()->GetSlices(), 12);
    EXPECT_NE(sprite({2})->gCastOfSprite()->GetSlices(), 12);
}

TEST_F(InspectorValueWriterTest, ReflectionGoesToTheSendersFaceOrTheSelectedRowsOrEveryFaceWithShift)
{
    auto reflections = [this](int s) {
        std::vector<float> values;
        ZTGLObject* cube = sprite({s})->gCastOfSprite();
        for (int face = 0; face < cube->totSurfaces(); ++face)
            values.push_back(cube->GetSurfaceParameterOfFace(Tag::kReflection, face));
        return values;
    };
    loadCubes(2);
    const std::vector<float> untouched = reflections(0);
    send(Tag::kReflection, 0.5f, false, {}, false, 2);
    std::vector<float> expected = untouched;
    // Needs a cube with at least three faces. Both cubes are compared with a list taken from the
    // first, so they must also load with equal reflections.
    expected[2] = 0.5f;
    EXPECT_EQ(reflections(0), expected);
    EXPECT_EQ(reflections(1), expected);

    // Selected rows replace the sender's row: faces 0 and 1 get 0.25, while face 2, sent as the
    // row, keeps 0.5 from the step before.
    inspector.rows = {0, 1};
    send(Tag::kReflection, 0.25f, false, {}, false, 2);
    expected[0] = expected[1] = 0.25f;
    EXPECT_EQ(reflections(0), expected);

    // The rows are still selected here, and Shift overrides them too.
    send(Tag::kReflection, 0.75f, true);
    EXPECT_EQ(reflections(1), std::vector<float>(untouched.size(), 0.75f));
}

TEST_F(InspectorValueWriterTest, NothingSelectedChangesNothing)
{
    loadCubes(0);
    sprite({0})->SetTimeParameterTo(Tag::kPosX, 4);
    send(Tag::kPosX, 15);
    EXPECT_EQ(sprite({0})->GetTimeParameter(Tag::kPosX), 4);
}
