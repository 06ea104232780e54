/*
 * Wraps edits of a chart in undo steps. Each command first checks that the edit applies and would
 * change something, then records the old state, makes the change through the chart, the builder or
 * the tree, and closes the event group so that the next edit becomes a step of its own. The chart
 * finds its bars, labels and folders by element name, and a missing element either narrows the
 * edit or cancels it. Without an undo object the edits still happen, unrecorded.
 */
#include "ObjectKinds/ChartDataCommands.h"

#include "Animation/OVUndo.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/ChartBuilder.h"
#include "ObjectKinds/ZTGLChart.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>

#include <vector>

namespace {

// The chart's table and the text of a label element.
const QStringList kUndoKeys{QStringLiteral("gChartString"), QStringLiteral("textData")};

QString chartDataCommandsText(const char* text)
{
    return QCoreApplication::translate("ChartDataCommands", text);
}

// Called at the end of each command that changed something; the early returns leave before
// anything is recorded, so they have no step to close.
void closeStep()
{
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
}

} // namespace

ZTGLChart* ChartDataCommands::chartOf(const ZTSprite* sprite)
{
    return sprite ? dynamic_cast<ZTGLChart*>(sprite->gCastOfSprite()) : nullptr;
}

bool ChartDataCommands::SetCell(ZTSprite& chartSprite, int row, int column, const QString& text)
{
    ZTGLChart* chart = chartOf(&chartSprite);
    // The comparison uses the text in the form a cell stores, so input that differs only before
    // that conversion counts as no change.
    if (!chart || !chart->GetChartData().contains(row, column) ||
        chart->GetChartData().cell(row, column) == ChartTable::cellTextOf(text))
        return false;
    const int bar = chart->barOfRow(row);
    auto* barSprite = dynamic_cast<ZTSprite*>(chart->element(QStringLiteral("bar_%1").arg(bar)));
    // A value cell moves keys only while its bar's sprite exists. Titles, captions, bar names and
    // values without a bar take the ModifyLabelCell path.
    const bool movesKeys = row > 0 && column > 0 && barSprite;
    auto* label = dynamic_cast<ZTSprite*>(chart->element(chart->labelElementOfCell(row, column)));
    std::vector<ZTSprite*> sprites{&chartSprite};
    // The bar's keys and the label's name first: their records end any snapshot still being taken.
    if (gUndoObj && movesKeys)
        gUndoObj->RegisterUndoSprite2DictForUndo(*barSprite);
    if (gUndoObj && label && label->mItem()) {
        gUndoObj->RegisterUndoItemActionName(*label->mItem());
        sprites.push_back(label);
    }
    // Snapshot of the old table and label text. It must be taken before the change, and the
    // matching registration after it uses the same keys.
    if (gUndoObj)
        gUndoObj->MemorizeValuesForUndoWithCastsKeys(sprites, kUndoKeys);
    if (movesKeys)
        chart->ModifyBarValue(bar, column, text);
    else
        chart->ModifyLabelCell(row, column, text);
    if (gUndoObj)
        gUndoObj->RegisterUndoCastsWithActionNameKeys(chartDataCommandsText("Edit Chart Data"), kUndoKeys);
    closeStep();
    return true;
}

bool ChartDataCommands::DeleteBarOfRow(ZTSprite& chartSprite, int row)
{
    ZTGLChart* chart = chartOf(&chartSprite);
    // Without a chart the bar is -1 and no sprite is found, so the single test below covers a
    // wrong sprite, a row without a bar and a missing tree.
    const int bar = chart ? chart->barOfRow(row) : -1;
    auto* barSprite =
        dynamic_cast<ZTSprite*>(chart ? chart->element(QStringLiteral("bar_%1").arg(bar)) : nullptr);
    if (!barSprite || !barSprite->mItem() || !gSpritesObj)
        return false;
    // Looked up before the bar is deleted, while the chart still knows its elements under this bar
    // number.
    auto* label = dynamic_cast<ZTSprite*>(chart->element(QStringLiteral("barLabel_%1").arg(bar)));
    gSpritesObj->DeleteItem(barSprite->mItem());
    // In the same step: a label without its bar would stand alone on the stage.
    if (label && label->mItem())
        gSpritesObj->DeleteItem(label->mItem());
    // Named after both deletions, so this is the last name given to the step.
    if (gUndoObj)
        gUndoObj->undoManager().setActionName(chartDataCommandsText("Delete Bar"));
    closeStep();
    return true;
}

void ChartDataCommands::SetChartObjectKind(ZTSprite& chartSprite, int kind)
{
    ZTGLChart* chart = chartOf(&chartSprite);
    if (!chart || !chartSprite.mItem() || !gSpritesObj || kind == chart->objectsKind())
        return;
    // Recorded first, so that the kind comes back after the old bars.
    const QStringList kindKey{QStringLiteral("gObjectsKind")};
    if (gUndoObj) {
        gUndoObj->MemorizeValuesForUndoWithCastsKeys({&chartSprite}, kindKey);
        gUndoObj->RegisterUndoCastsWithActionNameKeys(chartDataCommandsText("Change Bar Shape"), kindKey);
    }
    // No text maker is needed, as only bars are rebuilt. The chart must still have its old kind
    // here, because the builder returns at once when the kinds are equal.
    ChartBuilder(*gSpritesObj, *chartSprite.mItem()).SetChartObjectKind(kind);
    if (gUndoObj)
        gUndoObj->undoManager().setActionName(chartDataCommandsText("Change Bar Shape"));
    closeStep();
}

ZTTreeNode* ChartDataCommands::labelFolder(const ZTSprite& chartSprite, const QString& element)
{
    const ZTGLChart* chart = chartOf(&chartSprite);
    const auto* folder = dynamic_cast<ZTSprite*>(chart ? chart->element(element) : nullptr);
    return folder ? folder->mItem() : nullptr;
}

void ChartDataCommands::SetLabelsOn(ZTSprite& chartSprite, const QString& element, bool on)
{
    ZTTreeNode* folder = labelFolder(chartSprite, element);
    if (!folder || folder->onOff() == on)
        return;
    // Picks only the wording of the undo step: every element name other than "folder_barLabels" is
    // worded as key frame labels.
    const bool bars = element == QLatin1String("folder_barLabels");
    const QString name = bars ? (on ? chartDataCommandsText("Set Bar Labels On") : chartDataCommandsText("Set Bar Labels Off"))
                              : (on ? chartDataCommandsText("Set Key Frame Labels On") : chartDataCommandsText("Set Key Frame Labels Off"));
    // Records the folder's item while it still has its old state, so it has to come before
    // SetOnOff.
    if (gUndoObj)
        gUndoObj->RegisterUndoItemActionName(*folder, name);
    folder->SetOnOff(on);
    closeStep();
}
