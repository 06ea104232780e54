/*
 * Tests the base scene object on fake sprites, from reading a dictionary into faces and texture
 * slots to saving, media use, movie playback, parameters, undo and position links. A test usually
 * makes an object through the fixture, edits it, and compares the saved dictionary, its bytes or
 * the counters of the fake media cache. Many tests read a saved dictionary into a second object,
 * and for that the face count and face names must be added back, because saving leaves them out.
 * Faces share slots and dictionaries while they are alike, so several tests check both that
 * sharing happens and that it cannot be noticed from outside. Every use of a medium and every
 * movie start has to be given back once, also when an object is destroyed halfway.
 */
#include "SceneObjectFakes.h"

#include "Objects/ObjectVersionScope.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/SharedSurfaceReads.h"
#include "Objects/ZTGLGroup.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Gives the least a dictionary needs to make faces. Both keys are required: a count without names
// makes no faces at all.
Dict facesDict(int count)
{
    ValueArray names;
    for (int f = 0; f < count; ++f)
        names.emplace_back(QString("face %1").arg(f));
    return Dict{{"mTotSurfaces", count}, {"faceNames", Value(names)}};
}

// The bytes an object's cast dictionary saves as.
QByteArray bytesOf(const ZTGLObject& object)
{
    // The binary form tells 0 from -0, which compare equal as values, so objects that match here
    // agree in that detail too.
    return PropertyListCodec::toBinary(Value(object.GetCastDict()));
}

// The uses of `path` counted in `uses`.
int usesIn(const std::map<QString, int>& uses, const QString& path)
{
    // Looks the path up without inserting it, since the map may be a snapshot that must stay as it
    // was taken. A path not counted yet gives 0.
    const auto found = uses.find(path);
    return found == uses.end() ? 0 : found->second;
}

// An object made as the object kinds make theirs: its lists are built once it is made.
class KindMadeObject : public ZTGLObject
{
public:
    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override
    {
        // The flag is global, so it is set back to true before returning, whether or not the init
        // succeeded. Left false, it would also govern objects made afterwards by other tests.
        gEndMakeObject = false;
        const bool made = ZTGLObject::initWithSpriteCastDict(sprite, castDict);
        gEndMakeObject = true;
        return made;
    }
};

class SceneObjectTest : public ::testing::Test
{
protected:
    // The sprite owns the object and the reference lasts only as long as it does. Calling this
    // again for the same sprite destroys the earlier object, so tests that need two objects use
    // two sprites.
    ZTGLObject& make(FakeSprite& sprite, const Dict& dict = Dict())
    {
        sprite.object = std::make_unique<ZTGLObject>();
        EXPECT_TRUE(sprite.object->initWithSpriteCastDict(&sprite, dict));
        return *sprite.object;
    }
    ZTGLObject& makeAsKinds(FakeSprite& sprite, const Dict& dict)
    {
        sprite.object = std::make_unique<KindMadeObject>();
        EXPECT_TRUE(sprite.object->initWithSpriteCastDict(&sprite, dict));
        return *sprite.object;
    }

    // The cast dictionary an object of `faces` faces saves once `setUp` has dressed it, with the face keys
    // every document holds.
    Dict savedCastDict(FakeSprite& sprite, int faces, const std::function<void(ZTGLObject&)>& setUp)
    {
        ZTGLObject& saved = make(sprite, facesDict(faces));
        setUp(saved);
        Dict dict = saved.GetCastDict();
        // GetCastDict writes neither the face count nor the names, and without them a reader would
        // make no faces and ignore the saved surfaces.
        dict.set("mTotSurfaces", faces);
        dict.set("faceNames", facesDict(faces).value("faceNames"));
        return dict;
    }

    // The fakes belong to the fixture while the sprites are locals of the tests, so the objects
    // are destroyed first and can still return their textures to the cache.
    FakeMediaCache cache;
    FakeServices services;
};

// ---- Defaults and dictionaries ----

TEST_F(SceneObjectTest, EmptyDictionaryGivesTheDefaultsAndWritesExactlyTheBaseKeys)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite);

    EXPECT_EQ(object.totSurfaces(), 0);
    EXPECT_FALSE(object.canDraw());
    // A time of -1 means that no frame's values are held yet, so the next calculation cannot
    // mistake them for current.
    EXPECT_EQ(object.spriteTime(), -1);
    EXPECT_EQ(object.GetTimeParameter(6), 300.0f);
    EXPECT_EQ(object.GetTimeParameter(8), 300.0f);
    EXPECT_EQ(object.GetTimeParameter(15), 100.0f);
    EXPECT_EQ(object.GetTimeParameter(16), 255.0f);
    EXPECT_EQ(object.GetTimeParameter(0), 0.0f);
    EXPECT_EQ(object.GetSlices(), 64);
    EXPECT_EQ(object.sizeW2(), 150.0f);

    // The whole dictionary is compared, so an extra key fails just as a lost one does. The object
    // answers 64 slices, yet mSlices is not written, because it was never given.
    const Dict expected{{"newObject", false},
                        {"mDepth", true},
                        {"mShowInternalFaces", false},
                        {"mReceiveLights", true},
                        {"mWireFrame", false},
                        {"mInvertNormals", false},
                        {"mLookAhead", -1},
                        {"mLinkedSpriteLoopMode", 0}};
    EXPECT_EQ(object.GetCastDict(), expected);
}

TEST_F(SceneObjectTest, FullDictionaryRoundTripsEqual)
{
    FakeSprite first("a");
    // Starting from an object's own dictionary gives the nested surface and texture arrays their
    // full shape. The five flags are then flipped from their defaults, so a flag the reader skips
    // would come back different.
    Dict full = make(first, facesDict(2)).GetCastDict();
    full.set("mDepth", false);
    full.set("mShowInternalFaces", true);
    full.set("mReceiveLights", false);
    full.set("mWireFrame", true);
    full.set("mInvertNormals", true);
    full.set("mLookAhead", 3);
    full.set("mLinkedSpriteLoopMode", 2);
    full.set("mSmoothSurface", false);
    full.set("mSlices", 17);
    full.set("mRadius", 2.5);
    full.set("scriptCastDict", Dict{{"className", "ZTGLScript"}, {"event", 1}});
    // Only the second face is edited and the first keeps its starting values, so mixing up the
    // face index on reading or saving shows in the comparison.
    Dict& face = full["mSurfacesArray"].array()[1].dict();
    face.set("gFaceOn", 0);
    face.set("gFaceColor", "{{1, 0.5}, {0.25, 0.75}}");
    face.set("gFaceMatShininess", 0.1);
    face.set("gFaceMatEmission", "{{0.5, 0.5}, {0.5, 1}}");
    face.set("mFaceProjection", 2);
    Dict& image = face["gFaceTexturesArray"].array()[0].dict();
    image.set("mapPath", "pictures/sky.png");
    image.set("mapRect", "{{0.1, 0.2}, {0.5, 0.25}}");
    image.set("mapAngle", 12.5);
    image.set("mapSourceChannels", 3);
    image.set("mapBlendOpacity", 0.3);
    Dict& movie = face["gFaceTexturesArray"].array()[1].dict();
    movie.set("mapPath", "clip.mov");
    movie.set("movieStartAt", 1.5);
    movie.set("movieLoop", false);
    movie.set("movieRestart", true);
    movie.set("movieHRPath", "/media/clip-hd.mov");

    // The count and names go into a copy, because the comparison further down needs the dictionary
    // without them.
    Dict input = full;
    input.set("mTotSurfaces", 2);
    input.set("faceNames", facesDict(2).value("faceNames"));
    FakeSprite second("b");
    ZTGLObject& object = make(second, input);

    EXPECT_EQ(object.GetCastDict(), full);
    EXPECT_EQ(object.GetImageObj(1), cache.texture("pictures/sky.png"));
    // The start time is taken as seconds here, with no conversion, since the object is read at the
    // current version.
    EXPECT_EQ(cache.texture("clip.mov")->startAt, 1.5f);
    EXPECT_TRUE(cache.texture("clip.mov")->dontRestartWhenLoop == false);
}

TEST_F(SceneObjectTest, NewFacesCarryImageMovieAndReflectionUnits)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));

    ASSERT_EQ(object.totSurfaces(), 1);
    ASSERT_EQ(object.maxTextureUnits(), gMaxTextureUnits);
    EXPECT_EQ(object.GetSurfaceName(0), "face 0");
    // Units 0, 1 and 2 hold the image, the movie and the reflection and start switched on. Unit 3
    // is the first spare one and starts off.
    const TextureSlot* image = object.slot(0, 0);
    const TextureSlot* movie = object.slot(0, 1);
    const TextureSlot* reflection = object.slot(0, 2);
    const TextureSlot* extra = object.slot(0, 3);
    EXPECT_TRUE(image->on && movie->on && reflection->on);
    EXPECT_FALSE(extra->on);
    EXPECT_EQ(image->environment, GL_MODULATE);
    EXPECT_EQ(movie->wrap, GL_CLAMP_TO_BORDER);
    EXPECT_EQ(reflection->environment, GL_COMBINE);
    EXPECT_EQ(reflection->projection, 1u);
    EXPECT_FLOAT_EQ(reflection->opacity, 0.25f);
    EXPECT_EQ(reflection->texture, cache.texture("reflection_map_default.jpg"));
    // A unit counts as mapped only when it has a texture as well as being on. Image and movie are
    // on but empty, so the reflection unit stands alone.
    EXPECT_EQ(object.face(0)->mappedUnits, std::vector<int>{2});
}

// Saving shares one dictionary among the slots of a face that write alike; a slot differing in any written
// field, even by the sign of a zero, writes its own.
TEST_F(SceneObjectTest, SlotsWrittenAlikeShareOneDictionaryAndOthersWriteTheirOwn)
{
    // Each entry changes a single field, so a field left out of the test for likeness would let a
    // changed slot wrongly share its neighbour's dictionary. The angle of -0.0 is there because an
    // ordinary comparison takes it for the 0 of the other slots.
    const Dict variations[] = {
        {{"mapPath", "picture.png"}}, {{"mapOn", true}},
        {{"mapFillMode", 2}},         {{"mapRect", "{{0, 0}, {1, 0.5}}"}},
        {{"mapAngle", -0.0}},         {{"mapAngle", 0.5}},
        {{"mapProjMode", 1}},         {{"mapSourceChannels", 2}},
        {{"mapBlendMode", 1}},        {{"mapBlendOpacity", 0.5}},
        {{"movieStartAt", 2.0}},      {{"movieLoop", false}},
        {{"movieRestart", true}},     {{"movieHRPath", "hd.mov"}},
    };
    for (const Dict& variation : variations) {
        const QString name = variation.keys().front();
        FakeSprite sprite("a");
        ZTGLObject& object = make(sprite, facesDict(3));
        // Unit 3 of the middle face is changed, leaving alike slots behind it on the same face and
        // unchanged faces on both sides.
        ASSERT_TRUE(object.SetTexDictFaceIndexTexIndex(variation, 1, 3));
        const ValueArray surfaces = object.GetSurfacesArray();
        ASSERT_EQ(surfaces.size(), 3u);
        for (int f = 0; f < 3; ++f) {
            const ValueArray& textures = surfaces[f].dict().getArray("gFaceTexturesArray");
            ValueArray ownDicts;
            // Builds the expected array slot by slot, without any sharing, so a slot that was
            // given the wrong shared dictionary differs from it.
            for (int k = 0; k < gMaxTextureUnits; ++k)
                ownDicts.push_back(object.GetTexFromFaceTexIndex(f, k));
            // Bytes, not values: 0 and -0 are equal values but different reals in a file. XML writes every
            // place out, shared or not.
            EXPECT_EQ(PropertyListCodec::toXml(Value(textures)), PropertyListCodec::toXml(Value(ownDicts)))
                << name.toStdString() << " face " << f;
        }
        // Addresses are compared rather than contents, which proves that units 3 and 4 hold one
        // dictionary in memory. The array has to be reached as const, since mutable access would
        // give the place a dictionary of its own.
        const ValueArray& firstFace = surfaces[0].dict().getArray("gFaceTexturesArray");
        EXPECT_EQ(&firstFace[3].dict(), &firstFace[4].dict());
    }
}

// A face holds the slots of its image, movie and reflection units, and a spare unit only while it differs
// from an unused one: what the object saves, and reads back, is the same as if every unit were held.
TEST_F(SceneObjectTest, SpareUnitsAreHeldOnlyWhileTheyDifferFromAnUnusedSlot)
{
    // The cases change unit 5, so there must be at least six units.
    ASSERT_GE(gMaxTextureUnits, 6);
    const Dict unusedDict = FaceTextureSlots::unusedSlot().textureDict();
    FakeSprite fresh("fresh");
    ZTGLObject& made = make(fresh, facesDict(2));
    // Only the image, movie and reflection slots are held at first. The units from there on are
    // still readable and answer with the dictionary of an unused slot.
    EXPECT_EQ(made.face(0)->slots.heldCount(), FaceTextureSlots::kFirstSpareUnit);
    for (int k = FaceTextureSlots::kFirstSpareUnit; k < gMaxTextureUnits; ++k)
        EXPECT_EQ(made.GetTexFromFaceTexIndex(1, k).dict(), unusedDict) << "unit " << k;

    // Held slots form a run from unit 0, so a change to unit 5 makes the face hold 6, with units 3
    // and 4 included although they are unused. A spare unit switched off equals an unused one and
    // is dropped on reading, which leaves 3.
    const struct
    {
        const char* name;
        Dict change;
        int heldAfterReading;
    } cases[] = {
        {"nothing changed", Dict(), 3},
        {"spare unit set back to unused", Dict{{"mapOn", false}}, 3},
        {"spare unit turned on", Dict{{"mapOn", true}}, 6},
        {"angle of minus zero", Dict{{"mapAngle", -0.0}}, 6},
        {"opacity", Dict{{"mapBlendOpacity", 0.5}}, 6},
        {"high-resolution movie named", Dict{{"movieHRPath", "hd.mov"}}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSprite first("a");
        ZTGLObject& object = make(first, facesDict(2));
        if (!c.change.empty())
            ASSERT_TRUE(object.SetTexDictFaceIndexTexIndex(c.change, 1, 5));
        Dict input = object.GetCastDict();
        input.set("mTotSurfaces", 2);
        input.set("faceNames", facesDict(2).value("faceNames"));
        FakeSprite second("b");
        ZTGLObject& read = make(second, input);
        EXPECT_EQ(bytesOf(read), bytesOf(object));
        // Face 0 was not touched, so it holds its three slots whatever the other face needed.
        EXPECT_EQ(read.face(0)->slots.heldCount(), 3);
        EXPECT_EQ(read.face(1)->slots.heldCount(), c.heldAfterReading);
        for (int k = 0; k < gMaxTextureUnits; ++k)
            EXPECT_EQ(PropertyListCodec::toBinary(read.GetTexFromFaceTexIndex(1, k)),
                      PropertyListCodec::toBinary(object.GetTexFromFaceTexIndex(1, k)))
                << "unit " << k;
    }
}

// Faces that start alike share one copy of their slots. A change to one face's slots, made through each
// kind of setter, reaches that face alone; every face keeps its own use of the media it shows, and an
// object let go gives back only its own uses.
TEST_F(SceneObjectTest, FacesThatStartAlikeShareTheirSlotsUntilOneChanges)
{
    // This object stays alive through all cases as the measure: later objects start out sharing
    // its slots, so a change that leaked through the shared copy would alter its bytes.
    FakeSprite untouchedSprite("untouched");
    const ZTGLObject& untouched = make(untouchedSprite, facesDict(3));
    const QByteArray startBytes = bytesOf(untouched);
    const QString reflection = cache.reflectionMapPath();
    // Sharing slots does not share uses: three faces showing the reflection map count as three
    // users.
    ASSERT_EQ(cache.users(reflection), 3);

    const struct
    {
        const char* name;
        std::function<void(ZTGLObject&)> change;
    } cases[] = {
        {"image path", [](ZTGLObject& o) { o.SetTexPathFaceIndexTexIndex("picture.png", 1, TextureSlot::kImageUnit); }},
        {"reflection emptied", [](ZTGLObject& o) { o.SetTexPathFaceIndexTexIndex(QString(), 1, TextureSlot::kReflectionUnit); }},
        {"map rect", [](ZTGLObject& o) { o.SetMapRectToTextureOfFace(QRectF(0.25, 0, 0.5, 1), TextureSlot::kMovieUnit, 1); }},
        {"texture dictionary of a spare unit", [](ZTGLObject& o) { o.SetTexDictFaceIndexTexIndex(Dict{{"mapOn", true}}, 1, 4); }},
        {"opacity of minus zero", [](ZTGLObject& o) { o.SetTexDictFaceIndexTexIndex(Dict{{"mapBlendOpacity", -0.0}}, 1, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            FakeSprite sprite("changed");
            ZTGLObject& object = make(sprite, facesDict(3));
            for (int f = 0; f < 3; ++f)
                EXPECT_TRUE(object.face(f)->slots.sharesWith(untouched.face(0)->slots)) << "face " << f;
            // Three faces of each object now use the map, which makes 6 although one copy of the
            // slots serves them all.
            EXPECT_EQ(cache.users(reflection), 6);

            c.change(object);
            // Only the edited face may part from the shared copy. Face 2 still sharing shows that
            // the edit did not separate the whole object.
            EXPECT_FALSE(object.face(1)->slots.sharesWith(untouched.face(0)->slots));
            EXPECT_TRUE(object.face(2)->slots.sharesWith(untouched.face(0)->slots));
            EXPECT_NE(bytesOf(object), startBytes);
            EXPECT_EQ(bytesOf(untouched), startBytes);
            FakeSprite againSprite("again");
            Dict input = object.GetCastDict();
            input.set("mTotSurfaces", 3);
            input.set("faceNames", facesDict(3).value("faceNames"));
            EXPECT_EQ(bytesOf(make(againSprite, input)), bytesOf(object));
        }
        EXPECT_EQ(bytesOf(untouched), startBytes);
        // Everything the changed object took is given back at the end of its scope: the reflection
        // falls from 6 to 3 and the picture has no user left.
        EXPECT_EQ(cache.users(reflection), 3);
        EXPECT_EQ(cache.users("picture.png"), 0);
    }
}

// The faces that read the SurfaceDict the face before them read (a document's reader holds equal ones once)
// take that face's result: they end exactly as when each face reads its own copy, slot for slot and with as
// many uses of each medium, and hold one copy of their slots. Movies are read on every face.
TEST_F(SceneObjectTest, FacesReadFromOneSharedSurfaceDictEndAsFacesReadOneByOne)
{
    constexpr int kFaces = 4;
    // Path and unit are captured by value because the returned function is called after this one
    // has ended. An object made later in the loop must still see the same path.
    const auto onEveryFace = [](const QString& path, int unit) {
        return [path, unit](ZTGLObject& o) {
            for (int f = 0; f < kFaces; ++f)
                o.SetTexDictFaceIndexTexIndex(Dict{{"mapPath", path}}, f, unit);
        };
    };
    cache.unreadable.push_back("broken.png");
    // The last field tells whether faces 1 and 3 should hold one copy of their slots. It is false
    // for movies alone, since those are read anew on every face.
    const struct
    {
        const char* name;
        std::function<void(ZTGLObject&)> setUp;
        bool sharedAfterFirst;
    } cases[] = {
        {"an image on the first face",
         [](ZTGLObject& o) { o.SetTexPathFaceIndexTexIndex("picture.png", 0, 0); }, true},
        {"an image on every face", onEveryFace("picture.png", TextureSlot::kImageUnit), true},
        {"a reflection emptied on every face", onEveryFace(QString(), TextureSlot::kReflectionUnit), true},
        {"an unreadable image on every face", onEveryFace("broken.png", TextureSlot::kImageUnit), true},
        {"a movie on every face", onEveryFace("clip.mov", TextureSlot::kMovieUnit), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSprite savedSprite("saved");
        const Dict shared = savedCastDict(savedSprite, kFaces, c.setUp);
        const ZTGLObject& saved = *savedSprite.object;
        const ValueArray& surfaces = shared.getArray("mSurfacesArray");
        // Checks that the saved surfaces really are shared. Otherwise both objects below would be
        // read in the same way and their agreement would prove nothing.
        ASSERT_TRUE(surfaces[kFaces - 1].sharesContainer());
        Dict unshared = shared;
        // The mutable call is made only for its effect: it gives each surface its own container,
        // with the contents unchanged.
        for (Value& surface : unshared["mSurfacesArray"].array())
            surface.dict();

        // Uses are counted before, between and after the two objects, so each one's share is a
        // difference. With four faces the reflection map goes from 4 to 8 to 12: the saved object
        // holds 4 and each reader adds 4.
        const std::map<QString, int> usesBefore = cache.uses;
        FakeSprite firstSprite("first");
        const ZTGLObject& first = makeAsKinds(firstSprite, shared);
        const std::map<QString, int> usesAfterFirst = cache.uses;
        FakeSprite secondSprite("second");
        const ZTGLObject& second = makeAsKinds(secondSprite, unshared);
        EXPECT_EQ(bytesOf(first), bytesOf(saved));
        EXPECT_EQ(bytesOf(second), bytesOf(saved));
        for (const auto& [path, count] : cache.uses)
            EXPECT_EQ(count - usesIn(usesAfterFirst, path),
                      usesIn(usesAfterFirst, path) - usesIn(usesBefore, path))
                << path.toStdString();
        for (int f = 0; f < kFaces; ++f) {
            EXPECT_EQ(first.face(f)->mappedUnits, second.face(f)->mappedUnits) << "face " << f;
            EXPECT_EQ(first.GetSurfaceName(f), second.GetSurfaceName(f));
            for (int k = 0; k < gMaxTextureUnits; ++k)
                EXPECT_TRUE(*first.slot(f, k) == *second.slot(f, k)) << "face " << f << " unit " << k;
        }
        // Faces 1 and 3 are compared, not face 0, because in the first case face 0 has an image of
        // its own and cannot share with the rest.
        EXPECT_EQ(first.face(kFaces - 1)->slots.sharesWith(first.face(1)->slots), c.sharedAfterFirst);
    }
}

// Objects made while a SharedSurfaceReads scope lives, from dictionaries that share their SurfaceDicts (as
// a document's reader holds equal ones once), end exactly as objects made alone: slot for slot, with as many
// uses of each medium, all given back when they go, and the same media noted missing. A face takes another
// object's read only from the same start at the same version; movies are read by every object.
TEST_F(SceneObjectTest, ObjectsMadeInOneSurfaceReadScopeEndAsObjectsMadeAlone)
{
    constexpr int kFaces = 3;
    // Objects 0, 2 and 4 start alike and 1 and 3 may start differently, so both kinds of start
    // have a later object that can take an earlier read.
    constexpr int kObjects = 5;
    const auto onEveryFace = [](const Dict& texture, int unit) {
        return [texture, unit](ZTGLObject& o) {
            for (int f = 0; f < kFaces; ++f)
                o.SetTexDictFaceIndexTexIndex(texture, f, unit);
        };
    };
    cache.unreadable.push_back("missing.png");
    // The number of units is a global that some cases lower, so the usual value is kept here to be
    // set back.
    const int units = gMaxTextureUnits;
    // Fewer units and an older version both make the same dictionary end differently. A movie
    // start of 50 is half a second at version 152000 but 50 seconds now, so a read kept from one
    // start must not serve the other.
    const struct
    {
        const char* name;
        std::function<void(ZTGLObject&)> setUp;
        // Of every other object, from the second on: 0 where they start as the others.
        int otherUnits;
        int otherVersion;
        // Whether the objects after the first of each start read the dictionaries again.
        bool laterObjectsRead;
    } cases[] = {
        {"an image on the first face",
         [](ZTGLObject& o) { o.SetTexPathFaceIndexTexIndex("picture.png", 0, 0); }, 0, 0, false},
        {"a missing image on every face", onEveryFace(Dict{{"mapPath", "missing.png"}}, 0), 0, 0, false},
        {"a reflection emptied on every face",
         onEveryFace(Dict{{"mapPath", ""}}, TextureSlot::kReflectionUnit), 0, 0, false},
        {"a movie on every face", onEveryFace(Dict{{"mapPath", "clip.mov"}}, TextureSlot::kMovieUnit), 0, 0,
         true},
        {"faces of fewer units", onEveryFace(Dict{{"mapPath", "picture.png"}, {"mapOn", false}}, units - 1),
         2, 0, false},
        {"a start in hundredths of a second",
         onEveryFace(Dict{{"movieStartAt", 50.0}}, TextureSlot::kMovieUnit), 0, 152000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSprite savedSprite("saved");
        const Dict shared = savedCastDict(savedSprite, kFaces, c.setUp);
        const auto makeAll = [&](std::vector<std::unique_ptr<FakeSprite>>& sprites) {
            for (int i = 0; i < kObjects; ++i) {
                const bool other = i % 2 == 1;
                gMaxTextureUnits = other && c.otherUnits ? c.otherUnits : units;
                // The version holds for this one object only: the scope ends with each pass of the
                // loop, and the next object sets its own.
                ObjectVersionScope version(
                    other && c.otherVersion ? c.otherVersion : ObjectVersionScope::kCurrentObjectVersion);
                sprites.push_back(std::make_unique<FakeSprite>(QString("object %1").arg(i)));
                makeAsKinds(*sprites.back(), shared);
            }
            // The usual number of units returns before anything is compared or another case
            // begins.
            gMaxTextureUnits = units;
        };

        const std::map<QString, int> usesBefore = cache.uses;
        std::vector<std::unique_ptr<FakeSprite>> alone;
        std::vector<std::unique_ptr<FakeSprite>> inScope;
        cache.missing.clear();
        makeAll(alone);
        const std::map<QString, int> usesAlone = cache.uses;
        // Takes the list and leaves it empty, so the second round notes its own missing media and
        // the two lists can be compared in order.
        const std::vector<QString> missingAlone = std::exchange(cache.missing, {});
        {
            // The scope ends right after the objects are made, while they live on. Whatever they
            // took from it must remain valid without it.
            SharedSurfaceReads scope;
            makeAll(inScope);
        }
        EXPECT_EQ(cache.missing, missingAlone);
        for (const auto& [path, count] : cache.uses)
            EXPECT_EQ(count - usesIn(usesAlone, path), usesIn(usesAlone, path) - usesIn(usesBefore, path))
                << path.toStdString();
        // From the third object on, each is also compared with the one two places earlier, which
        // had the same start: 2 with 0, 3 with 1, 4 with 2. They share slots unless the case says
        // that later objects read again.
        for (int i = 0; i < kObjects; ++i) {
            SCOPED_TRACE(i);
            const ZTGLObject& object = *inScope[i]->object;
            const ZTGLObject& expected = *alone[i]->object;
            EXPECT_EQ(bytesOf(object), bytesOf(expected));
            for (int f = 0; f < kFaces; ++f) {
                EXPECT_EQ(object.face(f)->mappedUnits, expected.face(f)->mappedUnits) << "face " << f;
                // The number of units is compared first because objects made with two units have
                // fewer slots for the inner loop to visit.
                EXPECT_EQ(object.face(f)->slots.count(), expected.face(f)->slots.count()) << "face " << f;
                for (int k = 0; k < object.face(f)->slots.count(); ++k)
                    EXPECT_TRUE(*object.slot(f, k) == *expected.slot(f, k)) << "face " << f << " unit " << k;
                // A face that took a read holds one copy of its slots with the face it took it from.
                if (i >= 2)
                    EXPECT_NE(object.face(f)->slots.sharesWith(inScope[i - 2]->object->face(f)->slots),
                              c.laterObjectsRead)
                        << "face " << f;
            }
        }
        // Both groups are let go before counting, and the uses must fall back to what they were
        // when only the saved object existed. A use taken through the scope but never returned
        // would remain here.
        alone.clear();
        inScope.clear();
        for (const auto& [path, count] : cache.uses)
            EXPECT_EQ(count, usesIn(usesBefore, path)) << path.toStdString();
    }
}

TEST_F(SceneObjectTest, FaceCountWithoutNamesGivesNoFaces)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, Dict{{"mTotSurfaces", 6}});

    EXPECT_EQ(object.totSurfaces(), 0);
    // With no faces, each index is out of range: the setters must do nothing and the getter must
    // answer an empty value instead of reaching into an empty list.
    object.SetColorToFace(RGBAColor{1, 0, 0, 1}, 3);
    object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
    EXPECT_EQ(object.GetTexFromFaceTexIndex(0, 0), Value());
    EXPECT_FALSE(object.GetCastDict().contains("mSurfacesArray"));
}

TEST_F(SceneObjectTest, HostileFaceCountIsBounded)
{
    FakeSprite sprite("a");
    Dict dict = facesDict(1);
    // One name is enough to let the count through, so the number of faces is not limited by the
    // names. The limit has to be applied before any list is sized by the count.
    dict.set("mTotSurfaces", 1000000000);
    EXPECT_EQ(make(sprite, dict).totSurfaces(), ZTGLObject::kMaxSurfaces);
}

TEST_F(SceneObjectTest, DestroyingAnObjectReturnsEveryTextureUse)
{
    {
        FakeSprite sprite("a");
        ZTGLObject& object = make(sprite, facesDict(3));
        object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
        object.SetTexPathFaceIndexTexIndex("b.mov", 1, 1);
        // Three faces each use the reflection map, and the picture and the movie add one use each,
        // which makes 5.
        EXPECT_EQ(cache.totalUsers(), 5);
    }
    EXPECT_EQ(cache.totalUsers(), 0);
}

// ---- Versions of older documents ----

TEST_F(SceneObjectTest, MovieStartOfTextureDictsIsInHundredthsBefore153000)
{
    struct Case
    {
        int version;
        float start;
    };
    // The two versions lie on either side of the limit. A stored 250 becomes 2.5 seconds at 152999
    // and stays 250 at 153000.
    for (const Case& c : {Case{152999, 2.5f}, Case{153000, 250.0f}}) {
        ObjectVersionScope version(c.version);
        FakeSprite first("a");
        Dict dict = make(first, facesDict(1)).GetCastDict();
        Dict& movie = dict["mSurfacesArray"].array()[0].dict()["gFaceTexturesArray"].array()[1].dict();
        movie.set("mapPath", "clip.mov");
        movie.set("movieStartAt", 250);
        for (const auto& [key, value] : facesDict(1))
            dict.set(key, value);
        FakeSprite second("b");
        ZTGLObject& object = make(second, dict);
        EXPECT_FLOAT_EQ(object.GetTextureParameterOfFaceOfTexture(ZTGLObject::kTagMovieStart, 0, 1), c.start)
            << c.version;
        // The movie has to receive the converted value as well, not only the slot, or it would
        // start at the wrong moment.
        EXPECT_FLOAT_EQ(cache.texture("clip.mov")->startAt, c.start) << c.version;
    }
}

TEST_F(SceneObjectTest, OldMovieFramesSurviveOnlyForOldRectanglesAndCubes)
{
    struct Case
    {
        int version;
        int kind;
        QRectF rect;
    };
    // The stored frame has origin (0.25, 0) and size (0, 0.5). Where it is kept, 0.25 comes back
    // as 0.75 and the empty width as 1, while the height stays 0.5. A sphere, or a later version,
    // ignores the frame and keeps the full map.
    const Case cases[] = {
        {123999, kCastKindRectangle, QRectF(0.75, 0.0, 1.0, 0.5)},
        {123999, kCastKindCube, QRectF(0.75, 0.0, 1.0, 0.5)},
        {123999, kCastKindSphere, QRectF(0, 0, 1, 1)},
        {150000, kCastKindRectangle, QRectF(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        ObjectVersionScope version(c.version);
        FakeSprite sprite("a", c.kind);
        Dict dict = facesDict(1);
        dict.set("gMovieFrames", ValueArray{"{{0.25, 0}, {0, 0.5}}"});
        EXPECT_EQ(make(sprite, dict).GetMapRectOfFaceOfTexture(0, 1), c.rect) << c.version << " " << c.kind;
    }
}

TEST_F(SceneObjectTest, OldestPerFaceKeysReadIntoFacesAndSlots)
{
    ObjectVersionScope version(120000);
    FakeSprite sprite("a");
    // Several lists below are shorter than the three faces on purpose, as each key has its own
    // rule for faces beyond its end.
    Dict dict = facesDict(3);
    // The third face has no entry and counts as switched on.
    dict.set("gMapOnArray", ValueArray{true, false});
    dict.set("gColorFaceArray", ValueArray{"{{1, 0}, {0, 1}}"});
    // A value applies unless its flag is false: face 0 takes 0.5, face 1 is flagged off and gets 0
    // instead of 0.6, and face 2 lies beyond the flags and takes 0.7.
    dict.set("gPlasticValuesArray", ValueArray{0.5, 0.6, 0.7});
    dict.set("gPlasticFlagsArray", ValueArray{true, false});
    // A single colour serves all faces, so face 2 reads a specular of 0.2. Shininess is a list
    // instead: face 0 takes 5 and the faces after it get 1.
    dict.set("gMatSpecular", "{{0.2, 0.2}, {0.2, 1}}");
    dict.set("gMatShininess", ValueArray{5.0});
    dict.set("gMatAmbient", "{{0.1, 0.1}, {0.1, 1}}");
    dict.set("mReceiveLights", false);
    // The empty first path holds the place of face 0, so the picture lands on face 1 and face 0
    // shows none.
    dict.set("gImagePaths", ValueArray{"", "wall.png"});
    dict.set("gMoviePaths", ValueArray{"clip.mov"});
    dict.set("gMoviePathsHR", ValueArray{"/media/clip-hd.mov"});
    // At this version the start is in hundredths, so 150 becomes 1.5 seconds.
    dict.set("gMovieStartArray", ValueArray{150});
    dict.set("gMovieAutorepeatArray", ValueArray{false});
    dict.set("gMovieDontRestartWhenLoopArray", ValueArray{false});
    ZTGLObject& object = make(sprite, dict);

    EXPECT_TRUE(object.GetMapOnFromFace(0));
    EXPECT_FALSE(object.GetMapOnFromFace(1));
    EXPECT_TRUE(object.GetMapOnFromFace(2));
    EXPECT_EQ(object.GetColorFromFace(0), (RGBAColor{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagReflection, 0), 0.5f);
    EXPECT_FLOAT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagReflection, 1), 0.0f);
    EXPECT_FLOAT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagReflection, 2), 0.7f);
    EXPECT_FLOAT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagSpecular, 2), 0.2f);
    EXPECT_FLOAT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagShininess, 0), 5.0f);
    EXPECT_FLOAT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagShininess, 1), 1.0f);
    EXPECT_FLOAT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagAmbient, 1), 0.1f);
    EXPECT_FALSE(object.GetReceiveLights());
    EXPECT_EQ(object.GetImageObj(0), nullptr);
    EXPECT_EQ(object.GetImageObj(1), cache.texture("wall.png"));
    EXPECT_EQ(object.GetMovieObj(0), cache.texture("clip.mov"));
    EXPECT_EQ(object.GetHRMoviePathNameOfFaceOfTexture(0, 1), "/media/clip-hd.mov");
    EXPECT_FLOAT_EQ(cache.texture("clip.mov")->startAt, 1.5f);
    EXPECT_FALSE(cache.texture("clip.mov")->autoRepeat);
    EXPECT_FALSE(cache.texture("clip.mov")->dontRestartWhenLoop);
    // The movie and the reflection have textures on face 0 and the image does not, so units 1 and
    // 2 are mapped and 0 is not.
    EXPECT_EQ(object.face(0)->mappedUnits, (std::vector<int>{1, 2}));
}

// The faces read from the oldest keys keep the reflection map they were made with instead of taking it again:
// each slot, its coordinates and the media kind later coordinates follow must be as if every named medium had
// been set anew, and faces whose slots are alike share one copy of them.
TEST_F(SceneObjectTest, OldestKeysGiveTheSlotsOfMediaSetAnew)
{
    const QString reflection = cache.reflectionMapPath();
    // The cases differ in which face or unit gets a medium and in whether an opacity or a map
    // changes, since each of these decides anew which faces still have slots alike.
    const std::pair<const char*, Dict> cases[] = {
        {"no media", Dict()},
        {"image on the first face", Dict{{"gImagePaths", ValueArray{"wall.png"}}}},
        {"image on the second face", Dict{{"gImagePaths", ValueArray{"", "wall.png"}}}},
        {"composition on the first face", Dict{{"gMoviePaths", ValueArray{"scene.qtz"}}}},
        {"reflection opacities", Dict{{"gPlasticValuesArray", ValueArray{0.5, 0.5, 0.7}}}},
        {"partial image map", Dict{{"gImagePaths", ValueArray{"wall.png", "wall.png"}},
                                   {"gImageFrames", ValueArray{"{{0, 0.25}, {1, 0.5}}"}}}},
    };
    for (const auto& [name, oldKeys] : cases) {
        SCOPED_TRACE(name);
        Dict dict = facesDict(4);
        for (const auto& [key, value] : oldKeys)
            dict.set(key, value);
        FakeSprite sprite("read");
        ZTGLObject& object = make(sprite, dict);
        FakeSprite againSprite("set anew");
        ZTGLObject& setAnew = make(againSprite, dict);
        // Sets each named medium again on the second object, which is the long way that the first
        // object's reading must match. Empty paths are skipped, as setting them would only empty
        // the slot.
        for (int f = 0; f < 4; ++f)
            for (int k = 0; k < setAnew.face(f)->slots.heldCount(); ++k)
                if (const QString path = setAnew.slot(f, k)->path; !path.isEmpty())
                    setAnew.SetTexPathFaceIndexTexIndex(path, f, k);
        // Two objects of four faces use the map 8 times. Setting it again must first give back the
        // old use, or the count would climb.
        EXPECT_EQ(cache.users(reflection), 8);

        // Coordinates computed from now on follow the kind of the last medium set.
        for (ZTGLObject* o : {&object, &setAnew})
            o->SetMapRectToTextureOfFace(QRectF(0.0, 0.25, 1.0, 0.5), TextureSlot::kReflectionUnit, 1);
        for (int f = 0; f < 4; ++f) {
            EXPECT_EQ(object.GetTexObjOfFaceOfTexture(f, TextureSlot::kReflectionUnit),
                      cache.texture(reflection));
            EXPECT_EQ(object.face(f)->mappedUnits, setAnew.face(f)->mappedUnits) << "face " << f;
            for (int k = 0; k < object.face(f)->slots.count(); ++k)
                EXPECT_TRUE(*object.slot(f, k) == *setAnew.slot(f, k)) << "face " << f << " unit " << k;
            // Each pair of faces is tested in both directions: slots that are alike must be one
            // copy, and slots that differ must not be.
            for (int g = 0; g < f; ++g) {
                bool alike = true;
                for (int k = 0; k < object.face(f)->slots.count(); ++k)
                    alike = alike && *object.slot(f, k) == *object.slot(g, k);
                EXPECT_EQ(object.face(f)->slots.sharesWith(object.face(g)->slots), alike) << f << " " << g;
            }
        }
        EXPECT_EQ(PropertyListCodec::toBinary(Value(object.GetCastDict())),
                  PropertyListCodec::toBinary(Value(setAnew.GetCastDict())));
    }
    // The objects of each case ended with their pass of the loop, so no use may be left in the
    // cache.
    EXPECT_EQ(cache.totalUsers(), 0);
}

// ---- Faces and slots ----

TEST_F(SceneObjectTest, FaceColourAndEmissionGiveTheOpenGLEmission)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    // The emission is the colour times the emission factor: 0.5 with (1, 0.5, 0) gives (0.5, 0.25,
    // 0), and alpha stays 1. The colour is set last, so it too has to renew the product.
    object.SetEmissionToFace(0.5f, 0);
    object.SetColorToFace(RGBAColor{1, 0.5f, 0, 1}, 0);
    EXPECT_EQ(object.face(0)->glEmission, (RGBAColor{0.5f, 0.25f, 0, 1}));
}

TEST_F(SceneObjectTest, PartialMapClampsToTheBorderUnlessRepeated)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
    // A map half as wide doubles the texture scale, 1 / 0.5 = 2. Pictures are turned over
    // vertically, so the offset along y is minus the sum of origin and height: -(0.25 + 0.5) =
    // -0.75.
    object.SetMapRectToTextureOfFace(QRectF(0.25, 0.25, 0.5, 0.5), 0, 0);
    EXPECT_EQ(object.slot(0, 0)->wrap, GL_CLAMP_TO_BORDER);
    EXPECT_FLOAT_EQ(object.slot(0, 0)->textureScale[0], 2.0f);
    EXPECT_FLOAT_EQ(object.slot(0, 0)->textureOffset[1], -0.75f);

    // Repeating wins over the border that a partial map would otherwise get, and the texture has
    // to be told as well as the slot.
    object.SetTexFillModeFaceIndexTexIndex(2, 0, 0);
    EXPECT_EQ(object.slot(0, 0)->wrap, GL_REPEAT);
    EXPECT_EQ(cache.texture("a.png")->wrap, GL_REPEAT);
}

// A map of no width or height (a document's, or a control taken to 0) is drawn as one of size 1, the size
// old documents' empty maps were always given: the texture is never scaled without bound.
TEST_F(SceneObjectTest, AnEmptyMapIsDrawnAsOneOfSizeOneAndKeptAsStored)
{
    struct Case
    {
        QRectF map;
        float scale[2];
        float offset[2];
    };
    // A width or height that is empty counts as 1 in the scale and the offset. For origin (0.25,
    // 0.5) with no size, the scale is (1, -1) and the offset (-0.25, -(0.5 + 1)). The size of
    // 1e-40 is above zero, but its inverse is too large for a float, so it counts as empty too.
    const Case cases[] = {
        {QRectF(0.25, 0.5, 0, 0), {1, -1}, {-0.25f, -1.5f}},
        {QRectF(0, 0, 0.5, 0), {2, -1}, {0, -1}},
        {QRectF(0, 0, -0.0, 0.25), {1, -4}, {0, -0.25f}},
        {QRectF(0, 0, 1e-40, 1e-40), {1, -1}, {0, -1}},
    };
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
    for (const Case& c : cases) {
        object.SetMapRectToTextureOfFace(c.map, 0, 0);
        const TextureSlot& slot = *object.slot(0, 0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_FLOAT_EQ(slot.textureScale[i], c.scale[i]) << c.map.width() << " " << c.map.height();
            EXPECT_FLOAT_EQ(slot.textureOffset[i], c.offset[i]) << c.map.width() << " " << c.map.height();
        }
        // Only the drawing uses the replaced size. The map reads back as it was given, so saving
        // does not change a document.
        EXPECT_EQ(object.GetRectFromTexIndexOfFace(0, 0), c.map);
    }
}

TEST_F(SceneObjectTest, TextureParameterTagsSetAndGet)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    // The tags of a movie are kept only on a slot that shows one, so the movie comes first.
    object.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
    struct Case
    {
        int tag;
        float value;
    };
    const Case cases[] = {{2000, 1},    {2001, 3},    {2002, 0.4f}, {2003, 3}, {2004, 0.1f},
                          {2005, 0.2f}, {2006, 0.3f}, {2007, 0.6f}, {2010, 4}, {2011, 0},
                          {2012, 1},    {2015, 45},   {2024, 2}};
    for (const Case& c : cases) {
        object.SetTextureParameterOfFaceOfTextureToValue(c.tag, 0, 1, c.value);
        EXPECT_FLOAT_EQ(object.GetTextureParameterOfFaceOfTexture(c.tag, 0, 1), c.value) << c.tag;
    }
    // These two tags are read without having been set. The unit 99 and the face -1 lie outside the
    // lists and answer 0.
    EXPECT_EQ(object.GetTextureParameterOfFaceOfTexture(2008, 0, 1), 2.0f);
    EXPECT_EQ(object.GetTextureParameterOfFaceOfTexture(2016, 0, 1), 0.0f);
    EXPECT_EQ(object.GetTextureParameterOfFaceOfTexture(2002, 0, 99), 0.0f);
    EXPECT_EQ(object.GetTextureParameterOfFaceOfTexture(2002, -1, 1), 0.0f);
}

TEST_F(SceneObjectTest, MovieTagsStoreNothingOnSlotsWithoutMovie)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    // Unit 0 is the image unit and is empty, so the 9 seconds have nowhere to go and must not be
    // kept for a movie set later.
    object.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagMovieStart, 0, 0, 9.0f);
    EXPECT_EQ(object.slot(0, 0)->movieStart, 0.0f);
}

TEST_F(SceneObjectTest, SurfaceEditsAreIgnoredWhileTheSpriteIsLocked)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    // The same call is made locked and unlocked: the first leaves the starting 0, the second
    // stores 40, so the lock alone makes the difference.
    sprite.locked = true;
    object.SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagShininess, 0, 40.0f);
    EXPECT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagShininess, 0), 0.0f);
    sprite.locked = false;
    object.SetSurfaceParameterOfFaceToValue(ZTGLObject::kTagShininess, 0, 40.0f);
    EXPECT_EQ(object.GetSurfaceParameterOfFace(ZTGLObject::kTagShininess, 0), 40.0f);
}

TEST_F(SceneObjectTest, UnknownMediaLeavesTheSlotAndUnreadableMediaEmptiesIt)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
    // A text file is no known medium, and the slot is left as it was. A picture that is known but
    // cannot be read empties the slot instead and returns the use of the earlier picture.
    object.SetTexPathFaceIndexTexIndex("notes.txt", 0, 0);
    EXPECT_EQ(object.GetImageObj(0), cache.texture("a.png"));

    cache.unreadable.push_back("broken.png");
    object.SetTexPathFaceIndexTexIndex("broken.png", 0, 0);
    EXPECT_EQ(object.GetImageObj(0), nullptr);
    EXPECT_EQ(cache.users("a.png"), 0);
}

// Undo reads a slot's dictionary back into the live object: a slot that named a path which cannot show
// (leading out of the document folder, or naming no picture or movie) shows nothing again, not the media
// put on it since.
TEST_F(SceneObjectTest, ASlotReadBackToAPathThatCannotShowLetsGoOfItsMedia)
{
    // Answers an empty path for names that lead upwards and returns other names unchanged. The two
    // names below therefore fail in different ways: one has no place on disk, the other is no kind
    // of medium.
    class RefusingServices : public FakeServices
    {
    public:
        QString GetAbsolutePathName(const QString& path) const override
        {
            return path.startsWith("../") ? QString() : path;
        }
    } refusing;
    for (const QString& named : {QString("../outside.png"), QString("notes.txt")}) {
        SCOPED_TRACE(named.toStdString());
        FakeSprite sprite("a");
        ZTGLObject& object = make(sprite, facesDict(1));
        // The slot remembers the name although nothing is shown, and the dictionary taken next
        // carries it. That is the state undo has to bring back.
        ASSERT_TRUE(object.SetTexDictFaceIndexTexIndex(Dict{{"mapPath", named}}, 0, 0));
        const Dict before = object.GetTexFromFaceTexIndex(0, 0).dict();
        ASSERT_EQ(object.GetImageObj(0), nullptr);

        object.SetTexPathFaceIndexTexIndex("b.png", 0, 0);
        object.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
        ASSERT_EQ(cache.users("b.png"), 1);
        const Dict movieBefore = Dict{{"mapPath", named}};
        // Reading the old dictionary back has to release the picture put on since. Keeping it
        // because the old name cannot be shown would leave a medium the dictionary does not name.
        object.SetTexDictFaceIndexTexIndex(before, 0, 0);
        object.SetTexDictFaceIndexTexIndex(movieBefore, 0, 1);
        EXPECT_EQ(object.GetImageObj(0), nullptr);
        EXPECT_EQ(object.GetMovieObj(0), nullptr);
        EXPECT_EQ(cache.users("b.png"), 0);
        EXPECT_EQ(cache.users("clip.mov"), 0);
        EXPECT_EQ(object.GetTexFromFaceTexIndex(0, 0).dict(), before);
        EXPECT_EQ(object.face(0)->mappedUnits, std::vector<int>{TextureSlot::kReflectionUnit})
            << "only the reflection is drawn";
    }
}

TEST_F(SceneObjectTest, MoviesStartOnceAndFollowTheirSlotWhilePlaying)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(2));
    object.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
    object.SetTexPathFaceIndexTexIndex("clip.mov", 1, 1);
    FakeTexture* movie = cache.texture("clip.mov");
    // Both faces show the same file, so the list holds the texture once.
    ASSERT_EQ(object.GetMovieObjArray(), std::vector<MediaTexture*>{movie});

    object.StartMedia(0);
    // A second start does nothing, since both faces are already counted, and the same holds for
    // the second stop.
    object.StartMedia(0);
    EXPECT_EQ(movie->starts, 2); // one per face showing it; the texture counts them
    object.StopMedia();
    object.StopMedia();
    EXPECT_EQ(movie->stops, 2);

    services.playing = true;
    // Brings the starts to 4. Switching face 0 off adds the third stop and switching it on again
    // the fifth start, while face 1 plays on untouched.
    object.StartMedia(0);
    object.SetSpriteTime(120);
    object.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 0);
    EXPECT_EQ(movie->stops, 3);
    object.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 1);
    EXPECT_EQ(movie->starts, 5);
    // The movie has to join at the sprite's present time, not at its beginning: a sprite time of
    // 120 comes to 2 seconds.
    EXPECT_FLOAT_EQ(movie->mediaTime, 2.0f);
    object.StopMedia();
    EXPECT_EQ(movie->stops, movie->starts);
}

// A movie shared by faces and sprites plays while any of them counts a start: every start the object makes
// must be stopped once, whatever happens to the slot in between.
TEST_F(SceneObjectTest, EveryMovieStartIsStoppedOnceWhateverTheSlotGoesThrough)
{
    struct Case
    {
        const char* name;
        std::function<void(ZTGLObject&)> edit;
    };
    // Each edit touches a slot whose movie is playing. Some must add no start or stop, some must
    // stop the movie at once, and some must stop it and start again or start another.
    const Case cases[] = {
        {"switched on again",
         [](ZTGLObject& o) { o.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 1); }},
        {"switched off twice",
         [](ZTGLObject& o) {
             o.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 0);
             o.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 0);
         }},
        {"switched off and on",
         [](ZTGLObject& o) {
             o.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 0);
             o.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 1);
         }},
        {"emptied", [](ZTGLObject& o) { o.SetTexPathFaceIndexTexIndex(QString(), 0, 1); }},
        {"given another movie", [](ZTGLObject& o) { o.SetTexPathFaceIndexTexIndex("other.mov", 0, 1); }},
        {"read off from a dictionary",
         [](ZTGLObject& o) {
             Dict slot = o.GetTexFromFaceTexIndex(0, 1).dict();
             slot.set("mapOn", false);
             o.SetTexDictFaceIndexTexIndex(slot, 0, 1);
         }},
        {"its face removed", [](ZTGLObject& o) { o.RemoveSurfaceAtIndexes({0}); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new cache for every case begins its counters at 0, so an imbalance cannot carry over
        // into the next case or cancel out there.
        FakeMediaCache perCase;
        FakeServices playing;
        playing.playing = true;
        FakeSprite other("other");
        // A second object keeps the same movie in use and started, so the texture outlives the
        // edits and its counters can still be read at the end.
        ZTGLObject& sharing = make(other, facesDict(1));
        sharing.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
        sharing.StartMedia(0);
        {
            FakeSprite sprite("a");
            ZTGLObject& object = make(sprite, facesDict(2));
            object.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
            object.StartMedia(0);
            test.edit(object);
            // The object is destroyed right after this stop. Its destructor must not stop the
            // movies a second time.
            object.StopMedia();
        }
        sharing.StopMedia();
        // All movies of the case are compared, so one the edit brought in must be balanced as well
        // as the one it replaced.
        for (const auto& [path, movie] : perCase.textures)
            EXPECT_EQ(movie->stops, movie->starts) << path.toStdString();
    }
}

TEST_F(SceneObjectTest, AMovieSwitchedOnWhileItsSpriteDoesNotPlayItDoesNotStart)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    object.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
    // The program is playing, but this object was never started. Switching the unit on must ask
    // for both, or it would make a start that nobody stops.
    services.playing = true;
    object.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 0);
    object.SetTextureParameterOfFaceOfTextureToValue(ZTGLObject::kTagTexOn, 0, 1, 1);
    EXPECT_EQ(cache.texture("clip.mov")->starts, 0);
    EXPECT_EQ(cache.texture("clip.mov")->stops, 0);
}

TEST_F(SceneObjectTest, AnObjectLetGoOfWhileItsMoviesPlayStopsThem)
{
    FakeSprite other("other");
    ZTGLObject& sharing = make(other, facesDict(1));
    sharing.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
    sharing.StartMedia(0);
    {
        FakeSprite sprite("a");
        ZTGLObject& object = make(sprite, facesDict(3));
        for (int f = 0; f < 3; ++f)
            object.SetTexPathFaceIndexTexIndex("clip.mov", f, 1);
        // Starts the movie once per face and is never followed by a stop, so the three stops have
        // to come from the destructor.
        object.StartMedia(0);
    }
    FakeTexture* movie = cache.texture("clip.mov");
    // One start from the other object and three from this one make 4. Only three were stopped, so
    // the other object's movie plays on until it stops it itself.
    EXPECT_EQ(movie->starts, 4);
    EXPECT_EQ(movie->stops, 3);
    sharing.StopMedia();
    EXPECT_EQ(movie->stops, 4);
}

// A composition's frames stand upright and a picture's are read top row first: each slot keeps its own way
// up when its map changes, whatever medium another face of the object took last.
TEST_F(SceneObjectTest, EachSlotKeepsItsOwnWayUpWhateverOtherSlotsShow)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(2));
    // The picture is set first and the composition last, so an object that kept one orientation
    // for all slots would now have the composition's.
    object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
    object.SetTexPathFaceIndexTexIndex("anim.qtz", 1, 1);
    const QRectF quarter(0.25, 0.25, 0.5, 0.5);
    object.SetTexRectFaceIndexTexIndex(quarter, 0, 0);
    // The picture is turned over: its scale is -2 and its offset -(0.25 + 0.5).
    EXPECT_FLOAT_EQ(object.slot(0, 0)->textureScale[1], -2.0f) << "a picture";
    EXPECT_FLOAT_EQ(object.slot(0, 0)->textureOffset[1], -0.75f);
    // Reverses the order, with a picture set last on the same face. The composition must still
    // stand upright, with a scale of 2 and an offset of -0.25.
    object.SetTexPathFaceIndexTexIndex("b.png", 1, 0);
    object.SetTexRectFaceIndexTexIndex(quarter, 1, 1);
    EXPECT_FLOAT_EQ(object.slot(1, 1)->textureScale[1], 2.0f) << "a composition";
    EXPECT_FLOAT_EQ(object.slot(1, 1)->textureOffset[1], -0.25f);
}

// A high-resolution movie that cannot be opened leaves the export the movie the face shows, and the face
// keeps it after the export: an emptied slot's movie would be no longer in use, and a save would delete it.
TEST_F(SceneObjectTest, AHighResolutionMovieThatCannotOpenKeepsTheMovieShown)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    object.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
    object.SetMoviePathHRToFace("gone-hd.mov", 0);
    cache.unreadable.push_back("gone-hd.mov");
    FakeTexture* movie = cache.texture("clip.mov");

    // The swap fails to open the file and must leave the slot as it is, so the movie is still
    // there for the export and for the swap back.
    object.ChangeLRMoviesToHRMovies();
    EXPECT_EQ(object.GetMovieObj(0), movie);
    object.ChangeHRMoviesToLRMovies();
    EXPECT_EQ(object.GetMovieObj(0), movie);
    // One use after both swaps shows that the failed attempt neither took a second use nor gave
    // the only one away.
    EXPECT_EQ(cache.users("clip.mov"), 1);
    EXPECT_EQ(object.face(0)->mappedUnits, (std::vector<int>{1, 2}));
}

TEST_F(SceneObjectTest, HighResolutionSwapSkipsTheSameFileInAnotherCase)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(2));
    object.SetTexPathFaceIndexTexIndex("clip.mov", 0, 1);
    object.SetMoviePathHRToFace("clip-hd.mov", 0);
    object.SetTexPathFaceIndexTexIndex("other.mov", 1, 1);
    // Names the movie already shown, in capitals. The comparison ignores case, so this face is
    // left alone while the other is swapped.
    object.SetMoviePathHRToFace("OTHER.MOV", 1);

    object.ChangeLRMoviesToHRMovies();
    EXPECT_EQ(object.GetMovieObj(0), cache.texture("clip-hd.mov"));
    EXPECT_EQ(object.GetMovieObj(1), cache.texture("other.mov"));
    // While the larger movie is shown, the usual one is given back, so only one of them is in use
    // at a time. The swap back does the same the other way round.
    EXPECT_EQ(cache.users("clip.mov"), 0);

    object.ChangeHRMoviesToLRMovies();
    EXPECT_EQ(object.GetMovieObj(0), cache.texture("clip.mov"));
    EXPECT_EQ(cache.users("clip-hd.mov"), 0);
    // The saved path must be the usual movie again. If the swap left its own path in the slot, a
    // save after an export would name the large file.
    EXPECT_EQ(object.GetCastDict()
                  .getArray("mSurfacesArray")[0]
                  .dict()
                  .getArray("gFaceTexturesArray")[1]
                  .dict()
                  .getString("mapPath"),
              "clip.mov");
}

// ---- Parameters, settings and selection ----

TEST_F(SceneObjectTest, ParametersOutsideTheTableChangeNothing)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite);
    SpriteValueTables tables;
    tables[0] = {1, 2, 3};
    object.SetCanDraw(true);
    // The table has three entries and time 5 lies beyond them, so the last entry, 3, is used.
    object.CalculatePositionAtSpriteTime(&tables, 5);
    EXPECT_EQ(object.GetTimeParameter(0), 3.0f); // read from the last entry
    // 76 is the first number outside the table and must leave even the time alone. 75 is the last
    // one inside, and setting it marks the calculated values stale by putting the time to -1.
    object.SetTimeParameterTo(76, 9.0f);
    EXPECT_EQ(object.spriteTime(), 5);
    object.SetTimeParameterTo(75, 9.0f);
    EXPECT_EQ(object.spriteTime(), -1);
    EXPECT_EQ(object.GetTimeParameter(76), 0.0f);
    EXPECT_EQ(object.IncrementParameterTo(-1, 1.0f), 0.0f);
    EXPECT_EQ(object.IncrementParameterTo(76, 1.0f), 0.0f);
}

TEST_F(SceneObjectTest, StageDragsScaleDepthAndSizeOrMoveTheSelectedMap)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    // The same drag of 1 counts differently by parameter: depth is multiplied by 5, the size grows
    // by 2 from 300 to 302, and the position takes it as it is.
    EXPECT_EQ(object.IncrementParameterTo(2, 1.0f), 5.0f);
    EXPECT_EQ(object.IncrementParameterTo(6, 1.0f), 302.0f);
    EXPECT_EQ(object.IncrementParameterTo(0, 1.0f), 1.0f);

    // With a texture selected, drags go to its map instead of the object. The call then answers 0,
    // the map moves to x 0.25, and the position keeps the 1 from before.
    object.SelectTextureOfFace(0, 0);
    EXPECT_EQ(object.IncrementParameterTo(3, 1.0f), 0.0f);
    EXPECT_EQ(object.IncrementParameterTo(0, 0.25f), 0.0f);
    EXPECT_EQ(object.GetMapRectOfFaceOfTexture(0, 0), QRectF(0.25, 0, 1, 1));
    EXPECT_EQ(object.GetTimeParameter(0), 1.0f);
}

TEST_F(SceneObjectTest, SlicesRadiusAndWindingFollowTheirRules)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite);
    // Counts of zero or less fall back to 64, counts above 128 are cut to 128, and 12 is kept. The
    // radius below is held at 0 when a negative one is given.
    for (auto [given, kept] : {std::pair{0, 64}, {500, 128}, {-3, 64}, {12, 12}}) {
        object.SetSlices(given);
        EXPECT_EQ(object.GetSlices(), kept) << given;
    }
    object.SetRadius(-1.0f);
    EXPECT_EQ(object.GetRadius(), 0.0f);

    EXPECT_EQ(object.frontFace(), GLenum(GL_CCW));
    EXPECT_EQ(object.frontNormalFace(), 1.0f);
    EXPECT_EQ(object.backNormalFace(), -1.0f);
    // Inverting changes the winding and both normal signs together. Changing only one of them
    // would light the faces from the wrong side.
    object.SetInvertNormals(true);
    EXPECT_EQ(object.frontFace(), GLenum(GL_CW));
    EXPECT_EQ(object.frontNormalFace(), -1.0f);
    EXPECT_EQ(object.backNormalFace(), 1.0f);
}

TEST_F(SceneObjectTest, DeselectingClearsFaceSelectionAndMultiSelection)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(1));
    object.SetCanDraw(true);
    object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
    object.SetSelected(true);
    object.SetSelectedMulti(true);
    EXPECT_EQ(object.strokeColor(), gMultiSelectionColor);
    // Selecting the image of a face must not also select a movie, which answers -1.
    object.SelectImageFace(0);
    EXPECT_EQ(object.ImageFaceSelected(), 0);
    EXPECT_EQ(object.MovieFaceSelected(), -1);

    // Ending the selection clears everything that hangs on it, and the outline returns to the
    // ordinary selection colour for the next time.
    object.SetSelected(false);
    EXPECT_EQ(object.FaceSelected(), -1);
    EXPECT_EQ(object.TextureSelected(), -1);
    EXPECT_FALSE(object.selectedMulti());
    EXPECT_EQ(object.strokeColor(), gSelectionColor);
}

// An image selected as such names the face that Delete acts on: choosing another face or unit ends that
// selection, choosing the same one keeps it.
TEST_F(SceneObjectTest, ChoosingAnotherFaceOrUnitEndsTheImageSelection)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, facesDict(2));
    object.SetCanDraw(true);
    object.SetTexPathFaceIndexTexIndex("a.png", 0, 0);
    const struct
    {
        int unit;
        int face;
        // Choosing the same unit and face keeps the image selection. Another unit, another face or
        // the face -1, which stands for none, ends it.
        int imageFace;
    } cases[] = {{0, 0, 0}, {1, 0, -1}, {0, 1, -1}, {0, -1, -1}};
    for (const auto& c : cases) {
        // The image is selected anew in each pass, because the case before may have ended the
        // selection.
        object.SelectImageFace(0);
        ASSERT_EQ(object.ImageFaceSelected(), 0);
        object.SelectTextureOfFace(c.unit, c.face);
        EXPECT_EQ(object.ImageFaceSelected(), c.imageFace) << "unit " << c.unit << " of face " << c.face;
        EXPECT_EQ(object.MovieFaceSelected(), -1);
    }
}

// ---- Undo snapshots ----

TEST_F(SceneObjectTest, UndoSnapshotsHoldTheListedKeysOnly)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite);
    // An empty list of keys gives an empty snapshot, not the whole dictionary.
    EXPECT_TRUE(object.GetUndoCastDictWithKeys({}).empty());

    // A key the object does not write, here mSlices, is left out. The script key is kept with a
    // null value, because restoring needs to know that there was no script.
    const Dict snapshot = object.GetUndoCastDictWithKeys({"mWireFrame", "mSlices", "scriptCastDict"});
    EXPECT_EQ(snapshot, (Dict{{"mWireFrame", false}, {"scriptCastDict", Value()}}));

    object.SetWireFrame(true);
    object.SetUndoCastDictWithDict(snapshot);
    EXPECT_EQ(object.polygonMode(), GL_FILL);
    // A snapshot with one key changes that setting and leaves the others, so undo steps can stay
    // small.
    object.SetUndoCastDictWithDict(Dict{{"mWireFrame", true}});
    EXPECT_EQ(object.polygonMode(), GL_LINE);
}

TEST_F(SceneObjectTest, RestoringANullScriptRemovesTheScriptAttachedSince)
{
    FakeSprite sprite("a");
    ZTGLObject& object = make(sprite, Dict{{"scriptCastDict", Dict{{"event", 2}}}});
    ASSERT_TRUE(object.GetCastDict().contains("scriptCastDict"));
    // A null value means there was no script and removes the present one. A snapshot without the
    // key would leave it attached.
    object.SetUndoCastDictWithDict(Dict{{"scriptCastDict", Value()}});
    EXPECT_FALSE(object.GetCastDict().contains("scriptCastDict"));

    // The object has no script any more, so an event of -1 must leave the outlets enabled.
    services.scriptOutletsEnabled = true;
    object.SetEvent(-1);
    EXPECT_TRUE(services.scriptOutletsEnabled);
}

// ---- Position links ----

class LinkTest : public SceneObjectTest
{
protected:
    LinkTest()
    {
        for (FakeSprite* sprite : {&a, &b, &c}) {
            make(*sprite);
            // The place is taken from the size before the entry is added, so A, B and C get the
            // indexes {0}, {1} and {2}. The link tests rely on these numbers.
            services.tree[{static_cast<int>(services.tree.size())}] = sprite;
        }
    }
    // Sprites going away tell the objects that follow them, as the sprite tree does.
    ~LinkTest() override
    {
        // Runs before the sprites are destroyed, so every link is undone while both of its ends
        // still exist.
        for (FakeSprite* sprite : {&a, &b, &c})
            sprite->object->LinkPositionsToSprite(nullptr);
    }

    FakeSprite a{"A"};
    FakeSprite b{"B"};
    FakeSprite c{"C"};
};

TEST_F(LinkTest, LinkRegistersAnOwnerAndUnlinkingDropsIt)
{
    ASSERT_TRUE(a.object->LinkPositionsToSprite(&b));
    // A link is kept at both ends: A knows its target and B lists A as an owner. Unlinking must
    // clear both, or B would go on telling a follower that has left.
    EXPECT_EQ(b.owners, std::vector<ObjectSprite*>{&a});
    EXPECT_EQ(a.object->linkedCast(), b.object.get());
    EXPECT_EQ(a.object->GetPositionsLinkedSpriteName(), "B");
    EXPECT_EQ(services.shownLink, &b);
    // The link is saved as the target's place in the tree, which is {1} for B, and the key
    // disappears with the link.
    EXPECT_EQ(a.object->GetCastDict().value("linkedPosSpriteHierarchicalIndex"), (ValueArray{1}));

    a.object->LinkPositionsToSprite(nullptr);
    EXPECT_TRUE(b.owners.empty());
    EXPECT_EQ(a.object->GetPositionsLinkedSpriteName(), "");
    EXPECT_FALSE(a.object->GetCastDict().contains("linkedPosSpriteHierarchicalIndex"));
}

TEST_F(LinkTest, LinksThatWouldCloseALoopAreRefused)
{
    LogCapture log;
    EXPECT_FALSE(a.object->LinkPositionsToSprite(&a));
    // Builds the chain A to B to C, so C following A would close a loop through two links, which a
    // check of the direct target alone would not see.
    ASSERT_TRUE(a.object->LinkPositionsToSprite(&b));
    ASSERT_TRUE(b.object->LinkPositionsToSprite(&c));
    EXPECT_FALSE(c.object->LinkPositionsToSprite(&a));
    EXPECT_EQ(c.object->linkedSprite(), nullptr);
    EXPECT_TRUE(log.contains("refused"));
    // Asks whether the given sprite can be reached by following links from this object. C counts
    // as reaching itself, B reaches C directly, and C has no link that could lead to A.
    EXPECT_TRUE(c.object->IsCircularLinkedSprite(&c));
    EXPECT_TRUE(b.object->IsCircularLinkedSprite(&c));
    EXPECT_FALSE(c.object->IsCircularLinkedSprite(&a));
}

TEST_F(LinkTest, LinksReadFromADocumentAreCheckedForLoops)
{
    // A document in which A follows B and B follows A.
    const HierarchicalIndex ofA({0});
    const HierarchicalIndex ofB({1});
    // B is linked first and finds no loop. A then finds that B already leads back to it and is
    // refused, so the order of reading decides which link survives.
    b.object->LinkMeToSpritesWithDict(&ofA);
    a.object->LinkMeToSpritesWithDict(&ofB);
    EXPECT_EQ(b.object->linkedSprite(), &a);
    EXPECT_EQ(a.object->linkedSprite(), nullptr);
    // The stored index goes too, so the refused link is not written out again by the next save.
    EXPECT_FALSE(a.object->linkedPosSpriteHierarchicalIndex().has_value());
}

TEST_F(LinkTest, RemovingLinksToAnUnrelatedSpriteKeepsTheLinkButMarksStale)
{
    a.object->LinkPositionsToSprite(&b);
    // Gives the object a valid time, so the change to -1 below can be seen.
    a.object->SetSpriteTime(4);
    // C is not the target, so the link stays, but the values are marked stale and will be
    // calculated again.
    a.object->RemoveAllLinksToMe(&c);
    EXPECT_EQ(a.object->linkedSprite(), &b);
    EXPECT_EQ(a.object->spriteTime(), -1);
    a.object->RemoveAllLinksToMe(&b);
    EXPECT_EQ(a.object->linkedSprite(), nullptr);
    EXPECT_TRUE(b.owners.empty());
}

// A camera-like object whose eye link is set without any check, so loops can exist already.
class AimedObject : public ZTGLObject, public AimedSpriteLinks
{
public:
    // The loop check asks for the eye through this interface and has to follow it like a position
    // link.
    ObjectSprite* eyeSprite() const override { return eye; }
    ObjectSprite* eye = nullptr;
};

TEST_F(LinkTest, LoopCheckFollowsEyeLinksAndEndsOnLoopsAlreadyThere)
{
    FakeSprite camera("camera");
    auto aimed = std::make_unique<AimedObject>();
    aimed->initWithSpriteCastDict(&camera, Dict());
    aimed->eye = &a;
    // The bare pointer is taken before the sprite receives the object and stays valid while the
    // sprite owns it.
    AimedObject* cameraObject = aimed.get();
    camera.object = std::move(aimed);

    // The camera looks at A, so A following the camera would close a loop through the eye. B is
    // not looked at yet and may follow it.
    EXPECT_FALSE(a.object->LinkPositionsToSprite(&camera));
    ASSERT_TRUE(b.object->LinkPositionsToSprite(&camera));
    // Make a loop behind the check's back: camera looks at B, B follows the camera.
    cameraObject->eye = &b;
    // The camera leads to B and B back to the camera. The walk must notice where it has been, or
    // the question about C, which lies on neither link, would never end.
    EXPECT_TRUE(cameraObject->IsCircularLinkedSprite(&camera));
    EXPECT_FALSE(cameraObject->IsCircularLinkedSprite(&c));
    // The camera is local and goes before B does, so B has to let go of it here.
    b.object->RemoveAllLinksToMe(&camera);
}

TEST_F(LinkTest, LoopModesOutsideTheThreeAreRefused)
{
    FakeSprite d("D");
    // A mode of 7 in a dictionary becomes 0. The setter treats a bad mode differently and keeps
    // the last good one, so 2 survives the -1.
    ZTGLObject& object = make(d, Dict{{"mLinkedSpriteLoopMode", 7}});
    EXPECT_EQ(object.linkedSpriteLoopMode(), 0);
    object.SetLinkedSpriteLoopMode(2);
    object.SetLinkedSpriteLoopMode(-1);
    EXPECT_EQ(object.linkedSpriteLoopMode(), 2);
}

// ---- Registry ----

TEST_F(SceneObjectTest, RegistryMakesOnlyTheProgramsClasses)
{
    FakeSprite sprite("Folder", kCastKindGroup);
    auto group = SceneObjectRegistry::CreateCastFromDict(&sprite, Dict{{"className", "ZTGLGroup"}});
    ASSERT_NE(dynamic_cast<ZTGLGroup*>(group.get()), nullptr);
    EXPECT_EQ(SceneObjectRegistry::GetCastKind("ZTGLGroup"), 0);
    EXPECT_EQ(SceneObjectRegistry::GetCastKind("ZTGLCamera"), kCastKindCamera);
    EXPECT_EQ(SceneObjectRegistry::GetCastKind("ZTGLLight"), kCastKindLight);

    LogCapture log;
    // A foreign class, the plain base class, an empty name and a name in the wrong case are all
    // refused. Names must match exactly, and a refusal gives null and a log line that names the
    // sprite and the class.
    for (const char* name : {"NSObject", "ZTGLObject", "", "ztglgroup"}) {
        EXPECT_EQ(SceneObjectRegistry::CreateCastFromDict(&sprite, Dict{{"className", name}}), nullptr)
            << name;
        EXPECT_TRUE(log.contains(
            QString("ZTSprite Folder - CreateCastFromDict of className %1 - castClass failed to load")
                .arg(name)));
    }
    CastParameterFlags flags;
    // An unknown class is reported by the return value, so a caller has to check it before using
    // the flags.
    EXPECT_FALSE(SceneObjectRegistry::GetCastParameterFlags("NSObject", flags));
}

} // namespace
