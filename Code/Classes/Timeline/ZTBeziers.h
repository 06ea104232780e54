#pragma once

#include "Animation/TimelineHooks.h"
#include "Platform/Geometry/RGBAColor.h"
#include "Timeline/CurveCanvasClient.h"
#include "Timeline/CurveWindowState.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class CurveParameterList;
class CurveRulers;
class QMenu;
class ZTBezierView;
class ZTBeziersWindow;

// The curve window's controller: shows the key-frame curves of the selected sprite in the curve window,
// rebuilds it whenever the selection or the curves change while it is open, keeps the curve colours, and
// copies and pastes curves through the clipboard. One instance, `gBeziersObj`.
class ZTBeziers : public QObject, public CurveCanvasClient
{
    Q_OBJECT

public:
    ZTBeziers();
    ~ZTBeziers() override;

    ZTBeziersWindow& beziersWindow() const { return *mWindow; }
    ZTBezierView& beziersView() const;
    CurveWindowState& state() { return mState; }
    CurveRulers& rulers() const { return *mRulers; }

    void OpenBezierWindow();
    void CloseBeziersWindow();
    bool isOpen() const;
    // A sprite was made or went away: the canvas ends its gesture without reading the key points and curves
    // it held, and a closed window lets go of the sprite it showed, which may be the one gone (an open one
    // follows the selection, which never names a sprite gone; opening shows the selection again).
    void spriteMadeOrGone();

    void SetContentsWithSelectedSprite() override;
    void UpdateSpotPositionsOfCurve(int axis);
    void UpdateAllSpotPositions();
    // Key `element` and the key before it get their handles again from the curve.
    void UpdateHandlesOfSpotOfCurve(int element, int axis);
    void SetCurveCanvasWidth(float frames);
    void SetCurveRulerOriginOffset(float offset);
    std::vector<CurveSpot> beziersSelectedSpots() const;
    void SelectCurveSpots(const std::vector<CurveSpot>& spots);
    void RedrawCurveCanvas();
    void ChangeSpotHandles(int mode);
    void SetStatusExportMovie(bool exporting);

    // Copies the selected curves; false when no curve is selected (the caller copies something else).
    bool copy();
    // What the window's Copy copies when no curve is selected: the application's Copy (the inspector's
    // selected surfaces, or else the selected sprite).
    void setFallbackCopy(std::function<void()> copy) { mFallbackCopy = std::move(copy); }
    bool canPaste() const;
    // Pastes the clipboard's curves into the selected sprite as one undo step; false when nothing was pasted.
    bool paste();

    void SetBezierColorsForAnySpriteArray(const QByteArray& data);
    void SetBezierColorsForSpriteLighArray(const QByteArray& data);
    QByteArray gBezierAnySpriteColors() const;
    QByteArray gBezierSpriteLightColors() const;

    // CurveCanvasClient
    void curvesEdited(const std::vector<int>& axes, double value) override;
    void editEnded() override;
    void canvasSelectionChanged() override;
    void zoomApplied(double scale) override;
    void visibilityChanged() override;
    void PopUpContextualSpotMenu(const QPoint& globalPosition) override;

Q_SIGNALS:
    void windowOpenChanged(bool open);

private:
    CurveParameterList* makeParameterList();
    void addEditShortcuts();
    void FillUpDrawer();
    // The row's key-frame button is the inspector's key-frame button of that parameter.
    void CreatePoint(int axis, Qt::KeyboardModifiers modifiers);
    void SelectBezierPathFromLabel(int axis, bool shift);
    void TurnBezierOnOff(int axis, bool visible, bool solo);
    void SetBezierColor(int axis);
    void setSelectedKeysValue(int axis, double value);
    void showSelectedKeyValue(int axis, const BezierPath& curve);

    CurveWindowState mState;
    std::vector<RGBAColor> mSpriteLightColors;
    std::unique_ptr<ZTBeziersWindow> mWindow;
    std::unique_ptr<QMenu> mSpotMenu;
    std::unique_ptr<CurveRulers> mRulers;
    std::function<void()> mFallbackCopy;
    bool mShownOnce = false;
};

extern ZTBeziers* gBeziersObj;
