/*
 * Checks that colour, light and text calls made on a ZTSprite end up in the cast object it holds.
 * Test objects with a QTextDocument inside are registered under three cast kinds, and load()
 * builds a one-row tree from a dictionary that names one of them. The tests then call the sprite
 * and look at the object behind it. A text edit goes out as a copy through GetString and comes
 * back through SetString, whose counter shows whether anything was written.
 */
#include "Animation/SpriteTreeViews.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTTreeNode.h"
#include "Objects/SceneObjectRegistry.h"
#include "Objects/StyledTextObject.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "SpriteFixtures.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace SpriteFixtures;

namespace {

// A scene object holding a styled text, as the 2D text, the counter and the 3D text do.
class StyledTextTestBase : public ZTGLObject, public StyledTextObject
{
public:
    static void GetCastParameterFlags(CastParameterFlags& flags) { flags.fill(0); }

    // Hands out a clone that the caller owns, so edits to it leave the stored text alone until
    // SetString brings them back.
    std::unique_ptr<QTextDocument> GetString() const override
    {
        return std::unique_ptr<QTextDocument>(text.clone());
    }
    void SetString(const QTextDocument& changed) override
    {
        // The HTML round trip carries the formats across. The counter rises on each call, even for
        // an equal text, so a test can tell a skipped write from a repeated one.
        text.setHtml(changed.toHtml());
        ++setCount;
    }

    QTextDocument text;
    int setCount = 0;
};

template <int Kind> class StyledTextTestObject : public StyledTextTestBase
{
public:
    static int GetCastKind() { return Kind; }
};

class CountingViews : public SpriteTreeViews
{
public:
    void UpdateAllWindowsWithSelectedSprite() override { ++refreshes; }
    int refreshes = 0;
};

QTextCharFormat formatAt(const QTextDocument& document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    // QTextCursor::charFormat describes the character before the cursor, so character 0 is read
    // from position 1.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

class SpritePassThroughsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetAnimationState();
        SceneObjectRegistry::add(
            SceneObjectRegistry::entryOf<StyledTextTestObject<kCastKind2DText>>("StyledTextTestObject"));
        SceneObjectRegistry::add(
            SceneObjectRegistry::entryOf<StyledTextTestObject<kCastKindCounter>>("StyledCounterTestObject"));
        SceneObjectRegistry::add(
            SceneObjectRegistry::entryOf<StyledTextTestObject<kCastKind3DText>>("Styled3DTextTestObject"));
    }

    // Replaces mRoot, so the tree of an earlier call is destroyed and the sprite pointer it gave
    // must no longer be used. Returns null when the tree has no first row, which callers assert
    // on.
    ZTSprite* load(int kind, const QString& className, int faces = 0)
    {
        Dict sprite = spriteDict(className, 0, 100);
        Dict cast = sprite.getDict("castDict");
        cast.set("mTotSurfaces", faces);
        ValueArray names;
        for (int face = 0; face < faces; ++face)
            names.emplace_back(QString("face %1").arg(face));
        cast.set("faceNames", std::move(names));
        sprite.set("castDict", cast);
        mRoot = ZTTreeNode::TreeFromDictionary(rootItem({spriteItem("S", kind, sprite)}));
        return mRoot && mRoot->childAtIndex(0) ? mRoot->childAtIndex(0)->sprite() : nullptr;
    }

    StyledTextTestBase* textOf(ZTSprite& sprite)
    {
        return dynamic_cast<StyledTextTestBase*>(sprite.gCastOfSprite());
    }

    std::unique_ptr<ZTTreeNode> mRoot;
};

TEST_F(SpritePassThroughsTest, FaceColoursAndLightsReachTheObject)
{
    ZTSprite* sprite = load(kCastKind2DText, "StyledTextTestObject", 3);
    ASSERT_NE(sprite, nullptr);
    const RGBAColor red{1, 0, 0, 1};
    EXPECT_TRUE(sprite->SetColorToAllFaces(red));
    for (int face = 0; face < 3; ++face)
        EXPECT_EQ(sprite->gCastOfSprite()->GetColorFromFace(face), red);

    sprite->SetSpriteReceiveLights(false);
    EXPECT_FALSE(sprite->gCastOfSprite()->GetReceiveLights());
    sprite->SetSpriteReceiveLights(true);
    EXPECT_TRUE(sprite->gCastOfSprite()->GetReceiveLights());

    CountingViews views;
    SpriteTreeViews::install(&views);
    const RGBAColor blue{0, 0, 1, 0.5f};
    // The undo data names a single face, so face 1 turns blue while face 0 stays red. The alpha of
    // 0.5 shows that transparency survives the string form.
    sprite->SetColorForUndo(Dict{{"color", GeometryStrings::colorString(blue)}, {"face", 1}});
    SpriteTreeViews::install(nullptr);
    EXPECT_EQ(sprite->gCastOfSprite()->GetColorFromFace(1), blue);
    EXPECT_EQ(sprite->gCastOfSprite()->GetColorFromFace(0), red);
    EXPECT_EQ(views.refreshes, 1);
}

TEST_F(SpritePassThroughsTest, ObjectsWithoutTextAreNotRestyled)
{
    ZTSprite* sprite = load(kCastKindGroup, "ZTGLGroup");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->SetTextFont([](const QFont& font) { return font; }));
    EXPECT_FALSE(sprite->SetTextForeColor(RGBAColor{1, 0, 0, 1}));
    EXPECT_FALSE(sprite->SetTextAlignment(StyledTextObject::kAlignCenter));

    ZTSprite* emptyText = load(kCastKind2DText, "StyledTextTestObject");
    ASSERT_NE(emptyText, nullptr);
    // The right kind of object is not enough: with an empty document both calls report no change
    // and SetString is not reached.
    EXPECT_FALSE(emptyText->SetTextForeColor(RGBAColor{1, 0, 0, 1}));
    EXPECT_FALSE(emptyText->SetTextAlignment(StyledTextObject::kAlignCenter));
    EXPECT_EQ(textOf(*emptyText)->setCount, 0);
}

TEST_F(SpritePassThroughsTest, FontOfTheFirstCharacterGoesToEveryCharacterKeepingColours)
{
    ZTSprite* sprite = load(kCastKind2DText, "StyledTextTestObject");
    ASSERT_NE(sprite, nullptr);
    StyledTextTestBase* object = textOf(*sprite);
    object->text.setHtml("<span style=\"font-family:Serif; font-size:10pt\">ab</span>"
                         "<span style=\"font-family:Sans; font-size:30pt; color:#00ff00\">cd</span>");
    // The function's result for the first character's font is spread over the whole text: 10pt
    // doubled gives 20pt Serif everywhere. Converting each run by itself would leave c and d at
    // 60pt Sans.
    ASSERT_TRUE(sprite->SetTextFont([](const QFont& font) {
        QFont bigger = font;
        bigger.setPointSizeF(font.pointSizeF() * 2);
        return bigger;
    }));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(formatAt(object->text, i).font().pointSizeF(), 20.0) << i;
        EXPECT_EQ(formatAt(object->text, i).font().family(), "Serif") << i;
    }
    EXPECT_EQ(formatAt(object->text, 3).foreground().color(), QColor(0, 255, 0));
}

TEST_F(SpritePassThroughsTest, ForegroundColourGoesToEveryCharacter)
{
    ZTSprite* sprite = load(kCastKind2DText, "StyledTextTestObject");
    ASSERT_NE(sprite, nullptr);
    StyledTextTestBase* object = textOf(*sprite);
    object->text.setHtml("<span style=\"color:#00ff00\">ab</span>cd");
    ASSERT_TRUE(sprite->SetTextForeColor(RGBAColor{1, 0, 0, 1}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(formatAt(object->text, i).foreground().color(), QColor(255, 0, 0)) << i;
    EXPECT_EQ(object->setCount, 1);
}

TEST_F(SpritePassThroughsTest, AlignmentOnlyForTextsAndCountersAndOnlyWhenItChanges)
{
    struct Case
    {
        int kind;
        const char* className;
        bool takesAlignment;
    };
    const Case cases[] = {{kCastKind2DText, "StyledTextTestObject", true},
                          {kCastKindCounter, "StyledCounterTestObject", true},
                          {kCastKind3DText, "Styled3DTextTestObject", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        ZTSprite* sprite = load(c.kind, c.className);
        ASSERT_NE(sprite, nullptr);
        StyledTextTestBase* object = textOf(*sprite);
        object->text.setPlainText("first\nsecond");
        EXPECT_EQ(sprite->SetTextAlignment(StyledTextObject::kAlignCenter), c.takesAlignment);
        // A block without an alignment of its own reports AlignLeft in Qt, so that is what the 3D
        // text must still show.
        const Qt::Alignment expected = c.takesAlignment ? Qt::AlignHCenter : Qt::AlignLeft;
        EXPECT_EQ(object->text.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask, expected);
        // The repeated call is refused for two reasons: the 2D text and the counter are already
        // centred, while the 3D text does not take an alignment at all.
        EXPECT_FALSE(sprite->SetTextAlignment(StyledTextObject::kAlignCenter));
        EXPECT_EQ(object->setCount, c.takesAlignment ? 1 : 0);
    }
}

} // namespace
