/*
 * Tests a path object that is read from dictionaries of nodes, measured into tables with an entry
 * for each sprite frame, and asked for positions along its length. The sprite supplies both the
 * duration and the per-frame values, so it is set up before the path is made and outlives it.
 * Other tests edit a selected node and undo that, replace the paths with imported outlines, and
 * check the static helpers that turn mouse movement into world movement.
 */
#include "PathsAndText/ZTGLPath.h"
#include "Objects/InspectorTag.h"
#include "Objects/ObjectSprite.h"
#include "Objects/SceneObjectRegistry.h"

#include <gtest/gtest.h>

namespace {
// The sprite a path asks for its length and its per-frame values.
class LengthSprite : public ObjectSprite
{
public:
    explicit LengthSprite(float frames) : mFrames(frames) {}
    QString spriteName() const override { return "Path"; }
    int spriteKind() const override { return kCastKindPath; }
    bool GetLocked() const override { return false; }
    ZTGLObject* castObject() const override { return nullptr; }
    void AddOwner(ObjectSprite*) override {}
    void RemoveOwner(ObjectSprite*) override {}
    std::vector<ObjectSprite*> childSprites() const override { return {}; }
    std::vector<ObjectSprite*> descendantSprites() const override { return {}; }
    float duration() const override { return mFrames; }
    // Returned by reference, so a test can fill tables directly and the path sees the values.
    const SpriteValueTables& mParametersCode() const override { return tables; }

    SpriteValueTables tables;

private:
    float mFrames;
};

Dict pathPoint(float x, float y, float z)
{
    return Dict{{"x", x}, {"y", y}, {"z", z}};
}

// Both control points lie on the node itself, which makes every segment a straight line whose
// length can be worked out by hand. The stored length is 0, so a length found later was computed
// and not read.
Dict pathNodeDict(float x, float y)
{
    return Dict{{"po", pathPoint(x, y, 0)}, {"c1", pathPoint(x, y, 0)}, {"c2", pathPoint(x, y, 0)}, {"le", 0.0f}};
}

Dict castDict(ValueArray paths)
{
    return Dict{{"className", "ZTGLPath"}, {"mPathsArray", std::move(paths)}, {"mPathProfileKind", 1}};
}

std::unique_ptr<ZTGLPath> makePath(ObjectSprite* sprite, const Dict& dict)
{
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(sprite, dict);
    return std::unique_ptr<ZTGLPath>(dynamic_cast<ZTGLPath*>(object.release()));
}
} // namespace

TEST(ZTGLPathTest, ReadsWritesAndRebuildsItsPaths)
{
    LengthSprite sprite(100.0f);
    // Three nodes in one path and none in the other; the empty path is no surface, but it is kept
    // when written.
    const std::unique_ptr<ZTGLPath> path = makePath(
        &sprite, castDict({ValueArray{pathNodeDict(0, 0), pathNodeDict(30, 0), pathNodeDict(30, 40)}, ValueArray{}}));
    ASSERT_TRUE(path);
    EXPECT_EQ(path->totSurfaces(), 1);
    // Frames 0 to 100 inclusive make 101 time codes, and the profile has two vertices for each, so
    // 202.
    EXPECT_EQ(path->tables().timeCodeCount(), 101);
    EXPECT_DOUBLE_EQ(path->tables().polylineLength(), 70.0);
    EXPECT_EQ(path->profileMesh().vertexCount(), 202);
    const Dict written = path->GetCastDict();
    EXPECT_EQ(written.getString("className"), "ZTGLPath");
    EXPECT_EQ(written.getInt("mPathProfileKind"), 1);
    EXPECT_FALSE(written.getBool("mPathClosed"));
    const ValueArray& paths = written.getArray("mPathsArray");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[1].array().empty());
    // The length is counted from the start of the path: 30 to the second node and 40 more to the
    // third.
    EXPECT_FLOAT_EQ(paths[0].array()[2].dict().getFloat("le"), 70.0f);

    const std::unique_ptr<ZTGLPath> reread = makePath(&sprite, written);
    EXPECT_EQ(reread->GetCastDict().getArray("mPathsArray"), paths);
}

TEST(ZTGLPathTest, OlderSinglePathAndNoPaths)
{
    LengthSprite sprite(10.0f);
    // The older form holds the nodes of one path directly, without the outer array of paths. It is
    // read as one path, and the old key is not written again.
    const std::unique_ptr<ZTGLPath> older =
        makePath(&sprite, Dict{{"className", "ZTGLPath"},
                               {"gPathArray", ValueArray{pathNodeDict(0, 0), pathNodeDict(10, 0)}}});
    EXPECT_EQ(older->paths().size(), 1u);
    EXPECT_FALSE(older->GetCastDict().contains("gPathArray"));
    const std::unique_ptr<ZTGLPath> empty = makePath(&sprite, Dict{{"className", "ZTGLPath"}});
    EXPECT_TRUE(empty->paths().empty());
    EXPECT_TRUE(empty->emptyPolyline());
    EXPECT_FALSE(empty->ImportPaths({}));
}

TEST(ZTGLPathTest, UndoDictionariesOfItsOwnClassOnly)
{
    LengthSprite sprite(10.0f);
    const std::unique_ptr<ZTGLPath> path =
        makePath(&sprite, castDict(ValueArray{Value(ValueArray{pathNodeDict(0, 0), pathNodeDict(10, 0)})}));
    path->SelectNode(1, 0, 0);
    // The selected node comes along without being asked for, since undo has to restore it too; the
    // profile kind was not asked for and stays out.
    const Dict before = path->GetUndoCastDictWithKeys({"mPathsArray", "mPathClosed"});
    EXPECT_EQ(before.getInt("mSelectedNodeIndex"), 1);
    EXPECT_FALSE(before.contains("mPathProfileKind"));
    // The tag acts on the selected node, here node 1, and sets its x.
    path->SetTimeParameterTo(8000, 25.0f);
    EXPECT_EQ(path->paths()[0].nodes[1].point[0], 25.0f);
    EXPECT_EQ(path->GetTimeParameter(8000), 25.0f);

    // Only the class name differs from a dictionary that is accepted below, so the name alone
    // causes the refusal and the edited 25 stays.
    Dict foreign = before;
    foreign.set("className", "ZTGLCube");
    path->SetUndoCastDictWithDict(foreign);
    EXPECT_EQ(path->paths()[0].nodes[1].point[0], 25.0f);
    path->SetUndoCastDictWithDict(before);
    EXPECT_EQ(path->paths()[0].nodes[1].point[0], 10.0f);
    EXPECT_EQ(path->nodes().selectedNodeIndex(), 1);
}

TEST(ZTGLPathTest, ImportedOutlinesReplaceThePaths)
{
    LengthSprite sprite(10.0f);
    const std::unique_ptr<ZTGLPath> path =
        makePath(&sprite, castDict(ValueArray{Value(ValueArray{pathNodeDict(0, 0), pathNodeDict(10, 0)})}));
    // Three corners and a close. The way back to the start becomes a fourth node, and the length
    // is 10 + 10 + the diagonal of about 14.14.
    BezierPath square;
    square.appendMoveTo({0, 0});
    square.appendLineTo({10, 0});
    square.appendLineTo({10, 10});
    square.closePath();
    ASSERT_TRUE(path->ImportPaths({SVGPathDict{square, std::nullopt, std::nullopt}}));
    EXPECT_EQ(path->paths()[0].nodes.size(), 4u);
    // The nodes are replaced, so an index into the old ones would no longer mean anything.
    EXPECT_EQ(path->nodes().selectedNodeIndex(), -1);
    EXPECT_NEAR(path->tables().polylineLength(), 20.0 + std::sqrt(200.0), 1e-3);
}

// Every subpath the SVG reader accepts becomes a path: an import must not keep only the first ones and
// report success.
TEST(ZTGLPathTest, AnImportKeepsEverySubpathOfTheFile)
{
    LengthSprite sprite(10.0f);
    const std::unique_ptr<ZTGLPath> path = makePath(&sprite, castDict({}));
    BezierPath strokes;
    constexpr int kSubpaths = 12000;
    for (int i = 0; i < kSubpaths; ++i) {
        strokes.appendMoveTo({double(i), 0});
        strokes.appendLineTo({double(i), 1});
    }
    ASSERT_TRUE(path->ImportPaths({SVGPathDict{strokes, std::nullopt, std::nullopt}}));
    ASSERT_EQ(path->paths().size(), size_t(kSubpaths));
    // The drawing spans x from 0 to 11999, and its last subpath lands at half that width, 5999.5,
    // not at the 11999 it was drawn at.
    EXPECT_EQ(path->paths().back().nodes[0].point[0], float(kSubpaths - 1) / 2.0f);
}

// A sprite longer than the tables reach: the path places its link point, and answers its followers, at its
// late frames as at its early ones.
TEST(ZTGLPathTest, ALongSpritePlacesAndAnswersAtEveryFrame)
{
    constexpr int kFrames = 40000;
    LengthSprite sprite{float(kFrames)};
    // One entry more than there are frames, because the last frame, 40000, is itself asked for
    // below. The values are percentages of the path: frame 38000 gives 95, which is 380 of the 400
    // units.
    std::vector<float> travel(kFrames + 1);
    for (int f = 0; f <= kFrames; ++f)
        travel[f] = 100.0f * float(f) / float(kFrames);
    sprite.tables[ZTGLPath::kTravel] = SpriteValueTable(travel);
    // A size of 100 leaves the nodes' coordinates unscaled, so the expected x is simply a share of
    // 400.
    for (int axis = InspectorTag::kSizeX; axis <= InspectorTag::kSizeZ; ++axis)
        sprite.tables[axis] = {100.0f};
    const std::unique_ptr<ZTGLPath> path =
        makePath(&sprite, castDict(ValueArray{Value(ValueArray{pathNodeDict(0, 0), pathNodeDict(400, 0)})}));
    ASSERT_TRUE(path);
    path->SetCanDraw(true);
    for (int frame : {100, 35999, 38000, 39999, kFrames}) {
        const float expected = 400.0f * float(frame) / float(kFrames);
        path->CalculatePositionAtSpriteTime(&sprite.tables, frame);
        EXPECT_NEAR(path->linkPoint()[0], expected, 0.05f) << frame;
        float point[3];
        ASSERT_TRUE(path->GetLinkedPointAtGlobalTimeOffsetLoopMode(point, frame, 0, 0)) << frame;
        // Checked a second time because answering a follower must leave the link point where this
        // frame put it.
        EXPECT_NEAR(path->linkPoint()[0], expected, 0.05f) << frame;
    }
}

TEST(ZTGLPathTest, ParametersAndFlags)
{
    CastParameterFlags flags;
    ZTGLPath::GetCastParameterFlags(flags);
    EXPECT_EQ(flags[15], 1);
    EXPECT_EQ(flags[16], 0);
    EXPECT_EQ(flags[69], 1);
    EXPECT_EQ(flags[75], 1);
    ZTGLPath path;
    // Position 75 is flagged as a parameter above but accepts no values, so the flag alone does
    // not decide that.
    EXPECT_TRUE(path.AcceptsValuesOnPos(74));
    EXPECT_FALSE(path.AcceptsValuesOnPos(75));
    EXPECT_TRUE(path.CanMapFace(0));
    EXPECT_FALSE(path.CanMapFace(1));
}

TEST(ZTGLPathTest, MouseIncrementsByViewCamera)
{
    struct Case
    {
        int camera;
        bool option;
        PathVector world;
    };
    // The movement is always 2 across and 3 up, so each result shows which axis took which part
    // and with what sign. The option flag makes no difference for camera 0, but for camera 8 it
    // turns the upward 3 into -3 along z and drops the sideways part.
    const Case cases[] = {{0, false, {2, 3, 0}},   {0, true, {2, 3, 0}},   {1, false, {-2, 3, 0}},
                          {2, false, {0, 3, 2}},   {3, false, {0, 3, -2}}, {4, false, {2, 0, -3}},
                          {5, false, {-2, 0, -3}}, {8, false, {2, 3, 0}},  {8, true, {0, 0, -3}}};
    for (const Case& c : cases)
        EXPECT_EQ(ZTGLPath::SwitchIncrement(2, 3, c.camera, c.option), c.world)
            << c.camera << " " << c.option;
    EXPECT_EQ(ZTGLPath::constrainedToDominantAxis({30, 5, 2}, {0, 0, 0}), (PathVector{30, 0, 0}));
    // Size decides, not sign: -9 outweighs 2 and keeps its minus.
    EXPECT_EQ(ZTGLPath::constrainedToDominantAxis({1, -9, 2}, {0, 0, 0}), (PathVector{0, -9, 0}));
}
