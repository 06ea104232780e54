/*
 * Makes each primitive scene object from its kind's default dictionary and checks its face counts,
 * accepted parameters, build counts, vertices and saved form. Most tests follow one path: makeNew
 * creates the object through the registry, place or a setter changes its values, and
 * UpdateGeometryForCurrentValues tells by its result whether anything was rebuilt. A second update
 * with the same values must answer false, so changing the values and updating must stay in that
 * order. The last two tests turn to shared textures and saved bytes, using fake services and a
 * fake media cache that outlive the objects made under them.
 */
#include "SceneObjectFakes.h"

#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/PieMeshBuilder.h"
#include "ObjectKinds/StarMeshBuilder.h"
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
#include "Objects/CastKind.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/TextureSlot.h"
#include "Platform/PropertyList/PropertyListCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

// Starts from the kind's default dictionary and lays `extra` over it, so a test names only the
// keys it changes. The result is null when the registry makes nothing, which is why callers assert
// on it before use.
template <class T> std::unique_ptr<T> makeNew(int kind, Dict extra = {})
{
    Dict dict = NewObjectDefaults::CastDictOfKind(kind);
    for (const auto& [key, value] : extra)
        dict.set(key, value);
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(nullptr, dict);
    if (!object)
        return nullptr;
    return std::unique_ptr<T>(dynamic_cast<T*>(object.release()));
}

// What a new object of one kind must answer. The first test derives every expected parameter flag
// from these fields, so a new kind needs only a row in kKinds.
struct KindCase
{
    int kind;
    int faces;
    // Indices of the parameters that belong to this kind alone, besides the general ones from 0 to
    // 16.
    std::vector<int> ownParameters;
    // Whether the object takes a value at index 8; the flat kinds, rectangle and circle, do not.
    bool sizeZ;
};

const KindCase kKinds[] = {
    {kCastKindSphere, 6, {46, 47, 48, 49, 50}, true},
    {kCastKindRectangle, 2, {}, false},
    {kCastKindCube, 7, {}, true},
    {kCastKindCylinder, 3, {}, true},
    {kCastKindTube, 4, {57}, true},
    {kCastKindPie, 6, {51, 52, 53}, true},
    {kCastKindCone, 5, {54, 55, 56}, true},
    {kCastKindTorus, 1, {61, 62, 63}, true},
    {kCastKindCircle, 2, {}, false},
    {kCastKindStar, 3, {58, 59, 60}, true},
};

// Compares two answers for each index: the flags the registry gives for the class name, and what
// the object itself accepts. They differ on purpose in two places, index 75 and the circle's index
// 8.
TEST(PrimitiveObjects, NewObjectsAreMadeByClassNameAndAnswerTheirTables)
{
    for (const KindCase& c : kKinds) {
        const QString className = NewObjectDefaults::ClassNameOfKind(c.kind);
        SCOPED_TRACE(className.toStdString());
        std::unique_ptr<ZTGLObject> object =
            SceneObjectRegistry::CreateCastFromDict(nullptr, NewObjectDefaults::CastDictOfKind(c.kind));
        ASSERT_TRUE(object);
        EXPECT_EQ(SceneObjectRegistry::GetCastKind(className), c.kind);
        EXPECT_EQ(object->totSurfaces(), c.faces);
        EXPECT_EQ(object->GetCastDict().getString("className"), className);
        // The valid faces run from 0 to faces - 1, so the checks sit on both ends and one step
        // past each.
        EXPECT_FALSE(object->CanMapFace(-1));
        EXPECT_TRUE(object->CanMapFace(c.faces - 1));
        EXPECT_FALSE(object->CanMapFace(c.faces));

        CastParameterFlags flags;
        ASSERT_TRUE(SceneObjectRegistry::GetCastParameterFlags(className, flags));
        for (int i = 0; i < 76; ++i) {
            const bool own =
                std::find(c.ownParameters.begin(), c.ownParameters.end(), i) != c.ownParameters.end();
            // General indices are flagged for every kind, except 8, which needs a depth. The
            // circle is flagged at 8 all the same: there `i != 8` and `sizeZ` are both false, and
            // only the test on the kind makes it true. A rectangle at 8 gets 0.
            const bool general = (i <= 16 && (i != 8 || c.sizeZ || c.kind == kCastKindCircle)) || i == 75;
            EXPECT_EQ(flags[static_cast<size_t>(i)], (own || general) ? 1 : 0) << i;
            // Stricter than the flags: the circle refuses 8 although it is flagged, and 75 is
            // flagged for every kind but accepted by none.
            const bool accepted = own || (i <= 16 && (i != 8 || c.sizeZ));
            EXPECT_EQ(object->AcceptsValuesOnPos(i), accepted) << i;
        }
        // An index far outside the 76 flags that every kind must accept too.
        EXPECT_TRUE(object->AcceptsValuesOnPos(1306));
    }
}

// A count of exactly 1 proves that values from the dictionary, such as the cube's radius and flat
// shading, are read before the faces are built and do not each cause a build of their own.
TEST(PrimitiveObjects, NewObjectsBuildEachFaceOnceAtTheEndOfConstruction)
{
    auto sphere = makeNew<ZTGLSphere>(kCastKindSphere);
    auto cube =
        makeNew<ZTGLCube>(kCastKindCube, {{"mRadius", Value(20.0)}, {"mSmoothSurface", Value(false)}});
    auto star = makeNew<ZTGLStar>(kCastKindStar);
    ASSERT_TRUE(sphere && cube && star);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(sphere->geometry().buildCount(f), 1) << f;
    for (int f = 0; f < 7; ++f)
        EXPECT_EQ(cube->geometry().buildCount(f), 1) << f;
    EXPECT_FALSE(cube->geometry().mesh(6).isEmpty());
    EXPECT_EQ(star->geometry().mesh(0).vertexCount(), 5u * 6u); // five points
}

TEST(PrimitiveObjects, SliceCountsFromDocumentsAreClamped)
{
    // A count too few to close the round side is kept as stored, so the document saves as it was read, and
    // built with the fewest that close it.
    struct
    {
        // Three counts for one input: what the document holds, what the object reports and saves
        // again, and what the mesh is made with. Zero and below give 64, and anything above 128
        // gives 128.
        int stored, kept, built;
    } const cases[] = {{0, 64, 64}, {-1, 64, 64}, {1, 1, 3}, {2, 2, 3}, {3, 3, 3}, {1000000, 128, 128}};
    for (const auto& c : cases) {
        auto cylinder = makeNew<ZTGLCylinder>(kCastKindCylinder, {{"mSlices", Value(c.stored)}});
        ASSERT_TRUE(cylinder);
        EXPECT_EQ(cylinder->GetSlices(), c.kept) << c.stored;
        EXPECT_EQ(cylinder->GetCastDict().getInt("mSlices"), c.kept) << c.stored;
        // The side has a pair of vertices at each step around, with the first step repeated to
        // close it: a stored 1 is built with 3 slices, so 2 * (3 + 1) = 8 vertices, while the
        // dictionary still says 1.
        EXPECT_EQ(cylinder->geometry().mesh(0).vertexCount(), 2u * static_cast<size_t>(c.built + 1))
            << c.stored;
    }
    auto cylinder = makeNew<ZTGLCylinder>(kCastKindCylinder);
    cylinder->SetSlices(500);
    EXPECT_EQ(cylinder->GetSlices(), 128);
    // One build from construction and one from SetSlices, which rebuilds at once without waiting
    // for an update.
    EXPECT_EQ(cylinder->geometry().buildCount(2), 2);
}

TEST(PrimitiveObjects, NewObjectsSwitchOnTheFacesOfTheirDefaults)
{
    auto sphere = makeNew<ZTGLSphere>(kCastKindSphere);
    auto cone = makeNew<ZTGLCone>(kCastKindCone);
    auto cylinder = makeNew<ZTGLCylinder>(kCastKindCylinder);
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(sphere->GetMapOnFromFace(f), f == 0) << f;
    // The cone starts with faces 2 and 3 off and the other three on.
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(cone->GetMapOnFromFace(f), f != 2 && f != 3) << f;
    for (int f = 0; f < 3; ++f)
        EXPECT_TRUE(cylinder->GetMapOnFromFace(f)) << f;
}

// Writes straight into the time parameters instead of calling place, so only the sphere's five own
// values change between updates.
TEST(PrimitiveObjects, SphereRebuildsOnlyWhenItsParametersChange)
{
    auto sphere = makeNew<ZTGLSphere>(kCastKindSphere);
    float* values = sphere->timeParameters();
    values[46] = 90, values[47] = 360, values[48] = 0, values[49] = 180, values[50] = 0;
    EXPECT_TRUE(sphere->UpdateGeometryForCurrentValues());
    EXPECT_FALSE(sphere->UpdateGeometryForCurrentValues());
    // The build of construction plus one update; the update that answered false must not have
    // added a third.
    EXPECT_EQ(sphere->geometry().buildCount(0), 2);
    EXPECT_EQ(sphere->geometry().mesh(0).vertexCount(), 8192u);
    EXPECT_FLOAT_EQ(sphere->GetTimeParameter(47), 360.0f);

    // An inner radius above 100 is drawn as 100 and, once built, rebuilds no more.
    values[50] = 150;
    // The value stays at 150 while 100 is drawn. If the comparison did not allow for that limit,
    // the second update would see a difference each time and rebuild on every frame.
    EXPECT_TRUE(sphere->UpdateGeometryForCurrentValues());
    EXPECT_FALSE(sphere->UpdateGeometryForCurrentValues());
    EXPECT_FLOAT_EQ(sphere->GetTimeParameter(50), 100.0f);
    EXPECT_NEAR(sphere->geometry().mesh(1).position(0)[1], 1.0f, 1.0e-5f);

    // Its own setter stores into its slots only.
    sphere->SetTimeParameterTo(47, 180.0f);
    // The getter now answers from the sphere's own copy, 180, while the shared array keeps the 360
    // written above.
    EXPECT_FLOAT_EQ(sphere->GetTimeParameter(47), 180.0f);
    EXPECT_FLOAT_EQ(values[47], 360.0f);
}

// Places the object at a new frame whose values are its current ones changed by `values`.
void place(ZTGLObject& object, std::initializer_list<std::pair<int, float>> values)
{
    // Shared by every call in every test, so no object is placed twice at the same frame number
    // and a placement cannot be mistaken for a repeat of the last one.
    static int frame = 0;
    SpriteValueTables tables;
    // Every table gets a single value, the current one, so a parameter not named in `values` keeps
    // what an earlier call gave it. The tests rely on this when they change only the width.
    for (size_t i = 0; i < tables.size(); ++i)
        tables[i] = {object.timeParameters()[i]};
    for (const auto& [index, value] : values)
        tables[static_cast<size_t>(index)] = {value};
    object.SetCanDraw(true);
    object.CalculatePositionAtSpriteTime(&tables, ++frame);
}

// The inner radius is stored in stage units but built as a share of the half width, so a change of
// width alone must rebuild the faces that show the hole, and no others.
TEST(PrimitiveObjects, TubeRebuildsRingsAndInnerSideWithTheWidth)
{
    auto tube = makeNew<ZTGLTube>(kCastKindTube);
    place(*tube, {{6, 300.0f}, {57, 120.0f}});
    ASSERT_TRUE(tube->UpdateGeometryForCurrentValues());
    EXPECT_FALSE(tube->UpdateGeometryForCurrentValues());
    EXPECT_NEAR(tube->geometry().mesh(0).position(0)[1], 0.8f, 1.0e-5f); // 120 of a half width of 150
    // Taken after the first update, so that only the face switch and the change of width count in
    // what follows.
    const int builds[4] = {tube->geometry().buildCount(0), tube->geometry().buildCount(1),
                           tube->geometry().buildCount(2), tube->geometry().buildCount(3)};
    tube->SetMapOnToFace(false, 1);
    // Read after the switch, so whatever the switch itself did to this face is left out of the
    // comparison.
    const int backBuilds = tube->geometry().buildCount(1);
    place(*tube, {{6, 480.0f}});
    EXPECT_TRUE(tube->UpdateGeometryForCurrentValues());
    EXPECT_EQ(tube->geometry().buildCount(0), builds[0] + 2); // once by the face switch, once by the width
    EXPECT_EQ(tube->geometry().buildCount(1), backBuilds);    // off: left as it was
    EXPECT_EQ(tube->geometry().buildCount(2), builds[2] + 1); // only the face switch
    EXPECT_EQ(tube->geometry().buildCount(3), builds[3] + 2);
    // The width of 480 gives a half width of 240, and 120 / 240 = 0.5. The stored radius stays
    // 120, as the next check shows.
    EXPECT_NEAR(tube->geometry().mesh(0).position(0)[1], 0.5f, 1.0e-5f);
    EXPECT_FLOAT_EQ(tube->GetTimeParameter(57), 120.0f);
}

// With an inner radius of 0 the unit shape is the same at any width, so a new width needs no
// build. Once hollow, the radius is a share of the half width and the same change does need one.
TEST(PrimitiveObjects, PieFoldsItsAnglesAndFollowsTheWidthOnlyWhenHollow)
{
    auto pie = makeNew<ZTGLCake>(kCastKindPie);
    place(*pie, {{51, 0.0f}, {52, 400.0f}, {53, 0.0f}});
    ASSERT_TRUE(pie->UpdateGeometryForCurrentValues());
    // 400 degrees is folded to 400 - 360 = 40.
    EXPECT_FLOAT_EQ(pie->sweepAngle(), 40.0f);
    EXPECT_FALSE(pie->UpdateGeometryForCurrentValues()); // compared with the unfolded value
    place(*pie, {{6, 500.0f}});
    EXPECT_FALSE(pie->UpdateGeometryForCurrentValues());
    place(*pie, {{53, 50.0f}});
    EXPECT_TRUE(pie->UpdateGeometryForCurrentValues());
    place(*pie, {{6, 200.0f}});
    EXPECT_TRUE(pie->UpdateGeometryForCurrentValues());
    // A width of 200 has a half width of 100, so the radius of 50 lands at 0.5.
    EXPECT_NEAR(pie->geometry().mesh(PieMeshBuilder::Right).position(0)[0], 0.5f, 1.0e-5f);
}

// An update builds the sweep as given, past a full turn, whereas CreateLists folds it first. Both
// end at the same angle, since 400 and 40 differ by one turn.
TEST(PrimitiveObjects, TorusRebuildsWithoutFoldingAndNotWhileOff)
{
    auto torus = makeNew<ZTGLTorus>(kCastKindTorus);
    place(*torus, {{61, 0.0f}, {62, 400.0f}, {63, 30.0f}});
    ASSERT_TRUE(torus->UpdateGeometryForCurrentValues());
    // A copy, because CreateLists builds the same face again and the two meshes are compared
    // afterwards.
    const FaceMesh overlapping = torus->geometry().mesh(0);
    torus->CreateLists();
    const FaceMesh folded = torus->geometry().mesh(0);
    // The last column ends at 400 degrees before the full build, at 40 after it.
    const auto a = overlapping.position(overlapping.vertexCount() - 1);
    const auto b = folded.position(folded.vertexCount() - 1);
    EXPECT_NEAR(a[0], b[0], 1.0e-4f);
    EXPECT_NEAR(b[1], std::sin(40.0f / 180.0f * 3.1415927f), 1.0e-4f);

    torus->SetMapOnToFace(false, 0);
    // Read after the face is switched off, so the check below sees only what the update does: with
    // its one face off, a new thickness builds nothing and the update answers false.
    const int builds = torus->geometry().buildCount(0);
    place(*torus, {{63, 80.0f}});
    EXPECT_FALSE(torus->UpdateGeometryForCurrentValues());
    EXPECT_EQ(torus->geometry().buildCount(0), builds);
}

// Unlike the slots read through timeParameters(), the star's own fields hold its values: the
// setter changes what the getter and the saved dictionary give, but slot 58 stays 0.
TEST(PrimitiveObjects, StarKeepsItsParametersInItsOwnFields)
{
    auto star = makeNew<ZTGLStar>(kCastKindStar);
    star->SetTimeParameterTo(58, 70.0f);
    EXPECT_FLOAT_EQ(star->GetTimeParameter(58), 70.0f);
    EXPECT_FLOAT_EQ(star->timeParameters()[58], 0.0f);
    EXPECT_FLOAT_EQ(star->GetCastDict().getFloat("gInternalRadius"), 70.0f);
    // The undo dictionary holds the star's own key only when it is asked for by name.
    EXPECT_TRUE(star->GetUndoCastDictWithKeys({"gInternalRadius"}).contains("gInternalRadius"));
    EXPECT_FALSE(star->GetUndoCastDictWithKeys({"mSlices"}).contains("gInternalRadius"));
    // A loaded star draws with its curve, whatever was stored.
    place(*star, {{58, 50.0f}, {59, 0.0f}, {60, 20.0f}});
    EXPECT_TRUE(star->UpdateGeometryForCurrentValues());
    // The placed value of 50 has replaced the 70 set earlier.
    EXPECT_FLOAT_EQ(star->GetTimeParameter(58), 50.0f);
    // The depth value of 20 is built as 20 / 100 = 0.2 along z.
    EXPECT_NEAR(star->geometry().mesh(StarMeshBuilder::Front).position(0)[2], 0.2f, 1.0e-5f);
    EXPECT_FALSE(star->UpdateGeometryForCurrentValues());
}

TEST(PrimitiveObjects, FlatObjectsIgnoreSizeZ)
{
    auto circle = makeNew<ZTGLDisk>(kCastKindCircle);
    // The setter drops the value without an error, and the getter goes on answering 0.
    circle->SetTimeParameterTo(8, 500.0f);
    EXPECT_FLOAT_EQ(circle->GetTimeParameter(8), 0.0f);
    EXPECT_FALSE(circle->CanSmoothSurface());
    auto cube = makeNew<ZTGLCube>(kCastKindCube);
    EXPECT_TRUE(cube->CanSmoothSurface());
    EXPECT_TRUE(cube->Get3DParametersArray().isEmpty());
}

// Unlike the solids, which are built in a unit box, the rounded rectangle has its positions in
// stage units, so its corners stay round when the width changes and each change of size needs a
// new build.
TEST(PrimitiveObjects, RectangleRoundsItsCornersInStageUnits)
{
    auto rectangle = makeNew<ZTGLImage>(kCastKindRectangle);
    ASSERT_TRUE(rectangle);
    EXPECT_EQ(rectangle->GetSlices(), 16);
    EXPECT_FLOAT_EQ(rectangle->sizeW2(), 150.0f);
    EXPECT_FLOAT_EQ(rectangle->sizeH2(), 100.0f);
    EXPECT_FALSE(rectangle->hasRoundedCorners());
    EXPECT_EQ(rectangle->geometry().mesh(0).vertexCount(), 4u);

    rectangle->SetRadius(40.0f);
    EXPECT_TRUE(rectangle->hasRoundedCorners());
    // With 16 slices a corner has 17 steps of two vertices, which makes 34; four corners and the
    // two groups of 8 give 152.
    EXPECT_EQ(rectangle->geometry().mesh(0).vertexCount(), 8u + 8u + 4u * 34u);
    place(*rectangle, {{6, 300.0f}, {7, 200.0f}});
    EXPECT_TRUE(rectangle->UpdateGeometryForCurrentValues());
    EXPECT_FALSE(rectangle->UpdateGeometryForCurrentValues());
    place(*rectangle, {{6, 600.0f}});
    EXPECT_TRUE(rectangle->UpdateGeometryForCurrentValues());
    // Half of the new width of 600, with the sign of the left side.
    EXPECT_NEAR(rectangle->geometry().mesh(0).position(8)[0], -300.0f,
                1.0e-3f); // the middle band's left edge
}

// A cache that hands out a new texture at every request, as no document's cache does: faces can then not be
// copied from one another and are made one by one.
class NewTextureEachTimeCache : public FakeMediaCache
{
public:
    // Counts the use by path as well as keeping the texture, so totalUsers can still tell whether
    // each one was given back.
    MediaTexture* AllImagesArrayGetImageObjectForPath(unsigned, const QString& path) override
    {
        made.push_back(std::make_unique<FakeTexture>(path, MediaTexture::kImage));
        ++uses[path];
        return made.back().get();
    }

    // Owns every texture handed out. The vector may move its pointers as it grows, but not the
    // textures they point to, so the addresses already given stay valid.
    std::vector<std::unique_ptr<FakeTexture>> made;
};

// Every face of an object starts alike, whether its starting slots are copied from another face or made
// one by one: each holds its own use of the reflection map (or none when it cannot be read), the object
// saves the same, and letting it go gives back every use.
TEST(PrimitiveObjects, EveryFaceStartsAlikeAndHoldsItsOwnUseOfTheReflectionMap)
{
    FakeServices services;
    const struct
    {
        const char* name;
        bool newTextureEachTime;
        bool reflectionUnreadable;
        // How many different texture addresses the cube's seven faces hold together.
        int distinctTextures;
    } cases[] = {
        {"one texture a path", false, false, 1},
        {"a new texture each time", true, false, 7},
        {"reflection map unreadable", false, true, 0},
    };
    QByteArray savedWithReflection;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cube is never handed this cache and finds it by itself, so the cache has to stand
        // before the cube is made.
        const std::unique_ptr<FakeMediaCache> cache = c.newTextureEachTime
                                                          ? std::make_unique<NewTextureEachTimeCache>()
                                                          : std::make_unique<FakeMediaCache>();
        // Marked before the cube is made, as its faces ask for the map during construction.
        if (c.reflectionUnreadable)
            cache->unreadable.push_back(cache->reflectionMapPath());
        {
            // The inner block ends the cube's life while the cache still stands, so the count
            // after it shows what destruction gave back.
            const std::unique_ptr<ZTGLCube> cube = makeNew<ZTGLCube>(kCastKindCube);
            ASSERT_TRUE(cube);
            ASSERT_EQ(cube->totSurfaces(), 7);
            std::set<const MediaTexture*> textures;
            for (int f = 0; f < cube->totSurfaces(); ++f) {
                const TextureSlot* reflection = cube->slot(f, TextureSlot::kReflectionUnit);
                ASSERT_TRUE(reflection);
                EXPECT_EQ(reflection->texture != nullptr, !c.reflectionUnreadable) << "face " << f;
                // Unit 2 is listed as mapped only on a face that really holds a texture.
                EXPECT_EQ(cube->face(f)->mappedUnits,
                          c.reflectionUnreadable ? std::vector<int>{} : std::vector<int>{2})
                    << "face " << f;
                if (reflection->texture)
                    textures.insert(reflection->texture);
            }
            EXPECT_EQ(static_cast<int>(textures.size()), c.distinctTextures);
            // Seven uses in both readable cases: faces that share one texture still count one use
            // each, so none can release it for the others.
            EXPECT_EQ(cache->totalUsers(), c.reflectionUnreadable ? 0 : 7);
            const QByteArray saved = PropertyListCodec::toBinary(Value(cube->GetCastDict()));
            // The first readable case sets the bytes that the next must match. The unreadable case
            // takes no part in this comparison.
            if (!c.reflectionUnreadable && savedWithReflection.isEmpty())
                savedWithReflection = saved;
            else if (!c.reflectionUnreadable)
                EXPECT_EQ(saved, savedWithReflection);
        }
        EXPECT_EQ(cache->totalUsers(), 0);
    }
}

// Cast dictionaries written straight into an archive give the bytes of their values: faces saved alike share
// one dictionary and equal slots one TextureDict within an object, never across objects alike in one item;
// slots past the forms an object keeps, text only the check can tell writable, a script, a link, a kind with
// keys of its own, and kinds still written as values.
TEST(PrimitiveObjects, CastDictionariesWrittenStraightGiveTheBytesOfTheirValues)
{
    FakeServices services;
    FakeMediaCache cache;
    const auto cube = [](Dict extra) { return makeNew<ZTGLObject>(kCastKindCube, std::move(extra)); };
    // Entries 0 and 2 are equal. With the picture paths used below, those two positions match in
    // both arrays, while position 4 shares only the picture.
    const ValueArray colours{"{{1, 0}, {0, 1}}", "{{0, 0.5}, {0, 1}}", "{{1, 0}, {0, 1}}"};
    const struct
    {
        const char* what;
        // Called inside the loop, so the objects of one case are gone before those of the next are
        // made.
        std::function<std::vector<std::unique_ptr<ZTGLObject>>()> make;
    } cases[] = {
        {"a new object of every kind",
         [] {
             std::vector<std::unique_ptr<ZTGLObject>> objects;
             for (const KindCase& c : kKinds)
                 objects.push_back(makeNew<ZTGLObject>(c.kind));
             return objects;
         }},
        {"faces of other colours sharing their slots' dictionaries, two cubes alike",
         [&] {
             std::vector<std::unique_ptr<ZTGLObject>> objects;
             for (int copy = 0; copy < 2; ++copy)
                 objects.push_back(
                     cube(Dict{{"gImagePaths", ValueArray{"a.png", "", "a.png", "b.png", "a.png"}},
                               {"gColorFaceArray", colours}}));
             return objects;
         }},
        {"more forms of slots than an object keeps",
         [&] {
             std::vector<std::unique_ptr<ZTGLObject>> objects;
             ValueArray paths;
             // Seven different paths, one for each face of the cube, so no two slots with a
             // picture are alike.
             for (int f = 0; f < 7; ++f)
                 paths.emplace_back(QStringLiteral("picture %1.png").arg(f));
             objects.push_back(cube(Dict{{"gImagePaths", paths}}));
             return objects;
         }},
        {"text beyond ASCII",
         [&] {
             std::vector<std::unique_ptr<ZTGLObject>> objects;
             objects.push_back(cube(Dict{{"gImagePaths", ValueArray{"été.png", "été.png"}}}));
             return objects;
         }},
        {"a script and a link",
         [&] {
             std::vector<std::unique_ptr<ZTGLObject>> objects;
             objects.push_back(cube(Dict{{"scriptCastDict", Dict{{"className", "ZTGLScript"}, {"event", 1}}},
                                         {"linkedPosSpriteHierarchicalIndex", ValueArray{0, 2}},
                                         {"mLookAhead", 3}}));
             objects.push_back(makeNew<ZTGLObject>(
                 kCastKindStar, Dict{{"scriptCastDict", Dict{{"className", "ZTGLScript"}, {"event", 2}}}}));
             return objects;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::unique_ptr<ZTGLObject>> objects = c.make();
        ASSERT_TRUE(std::all_of(objects.begin(), objects.end(),
                                [](const auto& object) { return object != nullptr; }));
        // The reference way: builds the dictionaries as values and leaves the writing to the
        // codec. It ignores the index, so both items are equal.
        const auto item = [&](size_t) {
            ValueArray dicts;
            for (const auto& object : objects)
                dicts.emplace_back(object->GetCastDict());
            return Value(std::move(dicts));
        };
        // The direct way: opens an array of known size, lets each object write its dictionary into
        // the same writer, and closes the array last. The number of `add` calls must match the
        // size given to beginArray.
        const BinaryPropertyListWriter::ItemWriter writeItem = [&](BinaryPropertyListWriter& writer, size_t) {
            BinaryPropertyListWriter::Container dicts = writer.beginArray(objects.size());
            for (const auto& object : objects)
                writer.add(dicts, object->WriteCastDict(writer));
            return writer.end(dicts);
        };
        // Two items: what the first wrote is found again by the second.
        const Dict top{{"subItems", 0}};
        const QByteArray made = PropertyListCodec::toBinaryWithItems(top, "subItems", 2, item);
        // Without this check, two failed writes would both be empty and compare as equal.
        ASSERT_FALSE(made.isEmpty());
        // The same objects go through both ways, so a difference in the bytes can only come from
        // how they were written.
        EXPECT_EQ(PropertyListCodec::toBinaryWithItems(top, "subItems", 2, item, nullptr, writeItem), made);
    }
}

} // namespace
