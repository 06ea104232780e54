#include "GLTestContext.h"
#include "KindDefaultValueTables.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/RectangleMeshBuilder.h"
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

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

constexpr int kFront = RectangleMeshBuilder::Front;

// The same image as its real texture, but claiming what a texture that never proved its opacity claims,
// so that the face holding it draws with blending as every face did before.
class UnprovenTexture : public ZTGLTexImage
{
public:
    bool isOpaque() const override { return false; }
};

// A rectangle filling the framebuffer over a checked background, its front face showing an image from a
// real texture made by the document's media cache.
class FaceBlendingGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        if (gParameterKeys.isEmpty())
            AnimatableParameterTable::MakeDefaulParameterList();
        cache.setImageTextureMaker([](unsigned, const QString& path) -> std::unique_ptr<ZTGLTexture> {
            auto texture = path.contains("unproven") ? std::make_unique<UnprovenTexture>()
                                                     : std::make_unique<ZTGLTexImage>();
            if (!texture->initTexture2DWithImagePath(path))
                return nullptr;
            return texture;
        });
        MediaCache::install(&cache);
        tables = kindDefaultValueTables(kCastKindRectangle);
    }
    void TearDown() override { MediaCache::install(nullptr); }

    // A picture of stripes in colours whose alpha is `alpha`.
    QString writeImage(const QString& name, int alpha)
    {
        QImage image(16, 16, QImage::Format_RGBA8888);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixelColor(x, y, QColor(x * 16, 255 - y * 16, (x + y) % 2 ? 200 : 40, alpha));
        const QString path = folder.filePath(name);
        image.save(path, "PNG");
        return path;
    }

    std::unique_ptr<ZTGLObject> rectangleShowing(const QString& path, unsigned blendMode)
    {
        std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(
            nullptr, NewObjectDefaults::CastDictOfKind(kCastKindRectangle));
        object->SetCanDraw(true);
        object->SetTexPathFaceIndexTexIndex(path, kFront, 0);
        object->SetTextureBlendModeOfFaceBlendMode(0, kFront, blendMode);
        BackgroundWork::waitUntilIdle();
        object->CalculatePositionAtSpriteTime(&tables, 0);
        return object;
    }

    // The stage's state for faces, over a background the face hides only where it is opaque.
    void drawBackground()
    {
        const float clearColor[4] = {0.1f, 0.5f, 0.9f, 1.0f};
        GLTestContext::beginFaceFrame(1.25, 10.0, clearColor);
        glDisable(GL_DEPTH_TEST);
        glBegin(GL_QUADS);
        for (int band = 0; band < 4; ++band) {
            const float y = -1.25f + band * 0.625f;
            glColor4f(band % 2 ? 1.0f : 0.0f, 0.3f, band % 2 ? 0.0f : 1.0f, 1.0f);
            glVertex2f(-1.25f, y), glVertex2f(1.25f, y), glVertex2f(1.25f, y + 0.625f),
                glVertex2f(-1.25f, y + 0.625f);
        }
        glEnd();
    }

    QImage draw(ZTGLObject& object)
    {
        drawBackground();
        ResetTextureUnitsForFrame();
        object.PlaceObjectAtSpriteTime(&tables, 0);
        EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "blending is on again once the faces are drawn";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return gl.readPixels();
    }

    // Whether the face's own state turns blending off.
    bool drawsWithoutBlending(ZTGLObject& object)
    {
        drawBackground();
        ResetTextureUnitsForFrame();
        object.MakeTextureForFace(kFront);
        const bool off = !glIsEnabled(GL_BLEND);
        glEnable(GL_BLEND);
        object.ResetTex();
        return off;
    }

    GLTestContext gl{QSize(48, 48)};
    FakeServices services;
    QTemporaryDir folder;
    DocumentMediaCache cache;
    SpriteValueTables tables;
};

} // namespace

// Only a face that provably covers what is behind it leaves blending off, and then it looks exactly as it
// did with blending on.
TEST_F(FaceBlendingGLTest, FacesLookTheSameWithOrWithoutBlending)
{
    const struct
    {
        const char* name;
        int imageAlpha;
        unsigned blendMode;
        float faceAlpha;
        bool withoutBlending;
        // The texture's weight in the combine mode, which mixes colour only.
        float textureOpacity = 1.0f;
    } cases[] = {
        {"opaque, decal", 255, 0, 1.0f, true},
        {"opaque, modulate", 255, 1, 1.0f, true},
        {"opaque, replace", 255, 4, 1.0f, true},
        {"opaque, combine", 255, 2, 1.0f, true},
        {"opaque, combine at a quarter's weight", 255, 2, 1.0f, true, 0.25f},
        {"see-through, combine", 128, 2, 1.0f, false},
        {"opaque, texture environment blend", 255, 3, 1.0f, false},
        {"opaque image on a see-through face", 255, 1, 0.5f, false},
        {"see-through, modulate", 128, 1, 1.0f, false},
        {"see-through, replace", 128, 4, 1.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = QString::number(c.imageAlpha) + ".png";
        const QString proven = writeImage(file, c.imageAlpha);
        const QString unproven = writeImage("unproven" + file, c.imageAlpha);
        std::unique_ptr<ZTGLObject> face = rectangleShowing(proven, c.blendMode);
        std::unique_ptr<ZTGLObject> blended = rectangleShowing(unproven, c.blendMode);
        RGBAColor colour = face->GetColorFromFace(kFront);
        colour.a = c.faceAlpha;
        face->SetColorToFace(colour, kFront);
        blended->SetColorToFace(colour, kFront);
        for (ZTGLObject* object : {face.get(), blended.get()})
            object->SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOpacity, kFront, 0,
                                                              c.textureOpacity);

        EXPECT_EQ(drawsWithoutBlending(*face), c.withoutBlending);
        EXPECT_FALSE(drawsWithoutBlending(*blended));
        const QImage drawn = draw(*face);
        const QImage reference = draw(*blended);
        EXPECT_EQ(drawn, reference);
        // The face was drawn at all.
        drawBackground();
        const QImage background = gl.readPixels();
        EXPECT_NE(drawn.pixel(24, 24), background.pixel(24, 24));
    }
}

// A texture that has not received its pixels yet, or that a face holds switched off, decides nothing.
TEST_F(FaceBlendingGLTest, AFaceWithoutTexturesNeedsOnlyItsOwnAlpha)
{
    std::unique_ptr<ZTGLObject> face = rectangleShowing(writeImage("opaque.png", 255), 1);
    face->EmptyTextureOfFace(0, kFront);
    EXPECT_TRUE(drawsWithoutBlending(*face));
    RGBAColor colour = face->GetColorFromFace(kFront);
    colour.a = 0.999f;
    face->SetColorToFace(colour, kFront);
    EXPECT_FALSE(drawsWithoutBlending(*face));
}
