#include "GLTestContext.h"
#include "ImageComparison.h"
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

struct Primitive
{
    int kind;
    const char* name;
};

// The kind's default values on the sprite's first frame.
SpriteValueTables firstFrameTables(int kind)
{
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

// One camera and one light for every primitive: a perspective view from the front, the object turned
// towards the upper left so that three sides show, lit by a sun from the upper right front. The faces keep
// the materials of a new object.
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

    // The mesh spans the unit box; the default size of a new object is 300.
    glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
    glRotatef(-35.0f, 0.0f, 1.0f, 0.0f);
    glScalef(150.0f, 150.0f, 150.0f);
}

class PrimitiveGoldenImagesGLTest : public ::testing::TestWithParam<Primitive>
{
};

TEST_P(PrimitiveGoldenImagesGLTest, MatchesItsReviewedImage)
{
    if (gParameterKeys.isEmpty())
        AnimatableParameterTable::MakeDefaulParameterList();
    GLTestContext gl(QSize(128, 128));
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    gl.makeCurrent();
    const int kind = GetParam().kind;
    std::unique_ptr<ZTGLObject> object =
        SceneObjectRegistry::CreateCastFromDict(nullptr, NewObjectDefaults::CastDictOfKind(kind));
    ASSERT_TRUE(object);
    SpriteValueTables tables = firstFrameTables(kind);
    object->SetCanDraw(true);
    object->CalculatePositionAtSpriteTime(&tables, 0);

    setUpCameraAndLight();
    object->DrawFaces();
    glFinish();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(ImageComparison::imageMatchesFile(
        gl.readPixels(), QString(ORVANTI_FIXTURES_DIR "/primitives/%1.png").arg(GetParam().name), 3));
    glDisable(GL_LIGHTING);
    glDisable(GL_NORMALIZE);
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveGoldenImagesGLTest,
    ::testing::Values(Primitive{kCastKindSphere, "sphere"}, Primitive{kCastKindCube, "cube"},
                      Primitive{kCastKindCylinder, "cylinder"}, Primitive{kCastKindTube, "tube"},
                      Primitive{kCastKindPie, "pie"}, Primitive{kCastKindCone, "cone"},
                      Primitive{kCastKindTorus, "torus"}, Primitive{kCastKindStar, "star"},
                      Primitive{kCastKindCircle, "circle"}, Primitive{kCastKindRectangle, "rectangle"}),
    [](const ::testing::TestParamInfo<Primitive>& info) { return std::string(info.param.name); });

} // namespace
