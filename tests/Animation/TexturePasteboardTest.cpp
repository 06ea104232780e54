/*
 * Checks the pasteboard form of a texture slot: what decoding accepts, what it refuses, and how
 * file names survive a paste into another document. A slot carries its texture settings, the face
 * and unit it came from, and the full paths its media names stood for. Encoding records those
 * paths, decoding rebuilds the slot or returns nothing, and NameMediaInDocument then compares a
 * name with its recorded path, bringing the file in where the two differ.
 */
#include "Animation/TexturePasteboard.h"
#include "Platform/PropertyList/Archive.h"
#include "SceneObjectFakes.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A well-formed slot that the refusal cases vary one key at a time, so a refusal can be laid to
// the changed key.
Dict slotDict()
{
    return Dict{{"mapPath", "wood.png"}, {"mapOn", 1},
                {"mapFillMode", 2},      {"mapRect", "{{0, 0}, {1, 1}}"},
                {"mapAngle", 15.0},      {"mapBlendOpacity", 0.5},
                {"movieLoop", true},     {"mFaceIndex", 3},
                {"mTexIndex", 1}};
}

TEST(TexturePasteboardTest, ReadsTheSlotAndTheWellItCameFrom)
{
    Dict withExtra = slotDict();
    withExtra.set("mSomethingElse", "kept out");
    const std::optional<TexturePasteboard::Slot> slot =
        TexturePasteboard::decode(Archive::archive(Value(withExtra)));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->face, 3);
    EXPECT_EQ(slot->unit, 1);
    EXPECT_EQ(slot->textureDict.getString("mapPath"), "wood.png");
    EXPECT_FLOAT_EQ(slot->textureDict.getFloat("mapAngle"), 15.0f);
    EXPECT_FALSE(slot->textureDict.contains("mSomethingElse"));
    // The face index is handed over as Slot::face, so it does not stay among the texture settings.
    EXPECT_FALSE(slot->textureDict.contains("mFaceIndex"));
}

TEST(TexturePasteboardTest, RefusesWhatNoWellWrites)
{
    struct Case
    {
        const char* what;
        const char* key;
        Value value;
    };
    const Case cases[] = {
        {"no face", "mFaceIndex", Value()},
        {"a negative face", "mFaceIndex", Value(-1)},
        {"a face beyond any object", "mFaceIndex", Value(1 << 20)},
        {"a unit beyond any renderer", "mTexIndex", Value(32)},
        {"a unit as text", "mTexIndex", Value("1")},
        {"a path that is no text", "mapPath", Value(7)},
        {"a path longer than any file's", "mapPath", Value(QString(5000, 'a'))},
        {"an angle without end", "mapAngle", Value(std::numeric_limits<double>::infinity())},
        {"an opacity that is no number", "mapBlendOpacity", Value(Dict{})},
    };
    for (const Case& c : cases) {
        Dict dict = slotDict();
        // A null value in the table means that the key is left out altogether.
        if (c.value.isNull())
            dict.remove(c.key);
        else
            dict.set(c.key, c.value);
        EXPECT_FALSE(TexturePasteboard::decode(Archive::archive(Value(dict)))) << c.what;
    }
    EXPECT_FALSE(TexturePasteboard::decode(QByteArray("not a property list")));
    EXPECT_FALSE(TexturePasteboard::decode(Archive::archive(Value(ValueArray{Value(1)}))));
    EXPECT_FALSE(TexturePasteboard::decode(QByteArray(TexturePasteboard::kMaxBytes + 1, 'x')));
}

// Documents whose folders are /docs/<name>: a bare name is a file of the open one's folder.
class FolderServices : public FakeServices
{
public:
    QString GetAbsolutePathName(const QString& path) const override
    {
        return path.isEmpty() || path.startsWith('/') ? path : folder + "/" + path;
    }
    // The open document's folder; changing it makes the same bare name resolve elsewhere, as
    // opening another document would.
    QString folder = "/docs/A";
};

// A slot copied in one document names its files there; pasted into another, a bare name would name a file
// of that folder (or none), so the slot says which files it meant and they come in as a dropped file does.
TEST(TexturePasteboardTest, ASlotNamesItsFilesAsTheDocumentPastedIntoStoresThem)
{
    FakeMediaCache cache;
    FolderServices services;
    FakeSprite sprite("a");
    sprite.object = std::make_unique<ZTGLObject>();
    ASSERT_TRUE(sprite.object->initWithSpriteCastDict(
        &sprite, Dict{{"mTotSurfaces", 1}, {"faceNames", Value(ValueArray{Value("face 0")})}}));
    sprite.object->SetTexPathFaceIndexTexIndex("wood.png", 0, 0);
    const std::optional<TexturePasteboard::Slot> copied =
        TexturePasteboard::decode(TexturePasteboard::encode(*sprite.object, 0, 0));
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->textureDict.getString("mapPath"), "wood.png");
    EXPECT_EQ(copied->files.getString("mapPath"), "/docs/A/wood.png");

    std::vector<QString> broughtIn;
    // Plays the import of a file: it notes the request and answers with the name the document
    // stores, or an empty string when the file cannot be had.
    const auto bringIn = [&broughtIn](const QString& file) {
        broughtIn.push_back(file);
        return file.endsWith("missing.png") ? QString() : QString("wood_1.png");
    };
    TexturePasteboard::Slot sameDocument = *copied;
    // An empty result means success. Here wood.png still resolves to /docs/A/wood.png, the
    // recorded path, so the name is kept and no import is asked for.
    EXPECT_EQ(TexturePasteboard::NameMediaInDocument(sameDocument, bringIn), QString());
    EXPECT_EQ(sameDocument.textureDict, copied->textureDict);
    EXPECT_TRUE(broughtIn.empty());

    services.folder = "/docs/B";
    TexturePasteboard::Slot otherDocument = *copied;
    // Now wood.png resolves to /docs/B/wood.png, which is not the recorded file, so the recorded
    // one is imported and the slot takes the name given back.
    EXPECT_EQ(TexturePasteboard::NameMediaInDocument(otherDocument, bringIn), QString());
    EXPECT_EQ(otherDocument.textureDict.getString("mapPath"), "wood_1.png");
    EXPECT_EQ(broughtIn, std::vector<QString>{"/docs/A/wood.png"});

    TexturePasteboard::Slot refused;
    refused.textureDict.set("mapPath", "missing.png");
    refused.files.set("mapPath", "/elsewhere/missing.png");
    // A failed import is reported by the path of the file.
    EXPECT_EQ(TexturePasteboard::NameMediaInDocument(refused, bringIn), "/elsewhere/missing.png");
    // A slot that does not say which files it meant, as slots were copied before, keeps its names.
    TexturePasteboard::Slot older;
    older.textureDict.set("mapPath", "wood.png");
    EXPECT_EQ(TexturePasteboard::NameMediaInDocument(older, bringIn), QString());
    EXPECT_EQ(older.textureDict.getString("mapPath"), "wood.png");
    // A recorded path must be text: the 7 makes the whole slot invalid.
    EXPECT_FALSE(TexturePasteboard::decode(Archive::archive(Value(Dict{
        {"mapPath", "a.png"}, {"mediaFiles", Dict{{"mapPath", 7}}}, {"mFaceIndex", 0}, {"mTexIndex", 0}}))));
}

} // namespace
