#pragma once

#include "ObjectKinds/ChartTable.h"
#include "Objects/OwnedTextObserver.h"
#include "Objects/SubtreeObserver.h"
#include "Objects/ZTGLGroup.h"

#include <QList>
#include <QPair>
#include <QString>

#include <map>
#include <utility>
#include <vector>

// The bar chart: a folder whose children are generated once from a text table (ChartBuilder): the bars'
// camera, the "Bars" folder with one bar per table row, and the captions' camera. The chart keeps the table
// and a map from element names ("cam_bars", "folder_bars", "bar_%d", "cam_label") to its sprites; the map is
// rebuilt from the children whenever the document's links are resolved, so a chart read from a document or
// brought back by undo can be edited too. Each bar keeps the id of its table row: deleting a bar removes its
// own row, and later edits of other bars land on theirs.
class ZTGLChart : public ZTGLGroup, public SubtreeObserver, public OwnedTextObserver
{
public:
    static constexpr int kBarWidth = 100;
    static constexpr int kBarGap = 20;
    static constexpr int kValueFrames = 100;
    static constexpr int kTransitionFrames = 100;
    // Parameters of the bars.
    static constexpr int kCubeValueAxis = 7;
    static constexpr int kRoundValueAxis = 8;
    // Element sprites are named after their text cut to this many characters.
    static constexpr int kMaxElementNameLength = 32;

    bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict) override;
    Dict GetCastDict() const override;
    Dict GetUndoCastDictWithKeys(const QStringList& keys) const override;
    // The table of the snapshot: its cells when it has the table's shape (every row keeps its id), else
    // the whole table, the bars then taking its rows in their order.
    void SetUndoCastDictWithDict(const Dict& undoDict) override;

    static int GetCastKind() { return kCastKindChart; }

    // The bar kind: 4 cube, 5 cylinder, 6 tube, 8 pie, 9 cone; any other value builds cubes.
    int objectsKind() const { return gObjectsKind; }
    static int barKindOf(int objectsKind);
    int valueAxis() const;
    const ChartTable& GetChartData() const { return mTable; }
    ChartTable& chartData() { return mTable; }
    // The chart's length in frames for its table.
    static int durationForValues(int values);
    // Where a bar stands, from the chart's centre.
    static float barX(int bar, int bars);

    // ---- Elements ----

    ObjectSprite* element(const QString& name) const;
    void LinkParameterToSprite(ObjectSprite* sprite, const QString& name, int rowId = -1);
    // Rebuilds the map from the chart's children (the document's links are resolved).
    void LinkMeToSpritesWithDict(const HierarchicalIndex* index) override;
    // A bar going away takes its own table row with it. The chart's own sprite going away lets go of every
    // part: a part taken out of the chart (by Ungroup, or moved out before the chart is deleted) outlives it.
    void RemoveAllLinksToMe(ObjectSprite* sprite) override;
    // A bar brought back (the undo of its deletion) gets back the row it took away.
    void SubtreeInserted() override;
    void RemoveAllLinkedSprites();
    // The table row of a bar, -1 for none, and the bar of a table row, -1 for none.
    int rowOfBar(int bar) const;
    int barOfRow(int row) const;

    // ---- Edits ----

    // Raises key `keyFrame` of bar n's value curve to `value`, with its handles; nothing for a missing bar,
    // a curve without keys or a key outside it.
    void ModifyBarKeyFrameValue(int bar, int keyFrame, float value);
    // An edit of a bar's cell (column 1 .. V) in the data table: the bar's own row takes the text, and the
    // two keys that hold the value move to the number the text starts with.
    void ModifyBarValue(int bar, int column, const QString& text);
    // The element that shows a cell's text: "main_title" for the title, "label_%d" for a caption,
    // "barLabel_%d" for a bar's label; empty for a value cell.
    QString labelElementOfCell(int row, int column) const;
    // The cell takes the text, and so does the element showing it (renamed after it, its look kept).
    void ModifyLabelCell(int row, int column, const QString& text);
    // A label's text edited in its editor: a bar's label or a caption gives its cell the text; the title
    // and the other elements leave the table alone.
    void UpdateDataChartSprite(ObjectSprite* sprite, const QString& text) override;
    void SetObjectsKind(int kind) { gObjectsKind = kind; }
    // Drops the bars from the map and leaves their rows in the table, before a rebuild deletes them.
    void ForgetBars();
    // Stored only: the chart has no title element here.
    void SetTitleOn(bool on) { gTitleOn = on; }
    bool GetTitleOn() const { return gTitleOn; }

private:
    static QString barName(int bar) { return QStringLiteral("bar_%1").arg(bar); }
    static QString barLabelName(int bar) { return QStringLiteral("barLabel_%1").arg(bar); }
    // The map from the chart's children.
    void relinkElements();
    void linkFolder(ObjectSprite* folder, int order);
    void linkBarLabels(const std::vector<ObjectSprite*>& labels);
    int barsInFolder() const;

    QString gChartString;
    int gObjectsKind = kCastKindCube;
    ChartTable mTable;
    std::map<QString, ObjectSprite*> gObjectsDict;
    std::map<QString, int> mBarRowIds;
    // Rows taken away with their bars, the last taken last, each with the position it had.
    std::vector<std::pair<int, ChartTable::Row>> mRemovedRows;
    bool gTitleOn = false;
};
