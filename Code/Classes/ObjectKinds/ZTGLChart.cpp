#include "ObjectKinds/ZTGLChart.h"

#include "Animation/KeyFrameCurve.h"
#include "Animation/ZTSprite.h"
#include "Objects/ObjectServices.h"
#include "Platform/System/Log.h"
#include "Platform/System/RegularFile.h"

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
        mTable.removeRowWithId(row->second);
        mBarRowIds.erase(row);
    }
    gObjectsDict.erase(name);
}

void ZTGLChart::RemoveAllLinksToMe(ObjectSprite* sprite)
{
    QStringList names;
    for (const auto& [name, element] : gObjectsDict)
        if (element == sprite)
            names.append(name);
    for (const QString& name : std::as_const(names))
        LinkParameterToSprite(nullptr, name);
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
    if (!mSprite)
        return;
    RemoveAllLinkedSprites();
    int cameras = 0;
    for (ObjectSprite* child : mSprite->childSprites()) {
        if (!child)
            continue;
        if (child->spriteKind() == kCastKindCamera && cameras < 2) {
            LinkParameterToSprite(child,
                                  cameras++ == 0 ? QStringLiteral("cam_bars") : QStringLiteral("cam_label"));
        } else if (child->spriteKind() == kCastKindGroup && !element(QStringLiteral("folder_bars"))) {
            LinkParameterToSprite(child, QStringLiteral("folder_bars"));
            const std::vector<ObjectSprite*> bars = child->childSprites();
            for (std::size_t bar = 0; bar < bars.size() && bar + 1 < mTable.rows().size(); ++bar)
                LinkParameterToSprite(bars[bar], barName(static_cast<int>(bar)), mTable.rows()[bar + 1].id);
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
