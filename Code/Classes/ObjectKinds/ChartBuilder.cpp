/*
 * Turns a chart's table into sprites under the chart's node. Each child starts as an item
 * dictionary with defaults for its kind, gets its parameter values written in, and is then
 * inserted as the last child of its parent; bars and captions receive their key frames afterwards,
 * on the inserted sprite. Bars and captions compute their frames from the same hold and transition
 * lengths, which keeps them in step. The chart's length must be set before any child is made, and
 * the chart is linked to its elements after the last one.
 */
#include "ObjectKinds/ChartBuilder.h"

#include "Animation/PlaybackClockGlobals.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/ChartLabelText.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "ObjectKinds/ZTGLChart.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"

#include <QColor>

namespace {
// Parameters the generation sets.
constexpr int kPosX = 0;
constexpr int kPosY = 1;
constexpr int kPosZ = 2;
constexpr int kRotX = 3;
constexpr int kRotY = 4;
constexpr int kSizeX = 6;
constexpr int kSizeY = 7;
constexpr int kSizeZ = 8;
constexpr int kAnchorX = 12;
constexpr int kAnchorY = 13;
constexpr int kAnchorZ = 14;
constexpr int kEyeX = 17;
constexpr int kEyeY = 18;
constexpr int kEyeZ = 19;
constexpr int kFade = 15;
constexpr int kTargetY = 21;
constexpr int kTubeInnerRadius = 57;
constexpr int kDurationTag = 1103;

// Works on the item dictionary, not on a sprite, so the callers use it before they insert the
// item. A later call for the same parameter replaces the earlier value, which is how defaults are
// overridden.
void setTimeValue(Dict& item, int parameter, float value)
{
    Dict& sprite = item["spriteDict"].dict();
    sprite["gTimeDict"].dict().set(AnimatableParameterTable::TimeKeyFromIndex(parameter), Value(value));
}
} // namespace

// Where the title and the captions stand in the captions' camera.
constexpr float kCaptionX = -600.0f;
constexpr float kTitleY = 180.0f;
constexpr float kCaptionY = -370.0f;
// Each caption after the first comes in this much before its value is reached, and fades over this long.
constexpr int kCaptionLead = 30;
constexpr int kCaptionFade = 50;

ChartBuilder::ChartBuilder(ZTSprites& tree, ZTTreeNode& chartNode, TextItemMaker makeText)
    : mTree(tree), mChartNode(chartNode), mMakeText(std::move(makeText))
{
}

// Null when the node has no sprite or the sprite's cast is not a chart. The private builders
// dereference the result unchecked: they rely on the test that both public methods make first.
ZTGLChart* ChartBuilder::chart() const
{
    ZTSprite* sprite = mChartNode.sprite();
    return sprite ? dynamic_cast<ZTGLChart*>(sprite->gCastOfSprite()) : nullptr;
}

bool ChartBuilder::CreateChartsWithChartString()
{
    ZTGLChart* object = chart();
    if (!object || object->GetChartData().isEmpty())
        return false;
    // Comes before the children, because they copy their start and duration from the chart's
    // sprite.
    setDuration();
    AddCameraForObjects();
    if (ZTTreeNode* folder = addChild(mChartNode, kCastKindGroup, QStringLiteral("Bars")))
        AddBars(*folder);
    AddBarLabels();
    AddCameraForKFLabels();
    AddMainTitle();
    AddKFLabels();
    // Linking waits until all children exist, so that the chart can find the bars, labels and
    // folders just made.
    object->LinkMeToSpritesWithDict(nullptr);
    mTree.SelectSprite(mChartNode.sprite());
    // Moves the playback time to the chart's first frame, where the first value is keyed.
    gPlayBackTime = static_cast<int>(mChartNode.sprite()->start());
    return true;
}

void ChartBuilder::setDuration()
{
    ZTSprite* sprite = mChartNode.sprite();
    const int duration = ZTGLChart::durationForValues(chart()->GetChartData().valueCount());
    sprite->SetTimingTo(kDurationTag, static_cast<float>(duration));
    const int end = static_cast<int>(sprite->start()) + duration;
    // The end time only grows here: a chart of 700 frames starting at 100 raises an end of 500 to
    // 800, but leaves an end of 1000 alone.
    if (end > gEndTime)
        gEndTime = end;
}

// The child spans the whole chart and goes behind its existing siblings. The result can be null,
// and the callers that fill a folder test for that.
ZTTreeNode* ChartBuilder::addChild(ZTTreeNode& parent, int kind, const QString& name)
{
    const ZTSprite* chartSprite = mChartNode.sprite();
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, static_cast<int>(chartSprite->start()),
                                                  static_cast<int>(chartSprite->duration()));
    item.set("name", name);
    // The folders keep the outline short; their content is edited through the chart.
    if (kind == kCastKindGroup)
        item.set("isItemExpanded", false);
    // The name decides which camera gets this raised, sideways view; "Camera Labels" keeps the
    // default values. Changing the name here or in AddCameraForObjects alone would lose the view.
    if (kind == kCastKindCamera && name == QLatin1String("Camera Bars")) {
        setTimeValue(item, kEyeX, 1000.0f);
        setTimeValue(item, kEyeY, 2000.0f);
        setTimeValue(item, kEyeZ, 1000.0f);
        setTimeValue(item, kTargetY, 500.0f);
    }
    return mTree.AddNewItemWithDictToParentIndex(item, &parent, parent.numberOfChildren());
}

void ChartBuilder::AddCameraForObjects()
{
    addChild(mChartNode, kCastKindCamera, QStringLiteral("Camera Bars"));
}

void ChartBuilder::AddCameraForKFLabels()
{
    addChild(mChartNode, kCastKindCamera, QStringLiteral("Camera Labels"));
}

ZTTreeNode* ChartBuilder::addText(ZTTreeNode& parent, const QString& text, int style, int start, int duration,
                                  std::initializer_list<std::pair<int, float>> values)
{
    if (text.isEmpty() || !mMakeText)
        return nullptr;
    const ChartLabelText::Label label = ChartLabelText::make(text, ChartLabelText::Style(style));
    Dict item = mMakeText(label.rtf, text, label.frame, start, duration);
    // The title and the captions are drawn over whatever the captions' camera shows.
    if (style != ChartLabelText::kBarLabel)
        item["spriteDict"].dict()["castDict"].dict().set("mDepth", false);
    // Written after the text maker has filled the item, so the caller's values win over the
    // maker's.
    for (const auto& [parameter, value] : values)
        setTimeValue(item, parameter, value);
    return mTree.AddNewItemWithDictToParentIndex(item, &parent, parent.numberOfChildren());
}

void ChartBuilder::AddBarLabels()
{
    if (!mMakeText)
        return;
    ZTTreeNode* folder = addChild(mChartNode, kCastKindGroup, QStringLiteral("Bars Labels"));
    if (!folder)
        return;
    const ChartTable& table = chart()->GetChartData();
    const ZTSprite* chartSprite = mChartNode.sprite();
    for (int bar = 0; bar < table.barCount(); ++bar) {
        // Row 0 and column 0 of the table hold texts, so bar 0 has its name in row 1, column 0. An
        // empty name makes no label, and the folder may then hold fewer labels than there are
        // bars.
        addText(*folder, table.cell(bar + 1, 0), ChartLabelText::kBarLabel,
                static_cast<int>(chartSprite->start()), static_cast<int>(chartSprite->duration()),
                {{kPosX, ZTGLChart::barX(bar, table.barCount())},
                 {kPosZ, 40.0f},
                 {kRotX, -90.0f},
                 {kRotY, 90.0f},
                 {kAnchorX, 100.0f}});
    }
}

void ChartBuilder::AddMainTitle()
{
    const ZTSprite* chartSprite = mChartNode.sprite();
    // The corner cell (0, 0), which belongs to neither a bar nor a value, holds the title.
    addText(mChartNode, chart()->GetChartData().cell(0, 0), ChartLabelText::kTitle,
            static_cast<int>(chartSprite->start()), static_cast<int>(chartSprite->duration()),
            {{kPosX, kCaptionX}, {kPosY, kTitleY}, {kPosZ, 0.0f}, {kAnchorX, 0.0f}, {kAnchorY, 0.0f}});
}

void ChartBuilder::AddKFLabels()
{
    if (!mMakeText)
        return;
    ZTTreeNode* folder = addChild(mChartNode, kCastKindGroup, QStringLiteral("KeyFrame Labels"));
    if (!folder)
        return;
    const ChartTable& table = chart()->GetChartData();
    const int chartStart = static_cast<int>(mChartNode.sprite()->start());
    // Counts from 1 because column 0 holds the bars' names. With a hold and a transition of 100
    // frames each and a chart starting at 0, caption 1 runs from 0 to 100. Caption 2 starts at 200
    // - 30 = 170 and lasts 130 frames, so it ends at 300 together with the hold of its value.
    for (int value = 1; value <= table.valueCount(); ++value) {
        const bool first = value == 1;
        const int start = chartStart +
                          (value - 1) * (ZTGLChart::kValueFrames + ZTGLChart::kTransitionFrames) -
                          (first ? 0 : kCaptionLead);
        const int duration = ZTGLChart::kValueFrames + (first ? 0 : kCaptionLead);
        ZTTreeNode* node = addText(
            *folder, table.cell(0, value), ChartLabelText::kCaption, start, duration,
            {{kPosX, kCaptionX}, {kPosY, kCaptionY}, {kPosZ, 0.0f}, {kAnchorX, 0.0f}, {kAnchorY, 0.0f}});
        ZTSprite* caption = node ? node->sprite() : nullptr;
        // An empty caption text gives no node. Skipping it doesn't shift the later captions, whose
        // start depends on the column number alone.
        if (!caption)
            continue;
        // Keys lie on document frames, not on frames counted from the caption's start. Caption 2
        // of the example above rises from 170 to 220, stays full until 250 and is gone at 300.
        // Caption 1 lasts only 100 frames, so both its middle keys fall on frame 50, with the same
        // value.
        caption->AddKeyFrameToAxisNoRefresh(kFade, start, 0.0f);
        caption->AddKeyFrameToAxisNoRefresh(kFade, start + kCaptionFade, 100.0f);
        caption->AddKeyFrameToAxisNoRefresh(kFade, start + duration - kCaptionFade, 100.0f);
        caption->AddKeyFrameToAxisNoRefresh(kFade, start + duration, 0.0f);
        caption->MakeParametersCodeForAxis(kFade);
    }
}

void ChartBuilder::AddBars(ZTTreeNode& folder)
{
    const int bars = chart()->GetChartData().barCount();
    for (int bar = 0; bar < bars; ++bar)
        AddBar(folder, bar);
}

// Shape, place and colour are fixed once per bar; only the chart's value axis is keyed. The kind
// and the axis are both read from the chart, so its kind must be up to date before this runs.
void ChartBuilder::AddBar(ZTTreeNode& folder, int bar)
{
    ZTGLChart& object = *chart();
    const ChartTable& table = object.GetChartData();
    const int kind = ZTGLChart::barKindOf(object.objectsKind());
    const ZTSprite* chartSprite = mChartNode.sprite();
    const int start = static_cast<int>(chartSprite->start());
    Dict item = NewObjectDefaults::ItemDictOfKind(kind, start, static_cast<int>(chartSprite->duration()));
    item.set("name", table.cell(bar + 1, 0));
    const float x = ZTGLChart::barX(bar, table.barCount());
    // A cube gets its X and Z sizes and is anchored at 0 in Y. The other kinds get X and Y and are
    // anchored at 0 in Z, and the turn of -90 degrees around X brings their Z axis upright.
    if (kind == kCastKindCube) {
        setTimeValue(item, kSizeX, 100.0f);
        setTimeValue(item, kSizeZ, 50.0f);
        setTimeValue(item, kAnchorY, 0.0f);
    } else {
        if (kind == kCastKindTube)
            setTimeValue(item, kTubeInnerRadius, 30.0f);
        setTimeValue(item, kRotX, -90.0f);
        setTimeValue(item, kSizeX, 100.0f);
        setTimeValue(item, kSizeY, 100.0f);
        setTimeValue(item, kAnchorZ, 0.0f);
    }
    setTimeValue(item, kPosX, x);
    ZTTreeNode* node = mTree.AddNewItemWithDictToParentIndex(item, &folder, folder.numberOfChildren());
    ZTSprite* sprite = node ? node->sprite() : nullptr;
    if (!sprite || !sprite->gCastOfSprite())
        return;
    // Dividing by the number of bars keeps the hue below 1, which would be the same red as 0: four
    // bars get 0, 0.25, 0.5 and 0.75.
    const QColor colour =
        QColor::fromHsvF(static_cast<float>(bar) / static_cast<float>(table.barCount()), 0.9f, 1.0f);
    sprite->gCastOfSprite()->SetColorToAllFaces({static_cast<float>(colour.redF()),
                                                 static_cast<float>(colour.greenF()),
                                                 static_cast<float>(colour.blueF()), 1.0f});
    const int axis = object.valueAxis();
    for (int value = 1; value <= table.valueCount(); ++value) {
        const float v = ChartTable::valueOfCell(table.cell(bar + 1, value));
        // Two keys with the same value hold the bar still, and the gap to the next pair is the
        // move. From start 0, with 100 frames for each, value 1 is keyed at 0 and 100 and value 2
        // at 200 and 300, so the bar moves between 100 and 200.
        const int frame = start + (value - 1) * (ZTGLChart::kValueFrames + ZTGLChart::kTransitionFrames);
        sprite->AddKeyFrameToAxisNoRefresh(axis, frame, v);
        sprite->AddKeyFrameToAxisNoRefresh(axis, frame + ZTGLChart::kValueFrames, v);
    }
    sprite->MakeParametersCodeForAxis(axis);
}

void ChartBuilder::SetChartObjectKind(int kind)
{
    ZTGLChart* object = chart();
    if (!object || kind == object->objectsKind())
        return;
    // Set before the bars are rebuilt, since AddBar takes both the sprite kind and the value axis
    // from the chart.
    object->SetObjectsKind(kind);
    // The folder is looked up while the chart's elements are still as they were, before
    // ForgetBars.
    auto* folderSprite = dynamic_cast<ZTSprite*>(object->element(QStringLiteral("folder_bars")));
    // Must precede the deletions below: the bars are only being replaced, and their table rows
    // have to stay for AddBars to read.
    object->ForgetBars();
    ZTTreeNode* folder = nullptr;
    for (int i = 0; i < mChartNode.numberOfChildren() && !folder; ++i)
        if (mChartNode.childAtIndex(i)->sprite() == folderSprite)
            folder = mChartNode.childAtIndex(i);
    if (!folder)
        return;
    while (folder->numberOfChildren() > 0)
        mTree.DeleteItem(folder->childAtIndex(folder->numberOfChildren() - 1));
    AddBars(*folder);
    object->LinkMeToSpritesWithDict(nullptr);
    mTree.SelectSprite(mChartNode.sprite());
}
