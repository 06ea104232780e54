#include "ObjectKinds/ZTGLChart.h"

#include "Animation/KeyFrameCurve.h"
#include "Animation/ZTSprite.h"
#include "Objects/ObjectServices.h"
#include "Objects/StyledTextObject.h"
#include "Platform/System/Log.h"
#include "Platform/System/RegularFile.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

bool ZTGLChart::initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict)
{
    if (!ZTGLGroup::initWithSpriteCastDict(sprite, castDict))
        return false;
    gChartString = castDict.getString("gChartString");
    if (gChartString.isEmpty() && castDict.contains("gChartFilePath")) {
        const QString path =
            ObjectServices::current().GetAbsolutePathName(castDict.getString("gChartFilePath"));
        QString error;
        if (const auto file = RegularFile::openForReading(path, &error)) {
            if (const auto text = ChartTable::textFromBytes(file->read(ChartTable::kMaxBytes + 1), &error))
                gChartString = *text;
        }
        if (!error.isEmpty())
            Log::write(QStringLiteral("ZTGLChart: %1: %2").arg(path, error));
    }
    if (gChartString.isEmpty())
        return false;
    gObjectsKind = castDict.getInt("gObjectsKind", kCastKindCube);
    QString error;
    if (auto table = ChartTable::fromText(gChartString, &error))
        mTable = std::move(*table);
    else
        Log::write(QStringLiteral("ZTGLChart: the table cannot be used: %1").arg(error));
    return true;
}

Dict ZTGLChart::GetCastDict() const
{
    Dict dict = ZTGLGroup::GetCastDict();
    dict.set("className", "ZTGLChart");
    dict.set("gChartString", mTable.isEmpty() ? gChartString : mTable.text());
    dict.set("gObjectsKind", gObjectsKind);
    return dict;
}

Dict ZTGLChart::GetUndoCastDictWithKeys(const QStringList& keys) const
{
    Dict dict = ZTGLGroup::GetUndoCastDictWithKeys(keys);
    dict.set("className", "ZTGLChart");
    if (keys.contains("gChartString"))
        dict.set("gChartString", mTable.isEmpty() ? gChartString : mTable.text());
    if (keys.contains("gObjectsKind"))
        dict.set("gObjectsKind", gObjectsKind);
    return dict;
}

int ZTGLChart::barKindOf(int objectsKind)
{
    switch (objectsKind) {
    case kCastKindCylinder:
    case kCastKindTube:
    case kCastKindPie:
    case kCastKindCone:
        return objectsKind;
    default:
        return kCastKindCube;
    }
}

int ZTGLChart::valueAxis() const
{
    return barKindOf(gObjectsKind) == kCastKindCube ? kCubeValueAxis : kRoundValueAxis;
}

int ZTGLChart::durationForValues(int values)
{
    return values * kValueFrames + std::max(values - 1, 0) * kTransitionFrames;
}

float ZTGLChart::barX(int bar, int bars)
{
    const float width = static_cast<float>(bars * kBarWidth + std::max(bars - 1, 0) * kBarGap);
    return -width / 2.0f + kBarWidth / 2.0f + static_cast<float>(bar * (kBarWidth + kBarGap));
}

ObjectSprite* ZTGLChart::element(const QString& name) const
{
    const auto found = gObjectsDict.find(name);
    return found == gObjectsDict.end() ? nullptr : found->second;
}

int ZTGLChart::rowOfBar(int bar) const
{
    const auto found = mBarRowIds.find(barName(bar));
    return found == mBarRowIds.end() ? -1 : mTable.rowOfId(found->second);
}

void ZTGLChart::LinkParameterToSprite(ObjectSprite* sprite, const QString& name, int rowId)
{
    if (name.isEmpty())
        return;
    if (ObjectSprite* old = element(name); old && mSprite)
        old->RemoveOwner(mSprite);
    if (sprite) {
        gObjectsDict[name] = sprite;
        if (mSprite)
            sprite->AddOwner(mSprite);
        if (rowId >= 0)
            mBarRowIds[name] = rowId;
        return;
    }
    if (const auto row = mBarRowIds.find(name); row != mBarRowIds.end()) {
        if (auto taken = mTable.takeRowWithId(row->second))
            mRemovedRows.push_back(std::move(*taken));
        mBarRowIds.erase(row);
    }
    gObjectsDict.erase(name);
}

void ZTGLChart::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    if (sprite && sprite == mSprite) {
        RemoveAllLinkedSprites();
    } else {
        QStringList names;
        for (const auto& [name, element] : gObjectsDict)
            if (element == sprite)
                names.append(name);
        for (const QString& name : std::as_const(names))
            LinkParameterToSprite(nullptr, name);
    }
    ZTGLGroup::RemoveAllLinksToMe(sprite);
}

void ZTGLChart::RemoveAllLinkedSprites()
{
    for (const auto& [name, element] : gObjectsDict)
        if (element && mSprite)
            element->RemoveOwner(mSprite);
    gObjectsDict.clear();
    mBarRowIds.clear();
}

void ZTGLChart::ForgetBars()
{
    for (auto it = gObjectsDict.begin(); it != gObjectsDict.end();) {
        if (it->first.startsWith(QLatin1String("bar_"))) {
            if (it->second && mSprite)
                it->second->RemoveOwner(mSprite);
            mBarRowIds.erase(it->first);
            it = gObjectsDict.erase(it);
        } else {
            ++it;
        }
    }
}

// The children as the builder makes them: cameras, then the "Bars" folder whose children are the bars of
// the table's rows in order.
void ZTGLChart::LinkMeToSpritesWithDict(const HierarchicalIndex* index)
{
    ZTGLGroup::LinkMeToSpritesWithDict(index);
    relinkElements();
}

int ZTGLChart::barsInFolder() const
{
    const ObjectSprite* folder = element(QStringLiteral("folder_bars"));
    return folder ? static_cast<int>(folder->childSprites().size()) : 0;
}

void ZTGLChart::SubtreeInserted()
{
    relinkElements();
    bool restored = false;
    while (barsInFolder() > mTable.barCount() && !mRemovedRows.empty()) {
        auto [position, row] = std::move(mRemovedRows.back());
        mRemovedRows.pop_back();
        mTable.insertRow(position, std::move(row));
        restored = true;
    }
    if (restored)
        relinkElements();
}

void ZTGLChart::SetUndoCastDictWithDict(const Dict& undoDict)
{
    ZTGLGroup::SetUndoCastDictWithDict(undoDict);
    if (undoDict.contains("gObjectsKind"))
        gObjectsKind = undoDict.getInt("gObjectsKind", kCastKindCube);
    if (!undoDict.contains("gChartString"))
        return;
    const QString text = undoDict.getString("gChartString");
    QString error;
    std::optional<ChartTable> table = ChartTable::fromText(text, &error);
    if (!table || text.isEmpty())
        return;
    gChartString = text;
    if (mTable.adoptCellsOf(*table))
        return;
    mTable = std::move(*table);
    mRemovedRows.clear();
    relinkElements();
}

void ZTGLChart::relinkElements()
{
    if (!mSprite)
        return;
    RemoveAllLinkedSprites();
    int cameras = 0;
    int folders = 0;
    for (ObjectSprite* child : mSprite->childSprites()) {
        if (!child)
            continue;
        const int kind = child->spriteKind();
        if (kind == kCastKindCamera && cameras < 2) {
            LinkParameterToSprite(child,
                                  cameras++ == 0 ? QStringLiteral("cam_bars") : QStringLiteral("cam_label"));
        } else if (kind == kCastKindGroup && folders < 3) {
            linkFolder(child, folders++);
        } else if (kind == kCastKind2DText && !element(QStringLiteral("main_title"))) {
            LinkParameterToSprite(child, QStringLiteral("main_title"));
        }
    }
}

// The folders in the order the builder makes them: the bars, the bars' labels, the captions. A label or a
// caption exists only for a cell that is not empty.
void ZTGLChart::linkFolder(ObjectSprite* folder, int order)
{
    static const char* const kFolderNames[] = {"folder_bars", "folder_barLabels", "folder_KFLabels"};
    LinkParameterToSprite(folder, QString::fromLatin1(kFolderNames[order]));
    const std::vector<ObjectSprite*> children = folder->childSprites();
    std::size_t next = 0;
    if (order == 0) {
        for (int bar = 0; bar < mTable.barCount() && next < children.size(); ++bar)
            LinkParameterToSprite(children[next++], barName(bar), mTable.rows()[std::size_t(bar) + 1].id);
    } else if (order == 1) {
        linkBarLabels(children);
    } else {
        for (int value = 0; value < mTable.valueCount() && next < children.size(); ++value)
            if (!mTable.cell(0, value + 1).isEmpty())
                LinkParameterToSprite(children[next++], QStringLiteral("label_%1").arg(value));
    }
}

// A label belongs to the bar whose row holds its text, taken in the rows' order. A label left behind by a
// bar that went without it, or whose text no row holds, belongs to none: counted by position it would be
// taken for the next bar's label, and retyping that bar's label would rewrite it.
void ZTGLChart::linkBarLabels(const std::vector<ObjectSprite*>& labels)
{
    int nextBar = 0;
    for (ObjectSprite* label : labels) {
        const auto* text = dynamic_cast<const StyledTextObject*>(label ? label->castObject() : nullptr);
        if (!text)
            continue;
        const QString shown = ChartTable::cellTextOf(text->GetString()->toPlainText());
        for (int bar = nextBar; bar < mTable.barCount(); ++bar) {
            const QString cell = mTable.cell(bar + 1, 0);
            if (!cell.isEmpty() && cell == shown) {
                LinkParameterToSprite(label, barLabelName(bar));
                nextBar = bar + 1;
                break;
            }
        }
    }
}

void ZTGLChart::ModifyBarKeyFrameValue(int bar, int keyFrame, float value)
{
    auto* sprite = dynamic_cast<ZTSprite*>(element(barName(bar)));
    BezierPath* curve = sprite ? sprite->axisCurve(valueAxis()) : nullptr;
    if (!curve || keyFrame < 0 || keyFrame >= curve->elementCount() || !std::isfinite(value))
        return;
    const double d = value - KeyFrameCurve::keyPoint(*curve, keyFrame).y();
    KeyFrameCurve::raiseKey(*curve, keyFrame, d);
    sprite->MakeParametersCodeForAxis(valueAxis());
}

int ZTGLChart::barOfRow(int row) const
{
    if (row <= 0 || row >= mTable.rowCount())
        return -1;
    const int id = mTable.rows()[static_cast<std::size_t>(row)].id;
    for (const auto& [name, rowId] : mBarRowIds)
        if (rowId == id)
            return name.mid(4).toInt();
    return -1;
}

void ZTGLChart::ModifyBarValue(int bar, int column, const QString& text)
{
    const int row = rowOfBar(bar);
    if (row < 0 || column < 1 || !mTable.setCell(row, column, text))
        return;
    const float value = ChartTable::valueOfCell(text);
    ModifyBarKeyFrameValue(bar, 2 * column - 2, value);
    ModifyBarKeyFrameValue(bar, 2 * column - 1, value);
}

QString ZTGLChart::labelElementOfCell(int row, int column) const
{
    if (row == 0)
        return column == 0 ? QStringLiteral("main_title") : QStringLiteral("label_%1").arg(column - 1);
    const int bar = barOfRow(row);
    return column == 0 && bar >= 0 ? barLabelName(bar) : QString();
}

void ZTGLChart::UpdateDataChartSprite(ObjectSprite* sprite, const QString& text)
{
    const auto named = std::find_if(gObjectsDict.rbegin(), gObjectsDict.rend(),
                                    [sprite](const auto& entry) { return entry.second == sprite; });
    if (!sprite || named == gObjectsDict.rend())
        return;
    const QString& name = named->first;
    static const QString kBarLabel = QStringLiteral("barLabel_");
    static const QString kCaption = QStringLiteral("label_");
    bool numbered = false;
    if (name.startsWith(kBarLabel, Qt::CaseInsensitive)) {
        const int row = rowOfBar(name.mid(kBarLabel.size()).toInt(&numbered));
        if (numbered && row > 0)
            mTable.setCell(row, 0, text);
    } else if (name.startsWith(kCaption, Qt::CaseInsensitive)) {
        const int value = name.mid(kCaption.size()).toInt(&numbered);
        if (numbered && value >= 0)
            mTable.setCell(0, value + 1, text);
    }
}

void ZTGLChart::ModifyLabelCell(int row, int column, const QString& text)
{
    if (!mTable.setCell(row, column, text))
        return;
    auto* sprite = dynamic_cast<ZTSprite*>(element(labelElementOfCell(row, column)));
    auto* label = sprite ? dynamic_cast<StyledTextObject*>(sprite->gCastOfSprite()) : nullptr;
    if (!label || text.isEmpty())
        return;
    sprite->SetSpriteName(text.left(kMaxElementNameLength));
    std::unique_ptr<QTextDocument> document = label->GetString();
    QTextCursor cursor(document.get());
    cursor.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat look = cursor.charFormat();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, look);
    label->SetString(*document);
}
