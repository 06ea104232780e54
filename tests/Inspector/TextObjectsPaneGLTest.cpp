#include "Animation/ZTSprite.h"
#include "Inspector/OVSlider.h"
#include "Inspector/TextObjectsPane.h"
#include "InspectorFixture.h"
#include "Platform/Text/RtfWriter.h"
#include "TextKinds/CounterValueSource.h"
#include "TextKinds/TextItemDicts.h"
#include "TextKinds/ZTGL2DCounter.h"
#include "TextKinds/ZTGLText.h"
#include "WidgetTestEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>

namespace Tag = InspectorTag;

namespace {

auto* const gWidgetEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

QByteArray rtfOf(const QString& text)
{
    QTextDocument document;
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(30);
    QTextCursor(&document).insertText(text, format);
    return RtfWriter().write(document);
}

class TextObjectsPaneGLTest : public InspectorFixture
{
protected:
    TextObjectsPane& pane() const { return inspector->textObjectsPane(); }
    ZTGL2DCounter* counter(int position) const
    {
        return dynamic_cast<ZTGL2DCounter*>(node({position})->sprite()->gCastOfSprite());
    }
};

} // namespace

TEST_F(TextObjectsPaneGLTest, ACounterShowsItsSourceAndCountsALinkedSprite)
{
    load({TextItemDicts::newCounterItem(rtfOf("Speed [000]"), 0, 100), cube("Ball", 120)});
    select({{0}});
    EXPECT_FALSE(pane().isHidden());
    QComboBox* source = pane().counterSourcePopUp();
    EXPECT_EQ(source->currentData().toInt(), CounterValueSource::kLocalFrames);
    EXPECT_EQ(pane().counterLinkName()->text(), QStringLiteral("Counts: me"));

    TextObjectsPane::Choose2DCounterParameterPopUp(CounterValueSource::kAnimationSeconds);
    EXPECT_EQ(counter(0)->valueSource(), CounterValueSource::kAnimationSeconds);
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Set Counter Parameter"));
    undoManager.closeEventGroup();
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(counter(0)->valueSource(), CounterValueSource::kLocalFrames);

    // Linked to a cube, the pop-up offers the cube's parameters; its size X reads 100.
    TextObjectsPane::LinkCounterToSprite(node({1})->sprite());
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Link Counter to Ball"));
    undoManager.closeEventGroup();
    inspector->EnableOutlets();
    EXPECT_EQ(pane().counterLinkName()->text(), QStringLiteral("Counts: Ball"));
    EXPECT_GE(source->findData(6), 0);
    TextObjectsPane::Choose2DCounterParameterPopUp(6);
    undoManager.closeEventGroup();
    counter(0)->CalculateParameterValue();
    EXPECT_EQ(counter(0)->valueString(), "100");
    ASSERT_TRUE(undoManager.undo());
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(counter(0)->GetParameterLinkedSprite(), nullptr);
}

TEST_F(TextObjectsPaneGLTest, TheCountersOwnValueIsEditableOnlyWhileItIsTheSource)
{
    load({TextItemDicts::newCounterItem(rtfOf("Speed [000]"), 0, 100), cube("Ball", 120)});
    select({{0}});
    OVSlider* ownValue = inspector->parameterControl(ZTGL2DCounter::kOwnValueParameter);
    ASSERT_NE(ownValue, nullptr);
    EXPECT_FALSE(ownValue->isEnabled());

    TextObjectsPane::Choose2DCounterParameterPopUp(ZTGL2DCounter::kOwnValueParameter);
    undoManager.closeEventGroup();
    inspector->EnableOutlets();
    EXPECT_TRUE(ownValue->isEnabled());

    // Linked to another sprite, parameter 64 is that sprite's, not the counter's own value.
    TextObjectsPane::LinkCounterToSprite(node({1})->sprite());
    undoManager.closeEventGroup();
    inspector->EnableOutlets();
    EXPECT_FALSE(ownValue->isEnabled());
}

TEST_F(TextObjectsPaneGLTest, ATextShowsItsScrollAndOtherKindsHideThePane)
{
    load({TextItemDicts::newTextItem(rtfOf("Roll"), QStringLiteral("Roll"), QRectF(0, 0, 200, 100), 0, 100),
          cube("Box")});
    select({{0}});
    EXPECT_FALSE(pane().isHidden());
    EXPECT_EQ(pane().directionPopUp()->currentData().toInt(), 0);
    EXPECT_TRUE(pane().control(Tag::kScrollSpeed)->isEnabled());
    TextObjectsPane::ChooseScrollingTextDirectionPopUp(1);
    auto* text = dynamic_cast<ZTGLText*>(node({0})->sprite()->gCastOfSprite());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetScrollingTextDirection(), 1);
    EXPECT_EQ(undoManager.undoActionName(), QStringLiteral("Set Scrolling Direction"));
    select({{1}});
    EXPECT_TRUE(pane().isHidden());
}
