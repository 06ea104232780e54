#include "Timeline/SpriteArchive.h"

#include "Animation/SpriteLinkOrigins.h"
#include "Animation/SpritePaste.h"
#include "DocumentTreeFixture.h"
#include "Objects/CastKind.h"
#include "Objects/ZTGLCamera.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SpriteFixtures;

namespace {

// Sprites copied or saved with their links and pasted elsewhere, in the same document or another.
class SpriteArchiveLinksTest : public DocumentTreeFixture
{
protected:
    static Dict camera(const QString& name)
    {
        return spriteItem(name, kCastKindCamera, spriteDict("ZTGLCamera", 0, 100));
    }

    ZTGLCamera* cameraAt(std::initializer_list<int> positions) const
    {
        return dynamic_cast<ZTGLCamera*>(sprite(positions)->gCastOfSprite());
    }
    ObjectSprite* followedBy(std::initializer_list<int> positions) const
    {
        return sprite(positions)->gCastOfSprite()->linkedSprite();
    }

    QByteArray copy(std::initializer_list<std::initializer_list<int>> rows) const
    {
        std::vector<ZTSprite*> sprites;
        for (const auto& positions : rows)
            sprites.push_back(sprite(positions));
        return SpriteArchive::archive(SpriteArchive::PasteboardDict(sprites));
    }

    // Pastes after the row, as the paste command does with that row selected.
    void pasteAfter(std::initializer_list<int> row, const QByteArray& archive)
    {
        tree->selection().SelectNodes({node(row)});
        ASSERT_FALSE(SpritePaste::PasteSprite(*tree, archive, QString()).nodes.empty());
        endEvent();
    }
};

// Links between the copied sprites follow the copies: a camera copied with its target aims at the target's
// copy, a rider copied inside its folder rides the copied path. Undo and redo keep them.
TEST_F(SpriteArchiveLinksTest, LinksWithinTheCopiedSpritesFollowTheCopies)
{
    load({camera("Cam"), leaf("Target"), folder("F", {leaf("Path"), leaf("Rider")})});
    cameraAt({0})->LinkTargetToSprite(sprite({1}));
    ASSERT_TRUE(sprite({2, 1})->gCastOfSprite()->LinkPositionsToSprite(sprite({2, 0})));

    pasteAfter({1}, copy({{0}, {1}}));
    ASSERT_EQ(outline(), "Cam Target Cam Target F[Path Rider]");
    EXPECT_EQ(cameraAt({2})->mTargetSprite(), sprite({3}));
    EXPECT_EQ(cameraAt({0})->mTargetSprite(), sprite({1}));

    pasteAfter({0}, copy({{4}}));
    ASSERT_EQ(outline(), "Cam F[Path Rider] Target Cam Target F[Path Rider]");
    EXPECT_EQ(followedBy({1, 1}), sprite({1, 0}));
    EXPECT_EQ(followedBy({5, 1}), sprite({5, 0}));

    undoManager.undo();
    undoManager.redo();
    EXPECT_EQ(followedBy({1, 1}), sprite({1, 0}));
    EXPECT_EQ(cameraAt({3})->mTargetSprite(), sprite({4}));
}

// A link to a sprite left behind still names that sprite in its own document, wherever the paste moved it;
// in another document the sprite is not there, and the copy follows nothing rather than whatever sits at the
// old address.
TEST_F(SpriteArchiveLinksTest, LinksOutsideTheCopiedSpritesNameTheSameSpriteOrNone)
{
    load({leaf("A"), leaf("T"), camera("Cam")});
    ASSERT_TRUE(sprite({0})->gCastOfSprite()->LinkPositionsToSprite(sprite({1})));
    cameraAt({2})->LinkEyeToSprite(sprite({1}));
    const QByteArray copied = copy({{0}, {2}});

    pasteAfter({0}, copied);
    ASSERT_EQ(outline(), "A A Cam T Cam");
    EXPECT_EQ(followedBy({1}), sprite({3}));
    EXPECT_EQ(cameraAt({2})->mEyeSprite(), sprite({3}));

    load({leaf("X"), leaf("Y"), leaf("Z")});
    pasteAfter({2}, copied);
    ASSERT_EQ(outline(), "X Y Z A Cam");
    EXPECT_EQ(followedBy({3}), nullptr);
    EXPECT_EQ(cameraAt({4})->mEyeSprite(), nullptr);
}

// A sprite file saved from one document carries its links' origins too; the copy's own links hold in any
// document it is opened into.
TEST_F(SpriteArchiveLinksTest, ASpriteFileKeepsTheLinksInsideItsSprite)
{
    load({leaf("Before"), folder("F", {leaf("Path"), leaf("Rider")})});
    ASSERT_TRUE(sprite({1, 1})->gCastOfSprite()->LinkPositionsToSprite(sprite({1, 0})));
    QTemporaryDir folder;
    const QString path = folder.filePath("F.ovxobj");
    ASSERT_TRUE(SpriteArchive::SaveSpriteToFileIncludeTextures(sprite({1}), path, false));

    load({leaf("X"), leaf("Y"), leaf("Z")});
    tree->selection().SelectNodes({node({1})});
    ASSERT_FALSE(SpritePaste::PasteSpriteFile(*tree, path, QString()).nodes.empty());
    ASSERT_EQ(outline(), "X Y F[Path Rider] Z");
    EXPECT_EQ(followedBy({2, 1}), sprite({2, 0}));
}

// Archives whose sprites hold no link are written as before; one written before links carried their origins
// is read as it always was, its addresses taken in the tree pasted into, whatever sits there.
TEST_F(SpriteArchiveLinksTest, ArchivesWithoutLinksOrOriginsStayAsTheyWere)
{
    load({leaf("A"), folder("F", {leaf("B")}), leaf("T")});
    EXPECT_FALSE(SpriteArchive::PasteboardDict({sprite({0}), sprite({1})}).contains(SpriteLinkOrigins::kKey));
    EXPECT_FALSE(SpriteArchive::SpriteFileDict(node({1})->GetDict(), false, node({1}))
                     .contains(SpriteLinkOrigins::kKey));
    ASSERT_TRUE(sprite({0})->gCastOfSprite()->LinkPositionsToSprite(sprite({2})));
    Dict linked = SpriteArchive::PasteboardDict({sprite({0})});
    ASSERT_TRUE(linked.contains(SpriteLinkOrigins::kKey));

    linked.remove(SpriteLinkOrigins::kKey);
    load({leaf("X"), leaf("Y"), leaf("Z")});
    pasteAfter({2}, SpriteArchive::archive(linked));
    ASSERT_EQ(outline(), "X Y Z A");
    EXPECT_EQ(followedBy({3}), sprite({2}));
}

// The origins come with the archive from anywhere: whatever they say, a link names a pasted copy or a sprite
// of this document that the archive identifies, or nothing.
TEST_F(SpriteArchiveLinksTest, OriginsThatSayNonsenseLinkToNothingElse)
{
    load({leaf("A"), leaf("T")});
    ASSERT_TRUE(sprite({0})->gCastOfSprite()->LinkPositionsToSprite(sprite({1})));
    const Dict archive = SpriteArchive::PasteboardDict({sprite({0})});
    const Value cases[] = {
        Value(42),
        Dict{{"itemIndexes", "none"}, {"linkedSprites", 7}},
        Dict{{"itemIndexes", ValueArray{Value(ValueArray{Value(-1)})}},
             {"linkedSprites",
              ValueArray{Value(Dict{{"index", ValueArray{Value(1)}}, {"sprite", 12}}), Value("junk")}}},
        Dict{{"itemIndexes", ValueArray{}},
             {"linkedSprites", ValueArray{Value(Dict{{"index", ValueArray{Value(1)}}, {"sprite", "0-1"}})}}},
    };
    for (const Value& origins : cases) {
        Dict told = archive;
        told.set(SpriteLinkOrigins::kKey, origins);
        load({leaf("X"), leaf("Y")});
        pasteAfter({1}, SpriteArchive::archive(told));
        ASSERT_EQ(outline(), "X Y A");
        // Not a dictionary: an archive that says nothing, read as always; otherwise nothing is followed.
        EXPECT_EQ(followedBy({2}), origins.isDict() ? nullptr : sprite({1}));
    }
}

} // namespace
