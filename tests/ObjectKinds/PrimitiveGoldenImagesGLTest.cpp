/*
 * Draws each primitive with its default values and compares the picture with a stored PNG. The
 * cast dictionary of a kind creates the object, its time dictionary fills one-entry value tables,
 * and the object is positioned from those before its faces are drawn.
 */
#include "GoldenImageScene.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/ZTGLObject.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The name selects the PNG and also becomes the suffix of the test name.
struct Primitive
{
    int kind;
    const char* name;
};

// The kind's default values on the sprite's first frame.
SpriteValueTables firstFrameTables(int kind)
{
    // Every parameter starts as a single 0, so those without a default for this kind still have an
    // entry at index 0.
    SpriteValueTables tables;
    for (auto& table : tables)
        table = {0.0f};
    const Dict timeDict = NewObjectDefaults::TimeDictOfKind(kind);
    for (int axis = 0; axis < AnimatableParameterTable::kParameterCount; ++axis) {
        const QString key = AnimatableParameterTable::TimeKeyFromIndex(axis);
        if (timeDict.contains(key))
            tables[static_cast<size_t>(axis)] = {timeDict.getFloat(key)};
    }
    return tables;
}

class PrimitiveGoldenImagesGLTest : public ::testing::TestWithParam<Primitive>
{
};

TEST_P(PrimitiveGoldenImagesGLTest, MatchesItsReviewedImage)
{
    // The list is global, so it is filled only if empty, and before firstFrameTables asks for keys
    // by index.
    if (gParameterKeys.isEmpty())
        AnimatableParameterTable::MakeDefaulParameterList();
    GoldenImageScene scene;
    ASSERT_TRUE(scene.isValid()) << scene.errorString().toStdString();
    const int kind = GetParam().kind;
    std::unique_ptr<ZTGLObject> object =
        SceneObjectRegistry::CreateCastFromDict(nullptr, NewObjectDefaults::CastDictOfKind(kind));
    ASSERT_TRUE(object);
    SpriteValueTables tables = firstFrameTables(kind);
    object->SetCanDraw(true);
    // Tables are passed by address and stay alive until after the drawing.
    object->CalculatePositionAtSpriteTime(&tables, 0);
    EXPECT_TRUE(
        scene.drawingMatchesFile([&] { object->DrawFaces(); },
                                 QString(ORVANTI_FIXTURES_DIR "/primitives/%1.png").arg(GetParam().name)));
}

// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveGoldenImagesGLTest,
    ::testing::Values(Primitive{kCastKindSphere, "sphere"}, Primitive{kCastKindCube, "cube"},
                      Primitive{kCastKindCylinder, "cylinder"}, Primitive{kCastKindTube, "tube"},
                      Primitive{kCastKindPie, "pie"}, Primitive{kCastKindCone, "cone"},
                      Primitive{kCastKindTorus, "torus"}, Primitive{kCastKindStar, "star"},
                      Primitive{kCastKindCircle, "circle"}, Primitive{kCastKindRectangle, "rectangle"}),
    [](const ::testing::TestParamInfo<Primitive>& info) { return std::string(info.param.name); });

} // namespace
