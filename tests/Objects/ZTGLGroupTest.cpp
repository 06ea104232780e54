/*
 * Exercises a folder object on a small tree of fake sprites: two leaves beside a nested folder
 * that holds a third leaf. The fixture makes both folders through the registry and the leaves
 * directly, then hangs the children on the sprites, so a call on the outer folder has to walk down
 * two levels to reach the inner leaf. The tests separate what the folder hands down, such as
 * render settings and the folder that boxes are reported to, from what it keeps for itself. The
 * box tests depend on an order: select the folder, begin the box with the folder's model view,
 * then let the leaves report.
 */
#include "SceneObjectFakes.h"

#include "Objects/SceneObjectRegistry.h"
#include "Objects/VectorMath.h"
#include "Objects/ZTGLGroup.h"

#include <gtest/gtest.h>

namespace {

// A folder holding a sphere, a camera-like leaf and a sub-folder with one more sphere.
class GroupTest : public ::testing::Test
{
protected:
    GroupTest()
    {
        makeGroup(folder);
        makeGroup(subFolder);
        for (FakeSprite* leaf : {&first, &second, &inner}) {
            leaf->object = std::make_unique<ZTGLObject>();
            leaf->object->initWithSpriteCastDict(leaf, Dict());
        }
        folder.children = {&first, &second, &subFolder};
        subFolder.children = {&inner};
    }

    ZTGLGroup& group() { return static_cast<ZTGLGroup&>(*folder.object); }

    static void makeGroup(FakeSprite& sprite)
    {
        sprite.object = SceneObjectRegistry::CreateCastFromDict(&sprite, Dict{{"className", "ZTGLGroup"}});
    }

    // The matrix is column-major, as OpenGL has it, so the translation lies in elements 12 to 14.
    static void translation(double* m, double x, double y, double z)
    {
        Mat4dIdentity(m);
        m[12] = x;
        m[13] = y;
        m[14] = z;
    }

    // The fakes are declared before the sprites, so they are destroyed after them and still exist
    // while the sprites' objects go.
    FakeMediaCache cache;
    FakeServices services;
    FakeSprite folder{"folder", kCastKindGroup};
    FakeSprite subFolder{"sub-folder", kCastKindGroup};
    FakeSprite first{"first"};
    FakeSprite second{"second"};
    FakeSprite inner{"inner"};
};

TEST_F(GroupTest, FolderHasNoFacesScalesByAHundredAndWritesItsClass)
{
    ASSERT_NE(folder.object, nullptr);
    EXPECT_EQ(group().totSurfaces(), 0);
    // A default size of 300 gives 3 here, where a plain object answers half of it, 150.
    EXPECT_EQ(group().sizeW2(), 3.0f);
    EXPECT_EQ(group().GetSlices(), -1);
    EXPECT_EQ(group().GetCastDict().getString("className"), "ZTGLGroup");
    EXPECT_FALSE(group().GetCastDict().contains("mSurfacesArray"));

    // A dictionary naming faces still makes a folder without faces.
    FakeSprite other("other", kCastKindGroup);
    Dict dict{{"className", "ZTGLGroup"}, {"mTotSurfaces", 4}, {"faceNames", ValueArray{"a"}}};
    EXPECT_EQ(SceneObjectRegistry::CreateCastFromDict(&other, dict)->totSurfaces(), 0);
}

TEST_F(GroupTest, FolderTakesOnlyTheGeneralParametersAndTheLinkOffset)
{
    CastParameterFlags flags;
    ASSERT_TRUE(SceneObjectRegistry::GetCastParameterFlags("ZTGLGroup", flags));
    // Entries 0 to 16 and entry 75 are on, and 17 to 74 are off: 16 gives 1, 17 gives 0, 75 gives
    // 1.
    for (int i = 0; i < 76; ++i)
        EXPECT_EQ(flags[i], (i < 17 || i == 75) ? 1 : 0) << i;
    EXPECT_TRUE(group().AcceptsValuesOnPos(16));
    EXPECT_FALSE(group().AcceptsValuesOnPos(17));
    EXPECT_EQ(group().IncrementParameterTo(46, 1.0f), 0.0f);
}

TEST_F(GroupTest, RenderSettingsCascadeToEveryObjectInsideButNotTheFolder)
{
    group().SetReceiveLights(false);
    group().SetDepth(false);
    group().SetShowInternalFaces(true);
    // The inner leaf is not a direct child, so this loop fails if the folder stops at its first
    // level.
    for (FakeSprite* leaf : {&first, &second, &inner}) {
        EXPECT_FALSE(leaf->object->GetReceiveLights()) << leaf->spriteName().toStdString();
        EXPECT_FALSE(leaf->object->GetDepth());
        EXPECT_TRUE(leaf->object->GetShowInternalFaces());
    }
    EXPECT_TRUE(group().GetReceiveLights());
    EXPECT_TRUE(group().GetDepth());
    EXPECT_FALSE(group().GetShowInternalFaces());
    // The nested folder passes the setting on without taking it: it still answers true although
    // its own leaf now answers false.
    EXPECT_TRUE(subFolder.object->GetReceiveLights());
}

TEST_F(GroupTest, SelectedFolderCollectsOneBoxOfEverythingInside)
{
    group().SetSelected(true);
    EXPECT_EQ(first.object->boundingBoxFolder(), &group());
    // The inner leaf reports to the selected outer folder, not to the folder directly above it.
    EXPECT_EQ(inner.object->boundingBoxFolder(), &group());
    EXPECT_EQ(subFolder.object->boundingBoxFolder(), &group());
    EXPECT_EQ(group().boundingBoxFolder(), nullptr);
    EXPECT_EQ(group().strokeColor(), gGroupSelectionColor);

    double folderView[16];
    translation(folderView, 0, 0, -10);
    group().BeginBoundingBoxWithModelView(folderView);
    EXPECT_FALSE(group().hasBoundingBox());

    double placed[16];
    // Both placements share the folder's depth of -10, so relative to the folder the leaves stand
    // at x 5 and at x -2, y 3. With one unit to each side they cover 4 to 6 and -3 to -1 along x,
    // which joins to -3 to 6.
    translation(placed, 5, 0, -10);
    first.object->MakeBoundingBox(placed);
    translation(placed, -2, 3, -10);
    inner.object->MakeBoundingBox(placed);
    subFolder.object->MakeBoundingBox(placed); // a nested folder reports nothing itself
    ASSERT_TRUE(group().hasBoundingBox());
    const float* lo = group().selectedGroupBoxMin();
    const float* hi = group().selectedGroupBoxMax();
    EXPECT_FLOAT_EQ(lo[0], -3.0f);
    EXPECT_FLOAT_EQ(hi[0], 6.0f);
    EXPECT_FLOAT_EQ(lo[1], -1.0f);
    EXPECT_FLOAT_EQ(hi[1], 4.0f);
    EXPECT_FLOAT_EQ(lo[2], -1.0f);
    EXPECT_FLOAT_EQ(hi[2], 1.0f);

    group().SetSelected(false);
    EXPECT_EQ(first.object->boundingBoxFolder(), nullptr);
    EXPECT_EQ(inner.object->boundingBoxFolder(), nullptr);
    EXPECT_FALSE(group().hasBoundingBox());
}

TEST_F(GroupTest, FolderOfSizeZeroHasNoBox)
{
    group().SetSelected(true);
    double flat[16];
    Mat4dIdentity(flat);
    // A zero on the diagonal makes the matrix singular, so placements cannot be turned into the
    // folder's own space and the leaf's report must add nothing.
    flat[0] = 0.0; // scaled to nothing along x: no inverse
    group().BeginBoundingBoxWithModelView(flat);
    double placed[16];
    Mat4dIdentity(placed);
    first.object->MakeBoundingBox(placed);
    EXPECT_FALSE(group().hasBoundingBox());
}

TEST_F(GroupTest, UnselectedFolderKeepsItsBoxEmpty)
{
    double view[16];
    Mat4dIdentity(view);
    group().BeginBoundingBoxWithModelView(view);
    first.object->MakeBoundingBox(view); // no folder: reports nothing
    EXPECT_FALSE(group().hasBoundingBox());
}

} // namespace
