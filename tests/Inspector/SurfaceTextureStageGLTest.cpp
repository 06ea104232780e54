/*
 * Checks from end to end that a picture dropped on a surface's well reaches the pixels of the
 * stage. The fixture installs the services that the drop and the drawing go through, opens a small
 * stage view on one cube and selects that cube so the inspector has rows for it. The test then
 * sends drag events to the front well and polls the stage's centre pixel until the colour changes,
 * first after the drop and again after the undo.
 */
#include "Animation/SpriteFrameDrawing.h"
#include "FolderObjectServices.h"
#include "Inspector/OVSurfaceTextureImageView.h"
#include "Inspector/OVTextureRowController.h"
#include "Inspector/SurfacesPane.h"
#include "InspectorFixture.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/ZTGLObject.h"
#include "Objects/ZTGLTexture.h"
#include "Stage/StageDropServices.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLView.h"
#include "WidgetTestEnvironment.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

auto* const gSurfaceTextureStageEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

constexpr int kSurfaceViewSide = 200;

// A real stage view looking at a cube from the front, beside a real inspector whose surfaces pane shows the
// cube's faces; the picture dropped on a well is a real file decoded into a real texture.
class SurfaceTextureStageGLTest : public InspectorFixture
{
protected:
    void SetUp() override
    {
        InspectorFixture::SetUp();
        files = std::make_unique<FolderObjectServices>(*tree, folder.path());
        drops = std::make_unique<KeepingDropServices>(*files);
        ObjectServices::install(files.get());
        StageDropServices::install(drops.get());
        MediaCache::install(&cache);
        // The limits are set before the cube is loaded and put back to zero in TearDown, so they
        // hold for this fixture's tests only.
        ZTGLTexture::setSharedContextLimits(1024, 1024);
        load({cube("box")});
        StageFrameDrawing::install(&drawing);
        gBackColor = {0.0f, 0.0f, 0.0f, 1.0f};
        view = std::make_unique<ZTGLView>();
        view->setFixedSize(kSurfaceViewSide, kSurfaceViewSide);
        view->show();
        // The window must be on screen before the camera is set and pixels are read; a failure
        // here ends SetUp and the test body does not run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        gWorkingView = view.get();
        view->CameraSetView(0);
        view->camera(0).zo = 1.0f;
        select({{0}});
    }
    void TearDown() override
    {
        // The view goes first, while the drawing, the cache and the selected sprite it may still
        // draw from are in place.
        view.reset();
        gWorkingView = nullptr;
        StageFrameDrawing::install(nullptr);
        tree->SelectSprite(nullptr);
        ZTGLTexture::setSharedContextLimits(0, 0);
        MediaCache::install(nullptr);
        StageDropServices::install(nullptr);
        InspectorFixture::TearDown();
    }

    // With a side of 200 this reads pixel (100, 100), which the cube's front face covers.
    QColor centre() const { return view->grabFramebuffer().pixelColor(kSurfaceViewSide / 2, kSurfaceViewSide / 2); }
    // The lit front face modulates the picture: green, however dim, with little red or blue.
    static bool greenish(const QColor& colour)
    {
        // For example (10, 60, 10) passes, while a grey (60, 60, 60) fails because 60 is not above
        // 120.
        return colour.green() > 20 && colour.green() > 2 * colour.red() && colour.green() > 2 * colour.blue();
    }
    OVSurfaceTextureImageView* frontWell() const
    {
        return inspector->surfacesPane().rowController(0)->textureRowImageWell();
    }

    QTemporaryDir folder;
    std::unique_ptr<FolderObjectServices> files;
    std::unique_ptr<KeepingDropServices> drops;
    DocumentMediaCache cache;
    SpriteFrameDrawing drawing;
    std::unique_ptr<ZTGLView> view;
};

} // namespace

TEST_F(SurfaceTextureStageGLTest, APictureDroppedOnTheFrontWellIsDrawnOnTheCubesFront)
{
    ASSERT_EQ(sprite({0})->gCastOfSprite()->GetSurfaceName(0), "Front");
    const QColor before = centre();
    ASSERT_FALSE(greenish(before)) << before.name().toStdString();
    // Black is not greenish either, so this shows that a face is there to take the picture.
    ASSERT_GT(before.lightness(), 20) << "the face is drawn over the black stage";

    QImage green(16, 16, QImage::Format_RGB32);
    green.fill(QColor(0, 220, 0));
    const QString path = QDir(folder.path()).filePath("green.png");
    ASSERT_TRUE(green.save(path));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(frontWell(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(frontWell(), &drop);
    ASSERT_TRUE(drop.isAccepted());

    // The picture decodes in the background; the stage shows it once its texture is made.
    EXPECT_TRUE(QTest::qWaitFor([&] { return greenish(centre()); }, 10000)) << centre().name().toStdString();
    // One undo must be enough, since the whole drop counts as a single step.
    ASSERT_TRUE(undoManager.undo());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !greenish(centre()); }, 10000)) << "undo takes the picture away";
}
