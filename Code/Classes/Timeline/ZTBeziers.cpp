/*
 * Drives the curve window from the selected sprite. SetContentsWithSelectedSprite loads the sprite
 * into mState, which the canvas, the rulers and the parameter list share, then refreshes them all.
 * Edits arrive from the canvas, the list rows, the key-point menu or the clipboard. Those made
 * here to key points change the curve inside an undo bracket, rebuild the sprite's parameter code
 * for that axis and move the spots before the bracket is committed. editEnded then brings markers
 * and parameter outlets up to date, also outside this window.
 */
#include "Timeline/ZTBeziers.h"

#include "Animation/CurveColorTables.h"
#include "Animation/CurveKeyDrag.h"
#include "Animation/CurvePasteboard.h"
#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/OVUndoBracket.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/SpriteTreeViews.h"
#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Text/VisibleText.h"
#include "Platform/Undo/UndoManager.h"
#include "Timeline/CurveParameterList.h"
#include "Timeline/CurveRulers.h"
#include "Timeline/ZTBezierView.h"
#include "Timeline/ZTBeziersWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QMenu>
#include <QMimeData>
#include <QSlider>

#include <cmath>

ZTBeziers* gBeziersObj = nullptr;

// The window and the rulers work on mState by reference, so it has to be built before them and
// outlive them; the member order in the class ensures both.
ZTBeziers::ZTBeziers()
    : mSpriteLightColors(CurveColorTables::CreateBezierColorsForSpriteLightArray()),
      mWindow(std::make_unique<ZTBeziersWindow>(mState, *this, makeParameterList())),
      mSpotMenu(std::make_unique<QMenu>())
{
    connect(mWindow.get(), &ZTBeziersWindow::sliderZoomChosen, this, [this](double scale) {
        // The scale is read back from the view instead of repeating the request, so the slider and
        // the label show what the view really took.
        beziersView().ChooseZoomBeziersView(scale);
        mWindow->showScale(beziersView().scale());
    });
    connect(mWindow.get(), &ZTBeziersWindow::closed, this, [this] { Q_EMIT windowOpenChanged(false); });
    const char* const modes[] = {"No Handles", "Incoming Handle", "Outgoing Handle", "Both Handles"};
    // The position of a label is the mode handed to ChangeSpotHandles, so the order of the texts
    // matters: "Outgoing Handle" sends 2. The mode is captured by value because the loop variable
    // is gone when the menu is used.
    for (int mode = 0; mode < 4; ++mode)
        mSpotMenu->addAction(tr(modes[mode]), this, [this, mode] { ChangeSpotHandles(mode); });
    addEditShortcuts();
    // Built after the window, since it takes the window's canvas and both ruler views.
    mRulers =
        std::make_unique<CurveRulers>(mState, beziersView(), mWindow->timeRuler(), mWindow->valueRuler());
    connect(mRulers.get(), &CurveRulers::keysChanged, this, [this] {
        SetContentsWithSelectedSprite();
        editEnded();
    });
    // An undo may rebuild the key points under a press, which alone suspends no recording.
    mState.setKeyPointsWillGoHandler([this] { beziersView().abandonGesture(); });
    mState.setWidth(TimelineHooks::current().defaultSpriteDuration());
    beziersView().SetWidth(mState.width());
    // Published last, so code reaching the controller through the global finds the view, rulers
    // and width set up.
    gBeziersObj = this;
}

ZTBeziers::~ZTBeziers()
{
    // The global is cleared only if it still names this object, so that another instance
    // registered since then is left alone.
    if (gBeziersObj == this)
        gBeziersObj = nullptr;
}

ZTBezierView& ZTBeziers::beziersView() const
{
    return mWindow->beziersView();
}

// The menu bar belongs to the stage window: the curve window answers the editing keys itself, undoing in
// the document's one undo history.
void ZTBeziers::addEditShortcuts()
{
    const auto add = [this](QKeySequence::StandardKey key, std::function<void()> action) {
        auto* shortcut = new QAction(mWindow.get());
        shortcut->setShortcut(key);
        // The shortcut counts only while the curve window is active, so the same keys in the stage
        // window do not clash with it. Qt also needs the action added to the widget, not merely
        // parented to it.
        shortcut->setShortcutContext(Qt::WindowShortcut);
        connect(shortcut, &QAction::triggered, this, std::move(action));
        mWindow->addAction(shortcut);
    };
    // copy() returns false when it put nothing on the clipboard, and only then does the fallback
    // run, if one was set.
    add(QKeySequence::Copy, [this] {
        if (!copy() && mFallbackCopy)
            mFallbackCopy();
    });
    add(QKeySequence::Paste, [this] { paste(); });
    add(QKeySequence::Undo, [] {
        if (gUndoObj)
            gUndoObj->undoManager().undo();
    });
    add(QKeySequence::Redo, [] {
        if (gUndoObj)
            gUndoObj->undoManager().redo();
    });
}

// Runs while mWindow is still being constructed, because the list is an argument of its
// constructor. The callbacks therefore only capture `this`, and must not be called before
// construction is over. The window puts the list into its scroll area, which takes ownership.
CurveParameterList* ZTBeziers::makeParameterList()
{
    CurveParameterList::Actions actions;
    actions.createPoint = [this](int axis, Qt::KeyboardModifiers modifiers) { CreatePoint(axis, modifiers); };
    actions.selectCurve = [this](int axis, bool shift) { SelectBezierPathFromLabel(axis, shift); };
    actions.turnOnOff = [this](int axis, bool visible, bool solo) { TurnBezierOnOff(axis, visible, solo); };
    actions.chooseColor = [this](int axis) { SetBezierColor(axis); };
    actions.setValue = [this](int axis, double value) { setSelectedKeysValue(axis, value); };
    return new CurveParameterList(std::move(actions));
}

// ---- Opening and showing the selected sprite ----

void ZTBeziers::OpenBezierWindow()
{
    if (gIsExporting)
        return;
    // Must be read before show(), which makes the window visible.
    const bool firstShow = !mWindow->isVisible() && !mShownOnce;
    mWindow->show();
    if (firstShow) {
        // Value 0 starts in the middle of the canvas.
        mShownOnce = true;
        const double scale = beziersView().scale();
        // Half the viewport height in pixels, divided by the scale, gives canvas units: a 400
        // pixel viewport at scale 2 scrolls to 100. The window is shown first.
        beziersView().scrollToCanvas({0, beziersView().viewport()->height() / 2.0 / scale});
    }
    // Has to follow show(), as it does nothing while the window is hidden.
    SetContentsWithSelectedSprite();
    mWindow->raise();
    mWindow->activateWindow();
    Q_EMIT windowOpenChanged(true);
}

void ZTBeziers::CloseBeziersWindow()
{
    // Closing leads to the window's closed signal, which the constructor turns into
    // windowOpenChanged(false), so nothing is emitted here.
    mWindow->close();
}

bool ZTBeziers::isOpen() const
{
    return mWindow->isVisible();
}

void ZTBeziers::spriteMadeOrGone()
{
    // The gesture ends first, before the state lets go of the sprite whose keys it may be holding.
    beziersView().abandonGesture();
    if (!isOpen())
        mState.setSprite(nullptr);
}

// The full refresh. The state gets its sprite, spots and offset first, because the list, the
// rulers and the redraw after it read them. Without a selected sprite the spots are cleared and
// the canvas spans gEndTime.
void ZTBeziers::SetContentsWithSelectedSprite()
{
    if (!isOpen())
        return;
    ZTSprite* sprite = gSpritesSelectedSprite;
    mState.setSprite(sprite);
    if (sprite) {
        mState.MakeSpotsForAllCurves();
        mWindow->setWindowTitle(tr("Bezier") + " - " + VisibleText::name(sprite->name()));
        // Canvas time starts at the sprite's start. For a sprite starting at 30 with playback at
        // 45 the offset is -30, and both the scroll position and the time marker come to 15.
        mState.setOriginOffset(-sprite->start());
        beziersView().SetWidth(sprite->duration());
        beziersView().ScrollView(gPlayBackTime - sprite->start());
    } else {
        mState.CleanSpotsForAllCurves();
        mWindow->setWindowTitle(tr("Bezier"));
        mState.setOriginOffset(0);
        beziersView().SetWidth(gEndTime);
    }
    FillUpDrawer();
    mRulers->RefreshRulers();
    mRulers->ShowKeyFramesMarkers();
    mRulers->SetTimeMarkerTo(gPlayBackTime + mState.originOffset());
    RedrawCurveCanvas();
}

// Gives the list one row for each axis the sprite uses, and none without a sprite. Visibility is
// passed for every axis, indexed by axis number and not by row. The labels are marked after the
// rows are filled in.
void ZTBeziers::FillUpDrawer()
{
    std::array<bool, CurveWindowState::kAxisCount> visible{};
    for (int axis = 0; axis < CurveWindowState::kAxisCount; ++axis)
        visible[axis] = mState.isVisible(axis);
    std::vector<int> axes;
    if (ZTSprite* sprite = mState.sprite()) {
        for (int axis = 0; axis < CurveWindowState::kAxisCount; ++axis) {
            if (sprite->isAxisUsed(axis))
                axes.push_back(axis);
        }
    }
    mWindow->parameterList().FillUpDrawer(axes, visible, mState.colors());
    mWindow->parameterList().UpdateDrawerLabels(mState.selectedCurves());
}

void ZTBeziers::UpdateSpotPositionsOfCurve(int axis)
{
    mState.UpdateSpotPositionsOfCurve(axis);
    RedrawCurveCanvas();
}

void ZTBeziers::UpdateAllSpotPositions()
{
    mState.UpdateAllSpotPositions();
    RedrawCurveCanvas();
}

void ZTBeziers::UpdateHandlesOfSpotOfCurve(int element, int axis)
{
    const BezierPath* curve = mState.curve(axis);
    if (!curve)
        return;
    // For element 3 this refreshes keys 3 and 2. The null test skips an index that has no spot.
    for (int k : {element, element - 1}) {
        if (ZTSpot* spot = mState.spot(axis, k))
            spot->ReallocHandle1(*curve);
    }
    RedrawCurveCanvas();
}

void ZTBeziers::SetCurveCanvasWidth(float frames)
{
    beziersView().SetWidth(frames);
}

void ZTBeziers::SetCurveRulerOriginOffset(float offset)
{
    mState.setOriginOffset(offset);
}

// Returns curve and element indexes instead of spot pointers, so a selection can be remembered
// while the spots are rebuilt and then given to SelectCurveSpots. The order is kept, since the
// last selected spot decides which field is editable.
std::vector<CurveSpot> ZTBeziers::beziersSelectedSpots() const
{
    std::vector<CurveSpot> spots;
    for (const ZTSpot* spot : mState.selectedSpots())
        spots.push_back({spot->mPathIndex(), spot->mElemIndex()});
    return spots;
}

void ZTBeziers::SelectCurveSpots(const std::vector<CurveSpot>& spots)
{
    for (const CurveSpot& wanted : spots) {
        // A remembered key that has no spot now is skipped. The spots are added without clearing
        // the present selection.
        if (ZTSpot* spot = mState.spot(wanted.mPathIndex, wanted.mElemIndex))
            mState.selectSpot(*spot, true);
    }
    RedrawCurveCanvas();
}

void ZTBeziers::RedrawCurveCanvas()
{
    // A scroll area paints on its viewport, so that is the widget to update. The repaint is only
    // scheduled, and several calls in a row cost one paint.
    beziersView().viewport()->update();
}

void ZTBeziers::SetStatusExportMovie(bool exporting)
{
    mWindow->zoomSlider().setEnabled(!exporting);
}

// ---- The key-point menu ----

void ZTBeziers::PopUpContextualSpotMenu(const QPoint& globalPosition)
{
    // Returns at once without waiting for a choice; the choice comes later through the menu's
    // actions.
    mSpotMenu->popup(globalPosition);
}

void ZTBeziers::ChangeSpotHandles(int mode)
{
    ZTSprite* sprite = mState.sprite();
    if (!sprite || sprite->GetLocked() || mState.selectedSpots().empty())
        return;
    // Opened before the first curve is touched, so the undo step starts from the sprite's old
    // state.
    OVUndoBracket bracket(gUndoObj, {sprite});
    std::vector<int> axes;
    for (ZTSpot* spot : mState.selectedSpots()) {
        if (BezierPath* curve = mState.curve(spot->mPathIndex())) {
            CurveSpotEdit::ChangeSpotHandles(*curve, spot->mElemIndex(), mode);
            axes.push_back(spot->mPathIndex());
        }
    }
    // Done once the loop over the selected spots is over, so no spots are moved while that list is
    // being walked. An axis with two selected keys is listed, and refreshed, twice.
    for (int axis : axes) {
        sprite->MakeParametersCodeForAxis(axis);
        mState.UpdateSpotPositionsOfCurve(axis);
    }
    bracket.commit(tr("Change Point Handles"));
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
    editEnded();
    RedrawCurveCanvas();
}

// ---- What the canvas tells ----

void ZTBeziers::curvesEdited(const std::vector<int>& axes, double value)
{
    // NaN means there is no value to show, and the fields keep what they have.
    if (!std::isnan(value)) {
        const std::vector<ZTSpot*>& spots = mState.selectedSpots();
        if (!spots.empty())
            mWindow->parameterList().UpdateDrawerField(spots.back()->mPathIndex(), value);
        for (int axis : axes)
            mWindow->parameterList().UpdateDrawerField(axis, value);
    }
    if (!axes.empty())
        SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
}

void ZTBeziers::editEnded()
{
    // The markers are collected again before they are shown, so that they match the edited curves.
    if (ZTSprite* sprite = mState.sprite())
        sprite->CollectKeyFrameMarkerLocations();
    // Both rulers' markers, this window's through its notices.
    SpriteTreeViews::current().ShowKeyFramesMarkers();
    SpriteTreeViews::current().ActiveParameterOutlets_UpdateToCurrentTime();
}

void ZTBeziers::canvasSelectionChanged()
{
    CurveParameterList& list = mWindow->parameterList();
    list.UpdateDrawerLabels(mState.selectedCurves());
    const std::vector<ZTSpot*>& spots = mState.selectedSpots();
    // The last selected spot decides the editable field; -1 is passed when no spot is selected.
    list.setFieldEditable(spots.empty() ? -1 : spots.back()->mPathIndex());
    if (!spots.empty())
        list.UpdateDrawerField(spots.back()->mPathIndex(), spots.back()->mSpotOrigin().y());
}

void ZTBeziers::zoomApplied(double scale)
{
    mWindow->showScale(scale);
}

void ZTBeziers::visibilityChanged()
{
    for (int axis = 0; axis < CurveWindowState::kAxisCount; ++axis)
        mWindow->parameterList().setChecked(axis, mState.isVisible(axis));
    // The timeline marks the keys of every curve, shown here or not: only this ruler changes.
    mRulers->ShowKeyFramesMarkers();
}

// ---- Rows of the parameter list ----

void ZTBeziers::CreatePoint(int axis, Qt::KeyboardModifiers modifiers)
{
    InspectorHooks::current().AddKeyFrame(axis, modifiers);
}

void ZTBeziers::SelectBezierPathFromLabel(int axis, bool shift)
{
    if (axis < 0 || axis >= CurveWindowState::kAxisCount || !mState.curve(axis))
        return;
    // Remembered before the selection is cleared. A plain click on a selected curve deselects
    // everything: with 1 and 2 selected, clicking 1 leaves none. With Shift only 2 stays selected.
    const bool selected = mState.isCurveSelected(axis);
    if (shift) {
        mState.setCurveSelected(axis, !selected);
    } else {
        mState.clearSelectedCurves();
        if (!selected)
            mState.setCurveSelected(axis, true);
    }
    canvasSelectionChanged();
    RedrawCurveCanvas();
}

// With Option the box is a solo switch: the other curves are hidden, or shown again when they all were.
void ZTBeziers::TurnBezierOnOff(int axis, bool visible, bool solo)
{
    CurveParameterList& list = mWindow->parameterList();
    // With rows 0, 1 and 2 shown, a solo click on 1 hides all three and then shows 1 again. A
    // second one finds no other curve shown and brings them all back. Axes without a row are not
    // counted or changed.
    if (solo) {
        bool othersShown = false;
        for (int other = 0; other < CurveWindowState::kAxisCount; ++other)
            othersShown = othersShown || (other != axis && list.hasRow(other) && mState.isVisible(other));
        for (int other = 0; other < CurveWindowState::kAxisCount; ++other) {
            if (list.hasRow(other))
                mState.setVisible(other, !othersShown);
        }
        mState.setVisible(axis, true);
    } else {
        mState.setVisible(axis, visible);
    }
    // The spots are made once the visibility is settled, and before the list reads the selection.
    mState.MakeSpotsForAllCurves();
    visibilityChanged();
    canvasSelectionChanged();
    RedrawCurveCanvas();
}

void ZTBeziers::SetBezierColor(int axis)
{
    const RGBAColor old = mState.colors().at(axis);
    const QColor chosen = QColorDialog::getColor(QColor::fromRgbF(old.r, old.g, old.b, old.a), mWindow.get());
    // The dialog returns an invalid colour when it is cancelled, and the old one stays.
    if (!chosen.isValid())
        return;
    const RGBAColor color{static_cast<float>(chosen.redF()), static_cast<float>(chosen.greenF()),
                          static_cast<float>(chosen.blueF()), static_cast<float>(chosen.alphaF())};
    mState.setColor(axis, color);
    mWindow->parameterList().setColor(axis, color);
    RedrawCurveCanvas();
}

// The selected keys of the curve take the value, within the parameter's limits, as one undo step.
void ZTBeziers::setSelectedKeysValue(int axis, double value)
{
    ZTSprite* sprite = mState.sprite();
    BezierPath* curve = mState.curve(axis);
    if (!sprite || !curve || sprite->GetLocked())
        return;
    // An empty result means the value cannot be used for this axis. The field is then put back,
    // and no undo bracket is opened.
    const std::optional<double> typed = CurveKeyDrag::typedValue(axis, value);
    if (!typed) {
        showSelectedKeyValue(axis, *curve);
        return;
    }
    value = *typed;
    OVUndoBracket bracket(gUndoObj, {sprite});
    bool changed = false;
    for (ZTSpot* spot : mState.selectedSpots()) {
        if (spot->mPathIndex() != axis)
            continue;
        const QPointF key = CurveSpotEdit::spotPoint(*curve, spot->mElemIndex());
        // The key keeps its own time and takes only the new value: a key at (12, 5) given 8 moves
        // to (12, 8).
        CurveSpotEdit::DragSpotAndHandlesTo(*curve, spot->mElemIndex(), QPointF(key.x(), value), 0.0, 0.0);
        changed = true;
    }
    // No selected key lies on this axis, so the bracket is left uncommitted and nothing is
    // refreshed.
    if (!changed)
        return;
    sprite->MakeParametersCodeForAxis(axis);
    mState.UpdateSpotPositionsOfCurve(axis);
    bracket.commit(tr("Move Key Point"));
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
    mWindow->parameterList().UpdateDrawerField(axis, value);
    editEnded();
    RedrawCurveCanvas();
}

// A number the keys cannot take leaves the field showing what they have.
void ZTBeziers::showSelectedKeyValue(int axis, const BezierPath& curve)
{
    for (ZTSpot* spot : mState.selectedSpots()) {
        if (spot->mPathIndex() == axis) {
            mWindow->parameterList().UpdateDrawerField(
                axis, CurveSpotEdit::spotPoint(curve, spot->mElemIndex()).y());
            return;
        }
    }
}

// ---- Clipboard ----

bool ZTBeziers::copy()
{
    ZTSprite* sprite = mState.sprite();
    if (!sprite || mState.selectedCurves().empty())
        return false;
    const std::vector<BezierPboardItem> items =
        CurvePasteboard::itemsOfAxes(*sprite, mState.selectedCurves());
    if (items.empty())
        return false;
    auto* data = new QMimeData;
    data->setData(CurvePasteboard::kPboardType, CurvePasteboard::archive(items));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
    return true;
}

bool ZTBeziers::canPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return gSpritesSelectedSprite && data && data->hasFormat(CurvePasteboard::kPboardType);
}

bool ZTBeziers::paste()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!sprite || !data || !data->hasFormat(CurvePasteboard::kPboardType))
        return false;
    const auto items = CurvePasteboard::unarchive(data->data(CurvePasteboard::kPboardType), nullptr);
    // An archive that cannot be read and a paste that is refused both end here, before the window
    // is touched.
    if (!items || !CurvePasteboard::paste(*sprite, *items))
        return false;
    if (gUndoObj)
        gUndoObj->undoManager().closeEventGroup();
    // The window is rebuilt first, so that the pasted curves are known to it when they are
    // selected below.
    SetContentsWithSelectedSprite();
    for (const BezierPboardItem& item : *items)
        mState.setCurveSelected(item.pathIndex, true);
    canvasSelectionChanged();
    editEnded();
    RedrawCurveCanvas();
    return true;
}

// ---- Colour tables ----

void ZTBeziers::SetBezierColorsForAnySpriteArray(const QByteArray& data)
{
    mState.setColors(CurveColorTables::anySpriteColorsFromArchive(data));
    // The rows carry the curve colours too, so the list is filled again along with the redraw.
    FillUpDrawer();
    RedrawCurveCanvas();
}

void ZTBeziers::SetBezierColorsForSpriteLighArray(const QByteArray& data)
{
    // This table is kept apart from the colours in mState that the canvas and rows use, so nothing
    // is redrawn.
    mSpriteLightColors = CurveColorTables::spriteLightColorsFromArchive(data);
}

QByteArray ZTBeziers::gBezierAnySpriteColors() const
{
    return CurveColorTables::archive(mState.colors());
}

QByteArray ZTBeziers::gBezierSpriteLightColors() const
{
    return CurveColorTables::archive(mSpriteLightColors);
}
