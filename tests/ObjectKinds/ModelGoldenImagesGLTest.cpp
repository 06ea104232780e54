/*
 * Draws a 3DS pyramid and an OBJ octahedron and compares each picture with a PNG stored among the
 * fixtures. The model's own keys are laid over the defaults of its kind, the registry makes the
 * object from them, and the object's position is calculated from value tables before it is drawn.
 * Both kinds share one test body and differ only in the Model parameter.
 */
#include "GoldenImageScene.h"
#include "Model3DSBytes.h"

#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/ZTGLObject.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Model3DSBytes;

// A square pyramid standing on the file's ground (z up), its sides and base as two surfaces.
Dict pyramidModelKeys()
{
    // The sides wind outward and the base the other way round as seen from above, so that it faces
    // down.
    const Bytes bytes =
        file({meshObject("Sides", {vertexList({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {0, 0, 1.5f}}),
                                   faceList({{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}})}),
              meshObject("Base", {vertexList({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}),
                                  faceList({{0, 2, 1}, {0, 3, 2}})})});
    return Model3DSImport::modelKeysOf(*Model3DSImport::fromBytes(bytes, nullptr));
}

// An octahedron, one face as a quad split by the fan and the others triangles.
Dict octahedronModelKeys()
{
    // Passed on as raw text, without the import step of the 3DS model. OBJ counts vertices from 1:
    // four triangles meet at vertex 1 on top and four at vertex 6 below.
    return {{"objData",
             Value(QByteArray("v 0 1 0\nv 1 0 0\nv 0 0 1\nv -1 0 0\nv 0 0 -1\nv 0 -1 0\n"
                              "f 1 3 2\nf 1 4 3\nf 1 5 4\nf 1 2 5\nf 6 2 3\nf 6 3 4\nf 6 4 5\nf 6 5 2\n"))}};
}

// The keys come from a function, so the geometry is built when the test runs and not when it is
// registered.
struct Model
{
    const char* name;
    int kind;
    Dict (*modelKeys)();
};

// One value per table is enough, as the test asks only for sprite time 0.
SpriteValueTables tablesOfSize(float size)
{
    SpriteValueTables tables;
    for (auto& table : tables)
        table = {0.0f};
    for (int axis : {ZTGLObject::kSizeX, ZTGLObject::kSizeY, ZTGLObject::kSizeZ})
        tables[size_t(axis)] = {size};
    for (int axis : {12, 13, 14})
        tables[size_t(axis)] = {50.0f};
    tables[ZTGLObject::kFade] = {100.0f};
    tables[ZTGLObject::kVolume] = {255.0f};
    return tables;
}

class ModelGoldenImagesGLTest : public ::testing::TestWithParam<Model>
{
};

TEST_P(ModelGoldenImagesGLTest, MatchesItsReviewedImage)
{
    if (gParameterKeys.isEmpty())
        AnimatableParameterTable::MakeDefaulParameterList();
    GoldenImageScene scene;
    ASSERT_TRUE(scene.isValid()) << scene.errorString().toStdString();
    Dict castDict = NewObjectDefaults::CastDictOfKind(GetParam().kind);
    for (const auto& [key, value] : GetParam().modelKeys())
        castDict.set(key, value);
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, castDict);
    ASSERT_TRUE(object);
    object->SetColorToFace(RGBAColor{0.9f, 0.3f, 0.2f, 1.0f}, object->totSurfaces() - 1);
    SpriteValueTables tables = tablesOfSize(2.0f);
    object->CalculatePositionAtSpriteTime(&tables, 0);
    EXPECT_TRUE(scene.drawingMatchesFile(
        [&] { object->DrawFaces(); }, QString(ORVANTI_FIXTURES_DIR "/models/%1.png").arg(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Models, ModelGoldenImagesGLTest,
                         ::testing::Values(Model{"pyramid-3ds", kCastKind3DSModel, &pyramidModelKeys},
                                           Model{"octahedron-obj", kCastKindOBJModel, &octahedronModelKeys}),
                         [](const ::testing::TestParamInfo<Model>& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores here:
                             // pyramid-3ds becomes pyramid_3ds, while the PNG keeps the hyphen.
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
