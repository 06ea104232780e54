#include "Objects/FaceSet.h"
#include "Objects/SharedTextureDicts.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

FaceSet facesWithSlots(int faces, int units)
{
    FaceSet set;
    set.resize(faces);
    for (FaceRecord& record : set)
        record.slots.reset(units);
    return set;
}

Dict ownSurfaceDict(const FaceRecord& record)
{
    SharedTextureDicts fresh;
    return record.surfaceDict(fresh);
}

// Saving shares the dictionaries of alike faces and slots: one field that differs must still be written, also
// where the faces were set up holding one copy of their slots, which saving compares no further.
TEST(FaceSetTest, EveryFaceSavesItsOwnFieldsWhenItsNeighboursAreAlike)
{
    const std::pair<const char*, std::function<void(FaceRecord&)>> changes[] = {
        {"off", [](FaceRecord& f) { f.on = false; }},
        {"colour", [](FaceRecord& f) { f.colour.g = 0.5f; }},
        {"ambient", [](FaceRecord& f) { f.ambient.a = 0.25f; }},
        {"diffuse", [](FaceRecord& f) { f.diffuse.r = 0.0f; }},
        {"specular", [](FaceRecord& f) { f.specular.b = 1.0f; }},
        {"shininess", [](FaceRecord& f) { f.shininess = 12.0f; }},
        {"emission", [](FaceRecord& f) { f.setEmission(0.5f); }},
        {"projection", [](FaceRecord& f) { f.projection = 2; }},
        {"primitive", [](FaceRecord& f) { f.drawPrimitive = 7; }},
        {"texture path", [](FaceRecord& f) { f.slots.edit(1).path = "b.png"; }},
        {"texture opacity", [](FaceRecord& f) { f.slots.edit(2).opacity = 0.5f; }},
        {"texture rect", [](FaceRecord& f) { f.slots.edit(0).mapRect.setWidth(2.0); }},
        {"texture movie start", [](FaceRecord& f) { f.slots.edit(3).movieStart = 1.5f; }},
    };
    for (const auto& [name, change] : changes) {
        for (const bool sharingSlots : {false, true}) {
            SCOPED_TRACE(std::string(name) + (sharingSlots ? ", slots shared" : ""));
            FaceSet set = facesWithSlots(6, 4);
            for (FaceRecord& record : set) {
                record.slots.edit(1).path = "a.png";
                if (sharingSlots)
                    record.slots.shareIfAlike();
            }
            EXPECT_EQ(set[0].slots.sharesWith(set[5].slots), sharingSlots);
            change(set[3]);
            const ValueArray surfaces = set.surfacesArray();
            ASSERT_EQ(surfaces.size(), 6u);
            for (int f = 0; f < 6; ++f)
                EXPECT_EQ(surfaces[static_cast<size_t>(f)].dict(), ownSurfaceDict(set[f])) << "face " << f;
            EXPECT_NE(surfaces[3], surfaces[0]);
        }
    }
}

// Past the few distinct faces compared, faces still save their own dictionaries.
TEST(FaceSetTest, ManyDifferentFacesEachSaveTheirOwn)
{
    FaceSet set = facesWithSlots(40, 2);
    for (int f = 0; f < 40; ++f)
        set[f].shininess = static_cast<float>(f % 20);
    const ValueArray surfaces = set.surfacesArray();
    for (int f = 0; f < 40; ++f)
        EXPECT_EQ(surfaces[static_cast<size_t>(f)].dict(), ownSurfaceDict(set[f])) << "face " << f;
}

// Faces set up as copies of one face hold one copy of its slots, which sharing keeps to the copy it settles
// on; alike faces holding their own copies come to share it, and faces that differ keep theirs.
TEST(FaceSetTest, SharingSlotsKeepsCopiedFacesTogetherWithTheCopyTheirFirstSettlesOn)
{
    FaceSet earlier = facesWithSlots(1, 4);
    earlier[0].slots.edit(1).path = "a.png";
    earlier.shareSlotsIfAlike();

    FaceSet set = facesWithSlots(8, 4);
    set[0].slots.edit(1).path = "a.png";
    for (int f = 1; f < 4; ++f)
        set[f].slots = set[0].slots;
    set[4].slots.edit(1).path = "a.png";
    set[5].slots.edit(1).path = "b.png";
    for (int f = 6; f < 8; ++f)
        set[f].slots = set[5].slots;
    set.shareSlotsIfAlike();

    for (int f = 0; f < 5; ++f)
        EXPECT_TRUE(set[f].slots.sharesWith(earlier[0].slots)) << "face " << f;
    for (int f = 5; f < 8; ++f) {
        EXPECT_FALSE(set[f].slots.sharesWith(earlier[0].slots)) << "face " << f;
        EXPECT_TRUE(set[f].slots.sharesWith(set[5].slots)) << "face " << f;
        EXPECT_EQ(set[f].slots[1].path, "b.png") << "face " << f;
    }
}

} // namespace
