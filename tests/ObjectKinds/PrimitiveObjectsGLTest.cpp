#include "GLTestContext.h"
#include "KindDefaultValueTables.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/ZTGLCake.h"
#include "ObjectKinds/ZTGLCone.h"
#include "ObjectKinds/ZTGLCube.h"
#include "ObjectKinds/ZTGLCylinder.h"
#include "ObjectKinds/ZTGLDisk.h"
#include "ObjectKinds/ZTGLImage.h"
#include "ObjectKinds/ZTGLSphere.h"
#include "ObjectKinds/ZTGLStar.h"
#include "ObjectKinds/ZTGLTorus.h"
#include "ObjectKinds/ZTGLTube.h"
#include "Objects/SceneObjectRegistry.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <memory>

namespace {

constexpr QRgb kClear = 0xff000000;

// The unit box seen along -z, filling the framebuffer, drawn white without lighting or culling.
void setUpView()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.25, 1.25, -1.25, 1.25, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 1, 1);
}

struct DrawCase
{
    int kind;
    // Places the object as its sprite would, then draws its faces.
    std::function<void(ZTGLObject&)> draw;
    // A pixel inside the unit disc, and whether the object covers it.
    int probeX, probeY;
    bool coversProbe;
};

template <class T> std::function<void(ZTGLObject&)> drawAs()
{
    return [](ZTGLObject& object) {
        T& primitive = dynamic_cast<T&>(object);
        primitive.DrawFaces();
    };
}

TEST(PrimitiveObjectsGL, EveryPrimitiveDrawsFromItsBuffers)
{
    GLTestContext gl(QSize(64, 64));
    ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
    const DrawCase cases[] = {
        {kCastKindSphere, drawAs<ZTGLSphere>(), 32, 32, true},
        {kCastKindCube, drawAs<ZTGLCube>(), 32, 32, true},
        {kCastKindCylinder, drawAs<ZTGLCylinder>(), 32, 32, true},
        // The tube and the torus are open in the middle; the pie's missing quarter is the lower right.
        {kCastKindTube, drawAs<ZTGLTube>(), 32, 32, false},
        {kCastKindTube, drawAs<ZTGLTube>(), 32, 8, true},
        {kCastKindPie, drawAs<ZTGLCake>(), 20, 20, true},
        {kCastKindPie, drawAs<ZTGLCake>(), 44, 44, false},
        {kCastKindCone, drawAs<ZTGLCone>(), 32, 32, true},
        {kCastKindTorus, drawAs<ZTGLTorus>(), 32, 32, false},
        {kCastKindTorus, drawAs<ZTGLTorus>(), 32, 8, true},
        {kCastKindStar, drawAs<ZTGLStar>(), 32, 32, true},
        {kCastKindCircle, drawAs<ZTGLDisk>(), 32, 32, true},
        {kCastKindRectangle, drawAs<ZTGLImage>(), 32, 32, true},
    };
    if (gParameterKeys.isEmpty())
        AnimatableParameterTable::MakeDefaulParameterList();
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(NewObjectDefaults::ClassNameOfKind(c.kind).toStdString());
        gl.makeCurrent();
        std::unique_ptr<ZTGLObject> object =
            SceneObjectRegistry::CreateCastFromDict(nullptr, NewObjectDefaults::CastDictOfKind(c.kind));
        ASSERT_TRUE(object);
        // The sprite's first frame: the kind's default values.
        SpriteValueTables tables = kindDefaultValueTables(c.kind);
        object->SetCanDraw(true);
        object->CalculatePositionAtSpriteTime(&tables, 0);

        setUpView();
        c.draw(*object);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const QImage image = gl.readPixels();
        EXPECT_EQ(image.pixel(c.probeX, c.probeY) != kClear, c.coversProbe) << c.probeX << ", " << c.probeY;
        EXPECT_EQ(image.pixel(1, 1), kClear); // outside the unit box
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += image.pixel(x, y) != kClear;
        EXPECT_GT(painted, 200);
        object.reset();
    }
}

} // namespace
