#include "GLTestContext.h"
#include "KindDefaultValueTables.h"
#include "ObjectKinds/CubeMeshBuilder.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/SpriteValueTables.h"
#include "Objects/TextureUnitState.h"
#include "Objects/ZTGLObject.h"
#include "Objects/ZTGLTexImage.h"
#include "Platform/System/BackgroundWork.h"
#include "SceneObjectFakes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// The three faces of the cube the turned view shows.
constexpr int kShownCubeFaces[] = {CubeMeshBuilder::Front, CubeMeshBuilder::Right, CubeMeshBuilder::Top};

// The surface of one shown face.
struct ShownFaceSurface
{
    float specular = 0.0f;
    float shininess = 0.0f;
    float emission = 0.0f;
    bool textured = false;
};

// A lit cube turned to show three faces, drawn as the stage draws it, in either of two contexts.
class FaceMaterialStateGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(first.isValid()) << first.errorString().toStdString();
        ASSERT_TRUE(second.isValid()) << second.errorString().toStdString();
        first.makeCurrent();
        if (gParameterKeys.isEmpty())
            AnimatableParameterTable::MakeDefaulParameterList();
        MediaCache::install(&cache);
        tables = kindDefaultValueTables(kCastKindCube);
        QImage image(16, 16, QImage::Format_RGBA8888);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixelColor(x, y, QColor(x * 16, 255 - y * 16, (x + y) % 2 ? 200 : 40));
        imagePath = folder.filePath("stripes.png");
        image.save(imagePath, "PNG");
    }
    void TearDown() override { MediaCache::install(nullptr); }

    std::unique_ptr<ZTGLObject> cubeWith(const ShownFaceSurface (&surfaces)[3])
    {
        std::unique_ptr<ZTGLObject> cube = SceneObjectRegistry::CreateCastFromDict(
            nullptr, NewObjectDefaults::CastDictOfKind(kCastKindCube));
        cube->SetCanDraw(true);
        for (int i = 0; i < 3; ++i) {
            const int face = kShownCubeFaces[i];
            // A grey that leaves room for the highlight and the glow.
            cube->SetColorToFace(RGBAColor{0.4f, 0.4f, 0.4f, 1.0f}, face);
            cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagSpecular, face, surfaces[i].specular);
            cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagShininess, face, surfaces[i].shininess);
            cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagEmission, face, surfaces[i].emission);
            if (surfaces[i].textured)
                cube->SetTexPathFaceIndexTexIndex(imagePath, face, 0);
        }
        BackgroundWork::waitUntilIdle();
        cube->CalculatePositionAtSpriteTime(&tables, 0);
        return cube;
    }

    // The stage's state for a frame, with one white light, and the view turned to show three faces.
    static void beginFrame()
    {
        // The cube is a hundred units wide.
        const float clearColor[4] = {0.1f, 0.2f, 0.3f, 1.0f};
        GLTestContext::beginFaceFrame(120.0, 1000.0, clearColor);
        glEnable(GL_NORMALIZE);
        glDepthFunc(GL_LEQUAL);
        const float lightPosition[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
        glEnable(GL_LIGHT0);
        glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(-40.0f, 0.0f, 1.0f, 0.0f);
        ResetTextureUnitsForFrame();
    }

    // The cube drawn whole: its faces after the first send only the material that differs.
    QImage drawWhole(GLTestContext& gl, ZTGLObject& cube)
    {
        gl.makeCurrent();
        beginFrame();
        cube.PlaceObjectAtSpriteTime(&tables, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return gl.readPixels();
    }

    // The cube drawn one face at a time, each drawing sending its face's whole material.
    QImage drawFaceByFace(GLTestContext& gl, ZTGLObject& cube)
    {
        gl.makeCurrent();
        beginFrame();
        for (int face : kShownCubeFaces) {
            for (int other = 0; other < CubeMeshBuilder::FaceCount; ++other)
                cube.SetMapOnToFace(other == face, other);
            glPushMatrix();
            cube.PlaceObjectAtSpriteTime(&tables, 0);
            glPopMatrix();
        }
        for (int face = 0; face < CubeMeshBuilder::Bevel; ++face)
            cube.SetMapOnToFace(true, face);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return gl.readPixels();
    }

    GLTestContext first{QSize(64, 64)};
    GLTestContext second{QSize(64, 64)};
    FakeServices services;
    QTemporaryDir folder;
    QString imagePath;
    DocumentMediaCache cache;
    SpriteValueTables tables;
};

} // namespace

// Faces of one cube sharing or not sharing their material, with and without a texture, drawn in two
// contexts in turn: the cube drawn whole looks exactly as when each face sends its whole material.
TEST_F(FaceMaterialStateGLTest, ACubeLooksAsWhenEveryFaceSendsItsWholeMaterial)
{
    const struct
    {
        const char* name;
        ShownFaceSurface surfaces[3];
    } cases[] = {
        {"one material on every face", {{}, {}, {}}},
        {"one shiny material on every face", {{0.9f, 2.0f, 0.0f}, {0.9f, 2.0f, 0.0f}, {0.9f, 2.0f, 0.0f}}},
        {"a glowing face between plain ones", {{}, {0.0f, 0.0f, 0.8f}, {}}},
        {"a plain face after a shiny one", {{0.9f, 2.0f, 0.0f}, {}, {0.9f, 2.0f, 0.0f}}},
        {"shininess alone differing", {{0.9f, 1.0f, 0.0f}, {0.9f, 60.0f, 0.0f}, {0.9f, 1.0f, 0.0f}}},
        {"every face its own material", {{0.9f, 1.0f, 0.1f}, {0.5f, 8.0f, 0.4f}, {0.2f, 3.0f, 0.7f}}},
        {"a textured face between untextured ones", {{}, {0.0f, 0.0f, 0.0f, true}, {}}},
        {"textured shiny faces and a plain one", {{0.9f, 2.0f, 0.0f, true}, {}, {0.9f, 2.0f, 0.3f, true}}},
    };
    const QImage plain = [&] {
        std::unique_ptr<ZTGLObject> cube = cubeWith(cases[0].surfaces);
        return drawFaceByFace(first, *cube);
    }();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ZTGLObject> cube = cubeWith(c.surfaces);
        const QImage reference = drawFaceByFace(first, *cube);
        for (GLTestContext* gl : {&first, &second, &first}) {
            SCOPED_TRACE(gl == &first ? "first context" : "second context");
            EXPECT_EQ(drawWhole(*gl, *cube), reference);
        }
        // The surfaces of the case show at all.
        if (&c != &cases[0])
            EXPECT_NE(reference, plain);
    }
}

// A face drawn outside an object's drawing, after another context drew faces of the same material (within
// an object's drawing and alone), sends its whole material to the context it draws in.
TEST_F(FaceMaterialStateGLTest, AFaceDrawnAloneSendsItsWholeMaterial)
{
    std::unique_ptr<ZTGLObject> cube = cubeWith({{}, {}, {}});
    for (int face = 0; face < CubeMeshBuilder::FaceCount; ++face) {
        cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagSpecular, face, 0.75f);
        cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagShininess, face, 40.0f);
        cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagEmission, face, 0.5f);
    }
    drawWhole(first, *cube);
    cube->MakeTextureForFace(CubeMeshBuilder::Front);
    cube->ResetTex();
    second.makeCurrent();
    beginFrame();
    cube->MakeTextureForFace(CubeMeshBuilder::Front);
    float specular[4] = {};
    float shininess = 0.0f;
    float emission[4] = {};
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
    cube->ResetTex();
    EXPECT_FLOAT_EQ(specular[0], 0.75f);
    EXPECT_FLOAT_EQ(shininess, 40.0f);
    EXPECT_GT(emission[0], 0.0f);
}

// However many of its units a face leaves untouched, the last unit it may use is the active one after it,
// as code drawing after the face expects.
TEST_F(FaceMaterialStateGLTest, TheLastUnitIsActiveAfterAFace)
{
    for (bool textured : {false, true}) {
        SCOPED_TRACE(textured ? "textured" : "untextured");
        std::unique_ptr<ZTGLObject> cube = cubeWith({{0.0f, 0.0f, 0.0f, textured}, {}, {}});
        first.makeCurrent();
        beginFrame();
        glActiveTexture(GL_TEXTURE0);
        cube->MakeTextureForFace(CubeMeshBuilder::Front);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        cube->ResetTex();
        EXPECT_EQ(active, static_cast<GLint>(GL_TEXTURE0) + TextureUnitCount() - 1);
    }
}
