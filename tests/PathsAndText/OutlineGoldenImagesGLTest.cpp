#include "GoldenImageScene.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/ObjectSprite.h"
#include "Objects/SceneObjectRegistry.h"
#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/SVGRevolveProfiles.h"
#include "PathsAndText/ZTGLPath.h"
#include "PathsAndText/ZTGLPathRevolve.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The sprite of the drawn object: 100 frames, the values it is placed with on its first frame.
class PlacedSprite : public ObjectSprite
{
public:
    QString spriteName() const override { return "Outline"; }
    int spriteKind() const override { return kind; }
    bool GetLocked() const override { return false; }
    ZTGLObject* castObject() const override { return nullptr; }
    void AddOwner(ObjectSprite*) override {}
    void RemoveOwner(ObjectSprite*) override {}
    std::vector<ObjectSprite*> childSprites() const override { return {}; }
    std::vector<ObjectSprite*> descendantSprites() const override { return {}; }
    float duration() const override { return 100.0f; }
    const SpriteValueTables& mParametersCode() const override { return tables; }
    void SetTimeParameterTo(int, float) override {}

    // Set from the case before the object is created, since the registry is handed this sprite
    // together with the dictionary.
    int kind = 0;
    // One row of values per parameter, looked up by the parameter's number. The test fills the
    // rows after construction and also passes them to the positioning call.
    SpriteValueTables tables;
};

Dict point(float x, float y, float z)
{
    return Dict{{"x", x}, {"y", y}, {"z", z}};
}

// A node whose handles lie `handle` before and after it along x.
Dict node(float x, float y, float z, float handle)
{
    // Handles are stored as absolute positions, not as offsets from the node. Here c1 lies
    // `handle` further along x, while c2 starts on the node itself, and pathDict moves it for the
    // nodes that begin a segment.
    return Dict{
        {"po", point(x, y, z)}, {"c1", point(x + handle, y, z)}, {"c2", point(x, y, z)}, {"le", 0.0f}};
}

// An S-shaped path through the unit box, with the given profile.
Dict pathDict(int profile)
{
    ValueArray nodes{node(-0.8f, -0.6f, 0.0f, 0.6f), node(0.0f, 0.0f, 0.3f, 0.4f),
                     node(0.8f, 0.6f, 0.0f, 0.4f)};
    // Each segment ends on the next node's point, so its second handle leans back along x.
    nodes[0].dict()["c2"] = point(-0.4f, 0.0f, 0.3f);
    // The next node is at x 0.8 and its handle is 0.4 long, which puts this one at 0.4. The last
    // node begins no segment, so its c2 stays where it is. Both changes have to come before the
    // nodes are moved into the dictionary below.
    nodes[1].dict()["c2"] = point(0.4f, 0.6f, 0.0f);
    return Dict{{"className", "ZTGLPath"},
                {"mPathsArray", ValueArray{Value(std::move(nodes))}},
                {"mPathProfileKind", profile},
                {"mSlices", 32}};
}

// A ring of four curves with a square hole, filled red and stroked blue.
Dict extrusionDict()
{
    BezierPath ring;
    // With this factor the middle of each curve falls on the unit circle: its x at the halfway
    // point is (1 + 3 + 3 * 0.5523) / 8, about 0.7071, and its y is the same.
    const double k = 0.5523;
    ring.appendMoveTo({1, 0});
    ring.appendCurveTo({1, k}, {k, 1}, {0, 1});
    ring.appendCurveTo({-k, 1}, {-1, k}, {-1, 0});
    ring.appendCurveTo({-1, -k}, {-k, -1}, {0, -1});
    ring.appendCurveTo({k, -1}, {1, -k}, {1, 0});
    ring.closePath();
    // The square runs in the opposite direction to the ring around it, so the windings add up to
    // zero inside it and it is a hole under the non-zero rule as well as the even-odd one.
    ring.appendMoveTo({-0.4, -0.4});
    ring.appendLineTo({-0.4, 0.4});
    ring.appendLineTo({0.4, 0.4});
    ring.appendLineTo({0.4, -0.4});
    ring.closePath();
    return Dict{
        {"className", "ZTGLPathExtrude"},
        {"gPaths", ExtrudeArchive::writeOutlines({{ring, RGBAColor{1, 0, 0, 1}, RGBAColor{0, 0, 1, 1}}})}};
}

// A vase profile swept through three quarters of a turn, so that its inside shows.
Dict revolveDict()
{
    BezierPath vase;
    vase.appendMoveTo({0, 0});
    vase.appendCurveTo({120, 0}, {20, 150}, {60, 250});
    const std::vector<SVGRevolveProfiles::Profile> profiles =
        SVGRevolveProfiles::fromOutlines({{vase, std::nullopt, RGBAColor{0.9f, 0.8f, 0.2f, 1}}});
    // at() throws when the outline gave no profile, so the case fails there and does not read past
    // the end of an empty list.
    return Dict{{"className", "ZTGLPathRevolve"}, {"gPath", SVGRevolveProfiles::profileDict(profiles.at(0))}};
}

// The dictionary is held as a function, so it is built when the test body asks for it. Each pair
// in the values is a parameter number and the value it keeps on all frames; parameters that are
// not listed stay at 0.
struct Outline
{
    const char* name;
    int kind;
    std::function<Dict()> castDict;
    std::vector<std::pair<int, float>> values;
};

class OutlineGoldenImagesGLTest : public ::testing::TestWithParam<Outline>
{
};

TEST_P(OutlineGoldenImagesGLTest, MatchesItsReviewedImage)
{
    // The key table is shared by the whole process, so whichever case runs first fills it and the
    // later ones find it ready.
    if (gParameterKeys.isEmpty())
        AnimatableParameterTable::MakeDefaulParameterList();
    GoldenImageScene scene;
    ASSERT_TRUE(scene.isValid()) << scene.errorString().toStdString();
    // Declared before the object, which is created with a pointer to it, so that the object is
    // destroyed first and the sprite outlives it.
    PlacedSprite sprite;
    sprite.kind = GetParam().kind;
    // 101 entries cover frames 0 to 100 of the sprite's duration of 100. Setting the rows to zero
    // first gives all of them a full length, also those the case does not mention.
    for (auto& table : sprite.tables)
        table = std::vector<float>(101, 0.0f);
    for (const auto& [axis, value] : GetParam().values)
        sprite.tables[size_t(axis)] = std::vector<float>(101, value);
    std::unique_ptr<ZTGLObject> object =
        SceneObjectRegistry::CreateCastFromDict(&sprite, GetParam().castDict());
    ASSERT_TRUE(object);
    object->SetCanDraw(true);
    // The position is worked out from the tables before the draw; the lambda below then runs
    // inside the scene's comparison, so the faces land in the picture being compared.
    object->CalculatePositionAtSpriteTime(&sprite.tables, 0);
    EXPECT_TRUE(scene.drawingMatchesFile(
        [&] { object->DrawFaces(); }, QString(ORVANTI_FIXTURES_DIR "/outlines/%1.png").arg(GetParam().name)));
}

const std::vector<std::pair<int, float>> kUnitSizes{{6, 100}, {7, 100}, {8, 100},  {12, 50},
                                                    {13, 50}, {14, 50}, {15, 100}, {16, 255}};

// Works on a copy, so the shared list stays as it is for the other cases. The additions go to the
// end, and since the test assigns the pairs in order, an added value wins over an earlier one for
// the same parameter.
std::vector<std::pair<int, float>> with(std::vector<std::pair<int, float>> values,
                                        std::initializer_list<std::pair<int, float>> more)
{
    values.insert(values.end(), more);
    return values;
}

// The strip and the tube share their nodes and values and differ in the profile number alone, so a
// difference between those two pictures comes from the profile. The names also become part of the
// test names, where letters, digits and underscores are allowed and duplicates are not.
INSTANTIATE_TEST_SUITE_P(
    Outlines, OutlineGoldenImagesGLTest,
    ::testing::Values(Outline{"path_strip", kCastKindPath, [] { return pathDict(1); },
                              with(kUnitSizes, {{71, 100}, {72, 0.3f}})},
                      Outline{"path_tube", kCastKindPath, [] { return pathDict(2); },
                              with(kUnitSizes, {{71, 100}, {72, 0.3f}})},
                      Outline{"extrusion", kCastKindPathExtrusion, extrusionDict, kUnitSizes},
                      Outline{"revolution", kCastKindPathRevolution, revolveDict,
                              with(kUnitSizes, {{ZTGLPathRevolve::kRevolveAngle, 270}})}),
    [](const ::testing::TestParamInfo<Outline>& info) { return std::string(info.param.name); });

} // namespace
