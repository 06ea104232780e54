/*
 * Applies style commands to a selection holding one flat and one 3D text, then reads the result
 * back from the sprites' documents and the undo manager. A command works on the tree's current
 * selection and returns whether it changed anything. Each command is followed by endEvent, which
 * closes the undo step, before the undo name or state is checked. Alignment applies to flat texts,
 * colour and font to both kinds, and locked sprites are passed over.
 */
#include "Animation/SpriteSelection.h"
#include "DocumentTreeFixture.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/TextStyleCommands.h"
#include "TextKinds/ZTGL3DText.h"
#include "TextKinds/ZTGLText.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QByteArray rtfOf(const QString& text)
{
    QTextDocument document;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(30);
    QTextCursor(&document).insertText(text, format);
    return RtfWriter().write(document);
}

class TextStyleCommandsGLTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        // The tests rely on this order: position 0 is the flat text and position 1 the 3D one.
        load(
            {TextItemDicts::newTextItem(rtfOf("Flat"), QStringLiteral("Flat"), QRectF(0, 0, 200, 80), 0, 100),
             TextItemDicts::new3DTextItem(rtfOf("Solid"), QStringLiteral("Solid"), 0, 100)});
    }
    void select(std::initializer_list<int> positions)
    {
        std::vector<ZTTreeNode*> nodes;
        for (int position : positions)
            nodes.push_back(node({position}));
        tree->selection().SelectNodes(nodes);
    }
    Qt::Alignment flatAlignment() const
    {
        // GetString hands over a temporary document that lives until the end of this expression;
        // the alignment is returned by value, so nothing refers to the document afterwards.
        return dynamic_cast<ZTGLText*>(sprite({0})->gCastOfSprite())
            ->GetString()
            ->begin()
            .blockFormat()
            .alignment();
    }
};

TEST_F(TextStyleCommandsGLTest, JustifyingChangesOnlyTheFlatTexts)
{
    select({0, 1});
    ASSERT_TRUE(gSpritesSelectedSprite);
    TextStyleCommands commands(*tree);
    EXPECT_TRUE(commands.ChangeTextAlignment(StyledTextObject::kAlignJustified));
    endEvent();
    EXPECT_TRUE(flatAlignment() & Qt::AlignJustify);
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Justify Text"));
    undoManager.undo();
    EXPECT_FALSE(flatAlignment() & Qt::AlignJustify);

    select({1});
    // With just the 3D text selected there is nothing to justify, so the command returns false and
    // must not add an undo step. The state is compared with the one before, whatever the earlier
    // undo left.
    const bool canUndoBefore = undoManager.canUndo();
    EXPECT_FALSE(commands.ChangeTextAlignment(StyledTextObject::kAlignJustified));
    endEvent();
    EXPECT_EQ(undoManager.canUndo(), canUndoBefore);
}

TEST_F(TextStyleCommandsGLTest, ColourAndFontReachEveryKindOfText)
{
    select({0, 1});
    TextStyleCommands commands(*tree);
    EXPECT_TRUE(commands.ChangeTextForeColor(Qt::red));
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Change Font Color"));
    auto* solid = dynamic_cast<ZTGL3DText*>(sprite({1})->gCastOfSprite());
    ASSERT_TRUE(solid);
    const std::unique_ptr<QTextDocument> text = solid->GetString();
    QTextCursor cursor(text.get());
    // Position 1 reads the format of the first character, as charFormat looks at the character
    // before the cursor.
    cursor.setPosition(1);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(Qt::red));

    QFont serif(QStringLiteral("DejaVu Serif"));
    // The undo name drops the fraction instead of rounding it: 48.6 appears as 48 pt.
    serif.setPointSizeF(48.6);
    EXPECT_TRUE(commands.changeFont([&serif](const QFont&) { return serif; }, serif));
    endEvent();
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Set Font DejaVu Serif - 48 pt."));
}

TEST_F(TextStyleCommandsGLTest, LockedSpritesKeepTheirText)
{
    // The flat text is the one sprite that could be justified, so locking it leaves the command
    // without a target.
    sprite({0})->SetLocked(true);
    select({0, 1});
    TextStyleCommands commands(*tree);
    EXPECT_FALSE(commands.ChangeTextAlignment(StyledTextObject::kAlignJustified));
    endEvent();
    EXPECT_FALSE(flatAlignment() & Qt::AlignJustify);
    EXPECT_FALSE(undoManager.canUndo());

    const auto colourOf = [this](int position) {
        const std::unique_ptr<QTextDocument> text =
            dynamic_cast<StyledTextObject*>(sprite({position})->gCastOfSprite())->GetString();
        QTextCursor cursor(text.get());
        cursor.setPosition(1);
        return cursor.charFormat().foreground().color();
    };
    // One unlocked text is enough for the command to succeed; the locked one beside it keeps its
    // colour.
    EXPECT_TRUE(commands.ChangeTextForeColor(Qt::red));
    endEvent();
    EXPECT_NE(colourOf(0), QColor(Qt::red));
    EXPECT_EQ(colourOf(1), QColor(Qt::red));
    // This also takes back the sole undo step, so the check at the end shows that the refused font
    // change recorded none.
    undoManager.undo();
    EXPECT_NE(colourOf(1), QColor(Qt::red));

    sprite({1})->SetLocked(true);
    QFont serif(QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(commands.changeFont([&serif](const QFont&) { return serif; }, serif));
    endEvent();
    EXPECT_FALSE(undoManager.canUndo());
}

} // namespace
