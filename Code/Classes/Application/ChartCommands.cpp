/*
 * Turns a text file into a chart in the sprite tree. The bytes pass through text to a table, and
 * each step leaves its reason in one error string for a single alert; nothing touches the tree
 * until the table is known to be usable. The text itself, not the parsed table, goes into the
 * item.
 */
#include "Application/ChartCommands.h"

#include "Animation/TimelineHooks.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "ObjectKinds/ChartBuilder.h"
#include "ObjectKinds/ChartTable.h"
#include "ObjectKinds/NewObjectDefaults.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/CastKind.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/RegularFile.h"
#include "TextKinds/TextItemDicts.h"

#include <QFileInfo>

ZTTreeNode* ChartCommands::NewChart(const QString& path)
{
    QString error;
    std::optional<QString> text;
    // One byte more than the limit is asked for, so that an oversized file arrives visibly too
    // long instead of cut to an acceptable size.
    if (const auto file = RegularFile::openForReading(path, &error))
        text = ChartTable::textFromBytes(file->read(ChartTable::kMaxBytes + 1), &error);
    std::optional<ChartTable> table = text ? ChartTable::fromText(*text, &error) : std::nullopt;
    // An empty table has parsed without an error, so the alert's reason is supplied here.
    if (table && table->isEmpty())
        error = tr("it needs a title row and a bar row, each of two tab-separated cells at least");
    if (!table || table->isEmpty()) {
        AlertService::instance().runAlert(
            tr("No chart can be made from \"%1\".").arg(QFileInfo(path).fileName()),
            tr("The file cannot be used: %1.").arg(error), {});
        return nullptr;
    }
    Dict item = NewObjectDefaults::ItemDictOfKind(kCastKindGroup, gPlayBackTime,
                                                  TimelineHooks::current().defaultSpriteDuration());
    item.set("kind", kCastKindChart);
    item.set("name", QFileInfo(path).completeBaseName());
    Dict& castDict = item["spriteDict"].dict()["castDict"].dict();
    castDict.set("className", "ZTGLChart");
    castDict.set("mShowInternalFaces", false);
    castDict.set("gObjectsKind", kCastKindCube);
    // The text surely has a value here, as a table is only made from one.
    castDict.set("gChartString", *text);
    // The item joins the tree first, because the builder works on the node that results.
    ZTTreeNode* node = mTree.AddNewDataToSelection(item);
    if (node)
        ChartBuilder(mTree, *node, &TextItemDicts::newTextItem).CreateChartsWithChartString();
    return node;
}
