#include "GLTestContext.h"
#include "KindDefaultValueTables.h"
#include "ObjectKinds/ConeMeshBuilder.h"
#include "ObjectKinds/CubeMeshBuilder.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/SphereMeshBuilder.h"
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

#include <functional>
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
    // 0 none, 1 or 2 one of two images.
    int image = 0;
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
        imagePaths[0] = folder.filePath("stripes.png");
        image.save(imagePaths[0], "PNG");
        image.fill(QColor(230, 120, 20));
        imagePaths[1] = folder.filePath("orange.png");
        image.save(imagePaths[1], "PNG");
    }
    void TearDown() override { MediaCache::install(nullptr); }

    std::unique_ptr<ZTGLObject> cubeWith(const ShownFaceSurface (&surfaces)[3],
                                         ObjectSprite* sprite = nullptr)
    {
        std::unique_ptr<ZTGLObject> cube =
            SceneObjectRegistry::CreateCastFromDict(sprite, NewObjectDefaults::CastDictOfKind(kCastKindCube));
        cube->SetCanDraw(true);
        for (int i = 0; i < 3; ++i) {
            const int face = kShownCubeFaces[i];
            // A grey that leaves room for the highlight and the glow.
            cube->SetColorToFace(RGBAColor{0.4f, 0.4f, 0.4f, 1.0f}, face);
            cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagSpecular, face, surfaces[i].specular);
            cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagShininess, face, surfaces[i].shininess);
            cube->SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagEmission, face, surfaces[i].emission);
            if (surfaces[i].image > 0)
                cube->SetTexPathFaceIndexTexIndex(imagePaths[surfaces[i].image - 1], face, 0);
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
    QString imagePaths[2];
    DocumentMediaCache cache;
    SpriteValueTables tables;
};

} // namespace

// Faces of one cube sharing or not sharing their material, with and without textures, drawn in two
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
        {"a textured face between untextured ones", {{}, {0.0f, 0.0f, 0.0f, 1}, {}}},
        {"textured shiny faces and a plain one", {{0.9f, 2.0f, 0.0f, 1}, {}, {0.9f, 2.0f, 0.3f, 1}}},
        {"an untextured face after textured ones", {{0.0f, 0.0f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 1}, {}}},
        {"two images on neighbouring faces",
         {{0.0f, 0.0f, 0.0f, 1}, {0.0f, 0.0f, 0.0f, 2}, {0.0f, 0.0f, 0.0f, 1}}},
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
        std::unique_ptr<ZTGLObject> cube = cubeWith({{0.0f, 0.0f, 0.0f, textured ? 1 : 0}, {}, {}});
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

namespace {

// What faces leave behind that code drawing after them relies on.
struct StateAfterFaces
{
    bool arrayOn = false;
    GLint clientUnit = 0;
    GLint arrayBuffer = 0;
    GLint elementBuffer = 0;
    GLint frontFace = 0;
};

StateAfterFaces stateAfterFaces()
{
    StateAfterFaces state;
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &state.clientUnit);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &state.arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &state.elementBuffer);
    glGetIntegerv(GL_FRONT_FACE, &state.frontFace);
    state.arrayOn = glIsEnabled(GL_VERTEX_ARRAY) || glIsEnabled(GL_NORMAL_ARRAY);
    for (int unit = 0; unit < TextureUnitCount(); ++unit) {
        glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        state.arrayOn = state.arrayOn || glIsEnabled(GL_TEXTURE_COORD_ARRAY);
    }
    glClientActiveTexture(static_cast<GLenum>(state.clientUnit));
    return state;
}

} // namespace

// Faces share their arrays only while one object's faces draw: after the object, and after faces drawn
// alone, every array is off, no buffer is bound, the first client unit is active and the front winding is
// the object's, whether the last face drew in the other winding (a cone's base) or not.
TEST_F(FaceMaterialStateGLTest, FacesLeaveNoArrayOnAndTheFrontWindingAsItWas)
{
    const auto objectOfKind = [](int kind) {
        std::unique_ptr<ZTGLObject> object =
            SceneObjectRegistry::CreateCastFromDict(nullptr, NewObjectDefaults::CastDictOfKind(kind));
        object->SetCanDraw(true);
        return object;
    };
    std::unique_ptr<ZTGLObject> sphere = objectOfKind(kCastKindSphere);
    sphere->SetTexPathFaceIndexTexIndex(imagePaths[0], SphereMeshBuilder::External, 0);
    std::unique_ptr<ZTGLObject> cone = objectOfKind(kCastKindCone);
    for (int face = 0; face < ConeMeshBuilder::FaceCount; ++face)
        cone->SetMapOnToFace(face == ConeMeshBuilder::Base, face);
    const SpriteValueTables sphereTables = kindDefaultValueTables(kCastKindSphere);
    const SpriteValueTables coneTables = kindDefaultValueTables(kCastKindCone);
    BackgroundWork::waitUntilIdle();
    sphere->CalculatePositionAtSpriteTime(&sphereTables, 0);
    cone->CalculatePositionAtSpriteTime(&coneTables, 0);
    std::unique_ptr<ZTGLObject> cube = cubeWith({{0.0f, 0.0f, 0.0f, 1}, {}, {0.0f, 0.0f, 0.0f, 2}});
    const struct
    {
        const char* name;
        ZTGLObject* object;
        const SpriteValueTables* tables;
        bool whole;
    } cases[] = {
        {"a cube drawn whole", cube.get(), &tables, true},
        {"a cube's faces drawn alone", cube.get(), &tables, false},
        {"a sphere drawn whole", sphere.get(), &sphereTables, true},
        {"a sphere's faces drawn alone", sphere.get(), &sphereTables, false},
        {"a cone's base drawn whole", cone.get(), &coneTables, true},
        {"a cone's base drawn alone", cone.get(), &coneTables, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (GLTestContext* gl : {&first, &second}) {
            gl->makeCurrent();
            beginFrame();
            if (c.whole) {
                c.object->PlaceObjectAtSpriteTime(c.tables, 0);
            } else {
                c.object->DrawFaces();
                c.object->ResetTex();
            }
            const StateAfterFaces state = stateAfterFaces();
            EXPECT_FALSE(state.arrayOn);
            EXPECT_EQ(state.clientUnit, static_cast<GLint>(GL_TEXTURE0));
            EXPECT_EQ(state.arrayBuffer, 0);
            EXPECT_EQ(state.elementBuffer, 0);
            EXPECT_EQ(state.frontFace, static_cast<GLint>(c.object->frontFace()));
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

// The border colour and the minification filter are the texture's own, shared by every context and
// every object showing it: whatever was drawn with it before, in whichever context, and even after it was
// made again from its file, it holds those of the face last drawn with it.
TEST_F(FaceMaterialStateGLTest, ATextureHoldsTheSamplingOfTheFaceLastDrawnWithIt)
{
    const RGBAColor sphereColour{0.2f, 0.6f, 0.8f, 1.0f};
    std::unique_ptr<ZTGLObject> sphere =
        SceneObjectRegistry::CreateCastFromDict(nullptr, NewObjectDefaults::CastDictOfKind(kCastKindSphere));
    sphere->SetCanDraw(true);
    sphere->SetColorToFace(sphereColour, SphereMeshBuilder::External);
    sphere->SetTexPathFaceIndexTexIndex(imagePaths[0], SphereMeshBuilder::External, 0);
    const SpriteValueTables sphereTables = kindDefaultValueTables(kCastKindSphere);
    // The kind of an object's sprite chooses its filter.
    FakeSprite cubeSprite("Cube", kCastKindCube);
    std::unique_ptr<ZTGLObject> cube = cubeWith({{}, {0.0f, 0.0f, 0.0f, 1}, {}}, &cubeSprite);
    BackgroundWork::waitUntilIdle();
    sphere->CalculatePositionAtSpriteTime(&sphereTables, 0);
    auto* texture = dynamic_cast<ZTGLTexImage*>(cube->face(CubeMeshBuilder::Right)->slots[0].texture);
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture, sphere->face(SphereMeshBuilder::External)->slots[0].texture);

    const auto drawCube = [&] { cube->PlaceObjectAtSpriteTime(&tables, 0); };
    const auto drawSphere = [&] { sphere->PlaceObjectAtSpriteTime(&sphereTables, 0); };
    const auto makeAgain = [&] {
        ASSERT_TRUE(texture->ReloadTexture2DWithImagePath(imagePaths[0]));
        BackgroundWork::waitUntilIdle();
    };
    struct Step
    {
        GLTestContext* context;
        std::function<void()> act;
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        // Planes and cubes show their images unfiltered by distance, other kinds mipmapped.
        bool lastByCube;
    } cases[] = {
        {"a cube after a sphere", {{&first, drawSphere}, {&first, drawCube}}, true},
        {"a sphere after a cube", {{&first, drawCube}, {&first, drawSphere}}, false},
        {"a cube in each context", {{&first, drawCube}, {&second, drawSphere}, {&first, drawCube}}, true},
        {"a cube after the texture was made again",
         {{&first, drawCube}, {nullptr, makeAgain}, {&first, drawCube}},
         true},
        {"a sphere after the texture was made again",
         {{&second, drawSphere}, {nullptr, makeAgain}, {&second, drawSphere}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps) {
            if (step.context) {
                step.context->makeCurrent();
                beginFrame();
            }
            step.act();
        }
        ASSERT_NE(texture->texBind(), 0u);
        glBindTexture(GL_TEXTURE_2D, texture->texBind());
        GLint minFilter = 0;
        float border[4] = {};
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glGetTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(minFilter, static_cast<GLint>(c.lastByCube ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST));
        const RGBAColor expected = c.lastByCube ? RGBAColor{0.4f, 0.4f, 0.4f, 1.0f} : sphereColour;
        EXPECT_FLOAT_EQ(border[0], expected.r);
        EXPECT_FLOAT_EQ(border[1], expected.g);
        EXPECT_FLOAT_EQ(border[2], expected.b);
    }
}
