/*
 * Checks the undo services used around a camera or light edit: values are memorized first, the
 * sprite changes, and registering under an action name then makes one undo step of the document.
 */
#include "Animation/SpriteUndoCameraLightServices.h"

#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

class SpriteUndoCameraLightServicesTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        load({leaf("Camera", 0, 100), leaf("Light", 0, 100)});
    }

    SpriteUndoCameraLightServices services;
};

TEST_F(SpriteUndoCameraLightServicesTest, AnIconDragIsOneUndoStepOfTheDocument)
{
    const QByteArray before = xml();
    services.MemorizeValuesForUndoWithSprites({sprite({1})});
    sprite({1})->SetTimingTo(ZTSprite::kTagStart, 40);
    services.RegisterUndoSpritesWithActionName("Light Change");
    endEvent();
    EXPECT_EQ(undoManager.undoMenuItemTitle(), "Undo Light Change");
    ASSERT_TRUE(undoManager.undo());
    // Comparing the whole document's bytes shows that the drag's change is gone, and the empty
    // stack after one undo that it was a single step.
    EXPECT_EQ(xml(), before);
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(SpriteUndoCameraLightServicesTest, WithoutAnUndoModelNothingIsRecorded)
{
    gUndoObj = nullptr;
    services.MemorizeValuesForUndoWithSprites({sprite({0})});
    services.RegisterUndoSpritesWithActionName("Camera Change");
    endEvent();
    EXPECT_FALSE(undoManager.canUndo());
}

} // namespace
