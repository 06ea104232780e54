/*
 * Holds the curve window's model and keeps its key points and selections consistent.
 * MakeSpotsForAllCurves builds one record per visible, non-empty curve of the current sprite, and
 * the selection lists point into those records. CleanSpotsForAllCurves is therefore the one place
 * where records are dropped, and it empties the selections with them. After a switch to another
 * sprite the old records stay until they are built again.
 */
#include "Timeline/CurveWindowState.h"

#include "Animation/CurveColorTables.h"
#include "Animation/ZTSprite.h"

#include <algorithm>

CurveWindowState::CurveWindowState() : mColors(CurveColorTables::CreateBezierColorsArray())
{
    mVisible.fill(true);
}

void CurveWindowState::setSprite(ZTSprite* sprite)
{
    mSprite = sprite;
    // Only a null sprite clears the key points here; after setting another sprite the caller has
    // to run MakeSpotsForAllCurves.
    if (!mSprite)
        CleanSpotsForAllCurves();
}

BezierPath* CurveWindowState::curve(int axis) const
{
    return mSprite ? mSprite->axisCurve(axis) : nullptr;
}

void CurveWindowState::setVisible(int axis, bool visible)
{
    if (axis >= 0 && axis < kAxisCount)
        mVisible[axis] = visible;
}

void CurveWindowState::setColors(std::vector<RGBAColor> colors)
{
    // A list with fewer than 76 colours is ignored whole, so that each axis keeps a valid index
    // into mColors.
    if (colors.size() >= static_cast<size_t>(kAxisCount))
        mColors = std::move(colors);
}

void CurveWindowState::setColor(int axis, const RGBAColor& color)
{
    if (axis >= 0 && axis < static_cast<int>(mColors.size()))
        mColors[axis] = color;
}

void CurveWindowState::MakeSpotsForAllCurves()
{
    CleanSpotsForAllCurves();
    for (int axis = 0; axis < kAxisCount; ++axis) {
        const BezierPath* path = curve(axis);
        // Skipped axes get no record, so a record's position in mRecords is not its axis; lookups
        // compare mBPIndex instead.
        if (!mVisible[axis] || !path || path->isEmpty())
            continue;
        CurveRecord record{axis, {}};
        record.mSpots.reserve(path->elementCount());
        for (int element = 0; element < path->elementCount(); ++element)
            record.mSpots.push_back(std::make_unique<ZTSpot>(*path, axis, element));
        mRecords.push_back(std::move(record));
    }
}

void CurveWindowState::CleanSpotsForAllCurves()
{
    // The handler runs while the key points still exist, so a holder can let go of its pointer
    // before it dangles.
    if (!mRecords.empty() && mKeyPointsWillGo)
        mKeyPointsWillGo();
    mSelectedSpots.clear();
    mSelectedCurves.clear();
    mRecords.clear();
}

void CurveWindowState::UpdateSpotPositionsOfCurve(int axis)
{
    const BezierPath* path = curve(axis);
    for (CurveRecord& record : mRecords) {
        if (record.mBPIndex != axis || !path)
            continue;
        // Positions are refreshed in place, which keeps the selection. The number of key points
        // stays as built, so added or removed keys need a rebuild.
        for (auto& spot : record.mSpots)
            spot->UpdatePosition(*path);
        return;
    }
}

void CurveWindowState::UpdateAllSpotPositions()
{
    for (const CurveRecord& record : mRecords)
        UpdateSpotPositionsOfCurve(record.mBPIndex);
}

ZTSpot* CurveWindowState::spot(int axis, int element) const
{
    for (const CurveRecord& record : mRecords) {
        if (record.mBPIndex == axis && element >= 0 && element < static_cast<int>(record.mSpots.size()))
            return record.mSpots[element].get();
    }
    // Also the result for a hidden curve or an element out of range, so callers must check for
    // null.
    return nullptr;
}

// A key point's flag tells whether it is in the list: selecting thousands of them at once stays linear.
void CurveWindowState::selectSpot(ZTSpot& spot, bool selected)
{
    selectSpots({{&spot, selected}});
}

void CurveWindowState::selectSpots(const std::vector<std::pair<ZTSpot*, bool>>& changes)
{
    bool deselected = false;
    for (const auto& [spot, selected] : changes) {
        // Skipping unchanged states keeps duplicates out: the same key point listed twice as
        // selected is added once.
        if (spot->mSelected() == selected)
            continue;
        spot->SetSelected(selected);
        if (selected)
            mSelectedSpots.push_back(spot);
        deselected = deselected || !selected;
    }
    // The flags are already updated, so a single sweep drops all the deselected key points
    // together.
    if (deselected)
        std::erase_if(mSelectedSpots, [](const ZTSpot* spot) { return !spot->mSelected(); });
}

void CurveWindowState::deselectAllSpots()
{
    for (ZTSpot* spot : mSelectedSpots)
        spot->SetSelected(false);
    mSelectedSpots.clear();
}

bool CurveWindowState::isCurveSelected(int axis) const
{
    return std::find(mSelectedCurves.begin(), mSelectedCurves.end(), axis) != mSelectedCurves.end();
}

void CurveWindowState::setCurveSelected(int axis, bool selected)
{
    if (selected && !isCurveSelected(axis))
        mSelectedCurves.push_back(axis);
    else if (!selected)
        std::erase(mSelectedCurves, axis);
}
