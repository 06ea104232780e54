#pragma once

#include "Platform/Geometry/RGBAColor.h"
#include "Timeline/ZTSpot.h"

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class BezierPath;
class ZTSprite;

// One shown curve: its parameter and one key point per key.
struct CurveRecord
{
    int mBPIndex = 0;
    std::vector<std::unique_ptr<ZTSpot>> mSpots;
};

// What the curve window shows and has selected, shared by its controller, canvas and parameter list: the
// selected sprite whose curves are shown (edited in place), which curves are visible and in what colour,
// the key points of the shown curves, and the selected curves and key points. A rebuild of the key points
// empties both selections.
class CurveWindowState
{
public:
    static constexpr int kAxisCount = 76;
    static constexpr double kCanvasHalfHeight = 3985.0;

    CurveWindowState();

    ZTSprite* sprite() const { return mSprite; }
    void setSprite(ZTSprite* sprite);
    // The sprite's curve of an axis; nullptr without a sprite or for a constant axis.
    BezierPath* curve(int axis) const;
    // Width of the canvas in frames, and the time ruler's origin offset (minus the sprite's start).
    double width() const { return mWidth; }
    void setWidth(double frames) { mWidth = frames; }
    double originOffset() const { return mOriginOffset; }
    void setOriginOffset(double offset) { mOriginOffset = offset; }

    bool isVisible(int axis) const { return axis >= 0 && axis < kAxisCount && mVisible[axis]; }
    void setVisible(int axis, bool visible);
    const std::vector<RGBAColor>& colors() const { return mColors; }
    void setColors(std::vector<RGBAColor> colors);
    void setColor(int axis, const RGBAColor& color);

    // ---- Key points ----

    const std::vector<CurveRecord>& records() const { return mRecords; }
    // Called before the key points are thrown away (each rebuild, a sprite let go of): whoever holds one,
    // as a press on the canvas does, lets go of it.
    void setKeyPointsWillGoHandler(std::function<void()> handler) { mKeyPointsWillGo = std::move(handler); }
    void MakeSpotsForAllCurves();
    void CleanSpotsForAllCurves();
    void UpdateSpotPositionsOfCurve(int axis);
    void UpdateAllSpotPositions();
    ZTSpot* spot(int axis, int element) const;

    // ---- Selections ----

    const std::vector<ZTSpot*>& selectedSpots() const { return mSelectedSpots; }
    void selectSpot(ZTSpot& spot, bool selected);
    // Each key point of the list to its state, in one pass over the selection.
    void selectSpots(const std::vector<std::pair<ZTSpot*, bool>>& changes);
    void deselectAllSpots();
    const std::vector<int>& selectedCurves() const { return mSelectedCurves; }
    bool isCurveSelected(int axis) const;
    void setCurveSelected(int axis, bool selected);
    void clearSelectedCurves() { mSelectedCurves.clear(); }

private:
    ZTSprite* mSprite = nullptr;
    double mWidth = 800.0;
    double mOriginOffset = 0.0;
    std::array<bool, kAxisCount> mVisible;
    std::vector<RGBAColor> mColors;
    std::vector<CurveRecord> mRecords;
    std::vector<ZTSpot*> mSelectedSpots;
    std::vector<int> mSelectedCurves;
    std::function<void()> mKeyPointsWillGo;
};
