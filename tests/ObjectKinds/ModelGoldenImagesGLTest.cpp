#include "GLTestContext.h"
#include "ImageComparison.h"
#include "Model3DSBytes.h"

#include "ObjectKinds/Model3DSImport.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/ZTGLObject.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>

namespace {

using namespace Model3DSBytes;

// A square pyramid standing on the file's ground (z up), its sides and base as two surfaces.
Dict pyramidModelKeys()
{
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
    return {{"objData",
             Value(QByteArray("v 0 1 0\nv 1 0 0\nv 0 0 1\nv -1 0 0\nv 0 0 -1\nv 0 -1 0\n"
                              "f 1 3 2\nf 1 4 3\nf 1 5 4\nf 1 2 5\nf 6 2 3\nf 6 3 4\nf 6 4 5\nf 6 5 2\n"))}};
}

struct Model
{
    const char* name;
    int kind;
    Dict (*modelKeys)();
};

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

// The camera and light of the primitives' images: a perspective view from the front, the model turned
// towards the upper left, lit by a sun from the upper right front.
void setUpCameraAndLight()
{
    glClearColor(0.1f, 0.1f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(30.0, 1.0, 10.0, 5000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 1100.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
    const float sun[4] = {0.5f, 0.7f, 1.0f, 0.0f};
    const float light[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    const float dim[4] = {0.15f, 0.15f, 0.15f, 1.0f};
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, sun);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, light);
    glLightfv(GL_LIGHT0, GL_AMBIENT, dim);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glEnable(GL_NORMALIZE);
    glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-35.0f, 0.0f, 1.0f, 0.0f);
    glScalef(150.0f, 150.0f, 150.0f);
}

class ModelGoldenImagesGLTest : public ::testing::TestWithParam<Model>
{
};

TEST_P(ModelGoldenImagesGLTest, MatchesItsReviewedImage)
{
    if (gParameterKeys.isEmpty())
        AnimatableParameterTable::MakeDefaulParameterList();
    GLTestContext gl(QSize(128, 128));
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    Dict castDict = NewObjectDefaults::CastDictOfKind(GetParam().kind);
    for (const auto& [key, value] : GetParam().modelKeys())
        castDict.set(key, value);
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, castDict);
    ASSERT_TRUE(object);
    object->SetColorToFace(RGBAColor{0.9f, 0.3f, 0.2f, 1.0f}, object->totSurfaces() - 1);
    SpriteValueTables tables = tablesOfSize(2.0f);
    object->CalculatePositionAtSpriteTime(&tables, 0);
    setUpCameraAndLight();
    object->DrawFaces();
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(ImageComparison::imageMatchesFile(
        gl.readPixels(), QString(ORVANTI_FIXTURES_DIR "/models/%1.png").arg(GetParam().name), 3));
    glDisable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelGoldenImagesGLTest,
                         ::testing::Values(Model{"pyramid-3ds", kCastKind3DSModel, &pyramidModelKeys},
                                           Model{"octahedron-obj", kCastKindOBJModel, &octahedronModelKeys}),
                         [](const ::testing::TestParamInfo<Model>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
