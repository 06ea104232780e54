/*
 * Takes an orthographic camera out of one document by two routes, a pasteboard archive and a
 * sprite file, and brings both into a second document. The archive and the file are made before
 * the second load, and the zoom is then read back from the two pasted cameras.
 */
#include "Timeline/SpriteArchive.h"

#include "Animation/SpritePaste.h"
#include "DocumentTreeFixture.h"
#include "Objects/CastKind.h"
#include "Objects/ZTGLCamera.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// A camera sprite copied or saved as a sprite file and brought into another document.
class SpriteArchiveCameraTest : public DocumentTreeFixture
{
protected:
    static Dict orthographicCamera(const QString& name)
    {
        Dict sprite = spriteDict("ZTGLCamera", 0, 100);
        // Sets castDict as a whole, so the class name has to be given along with the ortho flag.
        sprite.set("castDict", Dict{{"className", "ZTGLCamera"}, {"ortho", true}});
        return spriteItem(name, kCastKindCamera, sprite);
    }

    ZTGLCamera* cameraAt(std::initializer_list<int> positions) const
    {
        return dynamic_cast<ZTGLCamera*>(sprite(positions)->gCastOfSprite());
    }

    void pasteAfter(std::initializer_list<int> row, const QByteArray& archive)
    {
        tree->selection().SelectNodes({node(row)});
        // A fatal failure here leaves this helper but not the calling test, which carries on with
        // its next line.
        ASSERT_FALSE(SpritePaste::PasteSprite(*tree, archive, QString()).nodes.empty());
        endEvent();
    }
};

// The orthographic zoom is the camera's own, like its viewport: the copy and the sprite file carry it.
TEST_F(SpriteArchiveCameraTest, TheCopyAndTheSpriteFileKeepTheOrthographicZoom)
{
    load({orthographicCamera("Cam")});
    cameraAt({0})->CameraSetDistance(2.5f);
    const QByteArray copied = SpriteArchive::archive(SpriteArchive::PasteboardDict({sprite({0})}));
    QTemporaryDir folder;
    const QString path = folder.filePath("Cam.ovxobj");
    ASSERT_TRUE(SpriteArchive::SaveSpriteToFileIncludeTextures(sprite({0}), path, false));

    load({leaf("X")});
    pasteAfter({0}, copied);
    // Row 1 is the camera just pasted, so the one from the file lands after it, at row 2.
    tree->selection().SelectNodes({node({1})});
    ASSERT_FALSE(SpritePaste::PasteSpriteFile(*tree, path, QString()).nodes.empty());
    ASSERT_EQ(outline(), "X Cam Cam");
    for (int row : {1, 2}) {
        ASSERT_TRUE(cameraAt({row})->GetOrtho()) << row;
        // 2.5 is exact in binary floating point, so it can be compared without a tolerance.
        EXPECT_EQ(cameraAt({row})->CameraGetDistance(), 2.5f) << row;
    }
}

} // namespace
