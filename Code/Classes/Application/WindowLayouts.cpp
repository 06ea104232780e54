/*
 * Moves the stage, the timeline content and the inspector between separate windows and one grouped
 * window, and switches the stage between one and four views. The current layout lives in the
 * globals gStageWindowOneWindow and g4Views; each switch compares the wanted state with them,
 * rehosts the widgets, recomputes the window size and ends in finishSwitch. attachStage must come
 * before a switch can move the stage or touch the views, and after detachStage the stage area
 * reads as null again. Pane sizes are remembered in members, which the splitter signals, the
 * switches and the preferences update. The four view dictionaries are a store beside the live
 * views: Collect4ViewsDicts reads the views into it and applyDictsToShownViews writes it back.
 */
#include "Application/WindowLayouts.h"

#include "Application/OVBackStageView.h"
#include "Application/OVStageAndSpritesSplitView.h"
#include "Application/OVStageSplitView.h"
#include "Application/StageWindow.h"
#include "Application/ZTMain.h"
#include "Application/ZTPreferences.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Stage/StageCommands.h"
#include "Stage/StageKeyTargets.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"
#include "Timeline/OVSpritesSplitView.h"
#include "Timeline/ZTBeziers.h"

#include <QVBoxLayout>

#include <algorithm>

namespace {

// Every pane needs a layout: putIntoPane adds to it, and shownInspectorWidth counts its items to
// tell whether the inspector column is filled.
QWidget* makePane(QWidget* parent)
{
    auto* pane = new QWidget(parent);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return pane;
}

// The tallest timeline pane and the widest timeline outline kept: more than any screen shows, and far from
// the integer limits of the window sizes computed from them.
constexpr int kLargestTimelineHeight = 16384;
constexpr int kLargestOutlineWidth = 16384;

// A pane size from the preferences, which anyone may have edited: a number of any size, or none at all,
// becomes a size the layout can take.
int paneExtent(const Dict& preferences, const QString& key, int largest)
{
    // For the timeline height, -50 becomes 0 and 99999 becomes 16384.
    return std::clamp(preferences.getInt(key), 0, largest);
}

} // namespace

WindowLayouts::WindowLayouts(StageWindow& window)
    : mWindow(window), mBackStage(new OVBackStageView), mTimelinePane(makePane(nullptr)),
      mInspectorPane(makePane(nullptr)), m4ViewsDicts(Default4ViewsDicts())
{
    auto* backStageLayout = new QVBoxLayout(mBackStage);
    backStageLayout->setContentsMargins(0, 0, 0, 0);
    mStageSprites = new OVStageAndSpritesSplitView(mBackStage, mTimelinePane);
    mSplitMain = new OVStageSplitView(mStageSprites, mInspectorPane, &window);
    // The split view is a child of the window from the start, so it is kept hidden until group()
    // makes it the window's content.
    mSplitMain->hide();
    mTimelineWindow = makePane(&window);
    // These flags turn the child pane into a window of its own, while the stage window stays its
    // parent and still owns it.
    mTimelineWindow->setWindowFlags(Qt::Window | Qt::Tool);
    mTimelineWindow->setWindowTitle(QObject::tr("Timeline"));
    // The panes' sizes are kept as the user leaves them, for the next grouping and the preferences.
    QObject::connect(mStageSprites, &QSplitter::splitterMoved,
                     [this] { mTimelineHeight = mStageSprites->timelineHeight(); });
    // QSplitter emits splitterMoved for drags but not for setSizes, so code that places a divider
    // itself must also update the remembered size. The lambdas capture this without a context
    // object, so the connections last as long as the splitters.
    QObject::connect(mSplitMain, &QSplitter::splitterMoved,
                     [this] { mInspectorWidth = mSplitMain->inspectorWidth(); });
    // mManager is tested at each click, since it is null before attachStage and again after
    // detachStage.
    mBackStage->setClearSelection([this] {
        if (mManager)
            mManager->SelectSprite(nullptr);
    });
}

void WindowLayouts::attachStage(ZTGLManager& manager, QWidget& timelineContent)
{
    mManager = &manager;
    mTimelineContent = &timelineContent;
    // The lookup goes through mTimelineContent, so that member has to be set first.
    if (QSplitter* outline = outlineSplit())
        QObject::connect(outline, &QSplitter::splitterMoved,
                         [this, outline] { mOutlineWidth = outline->sizes().value(0); });
    mWindow.setContent(stageArea());
    putIntoPane(mTimelineWindow, mTimelineContent);
    if (glView) {
        // Fresh settings of the main view, as the four views start from them.
        for (int slot = 0; slot < 4; ++slot) {
            // The camera number is read from the old dictionary before the slot is overwritten.
            // With the default dictionaries the four slots become copies of the main view's
            // settings that differ only in their camera: 8, 4, 2 and 0.
            Dict dict = glView->GetCamerasDict();
            dict.set("mGridOn", 1);
            dict.set("mCurrentCamera", m4ViewsDicts[size_t(slot)].dict().getInt("mCurrentCamera"));
            m4ViewsDicts[size_t(slot)] = dict;
        }
    }
}

void WindowLayouts::attachInspector(QWidget& inspector)
{
    mInspector = &inspector;
    if (gStageWindowOneWindow) {
        inspector.setWindowFlags(Qt::Widget);
        putIntoPane(mInspectorPane, &inspector);
    } else {
        // Changing the parent hides a widget in Qt, so the inspector window stays closed here
        // until ungroup() or ToggleInspectorSplitView() shows it.
        inspector.setParent(&mWindow, Qt::Tool);
    }
}

void WindowLayouts::registerHooks(ZTMain& main, ZTPreferences& preferences)
{
    // The hooks and the collector capture this, so the layouts must still exist whenever ZTMain
    // runs those launch points or the preferences are collected. Once ReleaseManagers has run,
    // stageArea() returns null and the code that asks for it skips the stage.
    main.addHook(ZTMain::LaunchPoint::Layout, [this](Dict& dict) { ApplyLaunchLayout(dict); });
    main.addHook(ZTMain::LaunchPoint::ReleaseManagers, [this](Dict&) { detachStage(); });
    preferences.addCollector([this](Dict& dict) { writePreferences(dict); });
}

ZTStageArea* WindowLayouts::stageArea() const
{
    return mManager ? mManager->stageArea() : nullptr;
}

void WindowLayouts::putIntoPane(QWidget* pane, QWidget* widget)
{
    if (!widget)
        return;
    // setParent takes the widget out of its former pane's layout and hides it, which is why show()
    // follows. A null widget, such as the stage area before attachStage, is skipped above.
    widget->setParent(pane);
    pane->layout()->addWidget(widget);
    widget->show();
}

ValueArray WindowLayouts::Default4ViewsDicts()
{
    ValueArray dicts;
    for (int camera : {8, 4, 2, 0})
        dicts.push_back(Dict{{"mGridOn", 1}, {"mCurrentCamera", camera}});
    return dicts;
}

// ---- Launch and preferences ----

void WindowLayouts::ApplyLaunchLayout(const Dict& preferences)
{
    if (preferences.contains("backStageColor")) {
        const RGBAColor color = GeometryStrings::colorFromString(preferences.getString("backStageColor"));
        // QColor expects components from 0 to 1, while the preference string may hold any number:
        // 1.2 becomes 1 and -0.5 becomes 0.
        mBackStage->SetFillColor(
            QColor::fromRgbF(std::clamp(color.r, 0.0f, 1.0f), std::clamp(color.g, 0.0f, 1.0f),
                             std::clamp(color.b, 0.0f, 1.0f), std::clamp(color.a, 0.0f, 1.0f)));
    }
    if (preferences.getBool("stageWindow4Views", false)) {
        // fourViewsOn() loads only slots 1 to 3, so the main view gets its dictionary here.
        if (glView)
            glView->SetCamerasDict(m4ViewsDicts[0].dict());
        // kToggle flips whatever state is current, here and for the one-window layout below. The
        // launch layout therefore has to be applied once, while both flags are still off.
        Choose4Views(kToggle);
    }
    if (preferences.getBool("stageWindowOneWindow", false)) {
        // Only the size: a window not shown yet has no place of its own, and giving it the origin would pin
        // its title bar above the screen instead of letting the window manager place it.
        const QSize size = mWindow.size();
        ChooseOneWindow(kToggle);
        // group() has just sized the window from the stage and the timeline; this puts back the
        // size it had before.
        mWindow.resize(size);
    }
    // The stored pane sizes come last because group() overwrites mTimelineHeight with the height
    // of the timeline window.
    SetSplitViews(preferences);
}

QSplitter* WindowLayouts::outlineSplit() const
{
    // Null before attachStage, and also once the timeline content has been deleted, since the
    // QPointer clears itself.
    return mTimelineContent ? mTimelineContent->findChild<OVSpritesSplitView*>() : nullptr;
}

void WindowLayouts::SetSplitViews(const Dict& preferences)
{
    QSplitter* outline = outlineSplit();
    if (outline && preferences.contains("spritesLeftSplitViewWidth")) {
        mOutlineWidth = paneExtent(preferences, "spritesLeftSplitViewWidth", kLargestOutlineWidth);
        const QList<int> sizes = outline->sizes();
        // The total width is kept and the second pane takes the rest, at least 1. Sizes of 200 and
        // 600 with a stored width of 250 become 250 and 550; a stored width of 900 gives 900 and
        // 1, which the splitter then fits to its real width.
        outline->setSizes({mOutlineWidth, std::max(sizes.value(0) + sizes.value(1) - mOutlineWidth, 1)});
    }
    if (preferences.contains("spritesSplitViewHeight")) {
        mTimelineHeight = paneExtent(preferences, "spritesSplitViewHeight", kLargestTimelineHeight);
        mStageSprites->setTimelineHeight(mTimelineHeight);
    }
    if (preferences.contains("inspectorSplitViewWidth")) {
        mInspectorWidth =
            paneExtent(preferences, "inspectorSplitViewWidth", OVStageSplitView::kInspectorWidth);
        // The stored width is remembered even when the inspector pane is empty;
        // shownInspectorWidth() then keeps the column at 0.
        mSplitMain->setInspectorWidth(shownInspectorWidth());
    }
    // The dividers above may have changed the room of the stage, so its views are divided again
    // afterwards.
    if (ZTStageArea* area = stageArea())
        area->splitEvenly();
}

void WindowLayouts::writePreferences(Dict& preferences) const
{
    // The four-view flag is not written here: ZTMain's own collector stores it as
    // stageWindow4Views, and ApplyLaunchLayout reads both.
    preferences.set("stageWindowOneWindow", gStageWindowOneWindow);
    preferences.set("spritesSplitViewHeight", double(mTimelineHeight));
    preferences.set("inspectorSplitViewWidth", double(mInspectorWidth));
    // While the outline width is unknown, the key is left as it stands in the dictionary.
    if (mOutlineWidth >= 0)
        preferences.set("spritesLeftSplitViewWidth", double(mOutlineWidth));
    const QColor fill = mBackStage->mFillColor();
    preferences.set("backStageColor",
                    GeometryStrings::colorString(RGBAColor{float(fill.redF()), float(fill.greenF()),
                                                           float(fill.blueF()), float(fill.alphaF())}));
}

// ---- Switches ----

bool WindowLayouts::wantsChange(int wantedState, bool current)
{
    // Any nonzero state other than kToggle means on. Wanting 1 while already on changes nothing;
    // wanting 0 while on does.
    return wantedState == kToggle || (wantedState != 0) != current;
}

void WindowLayouts::ChooseOneWindow(int wantedState)
{
    if (!wantsChange(wantedState, gStageWindowOneWindow))
        return;
    gPressedKey = 0xFF;
    if (gStageWindowOneWindow)
        ungroup();
    else
        group();
    finishSwitch();
}

void WindowLayouts::Choose4Views(int wantedState)
{
    if (gFullScreen || !wantsChange(wantedState, g4Views))
        return;
    if (g4Views) {
        // Must run before fourViewsOff() clears g4Views, because Collect4ViewsDicts() reads all
        // four views only while that flag is set. Otherwise the changes made in views 1 to 3 would
        // be lost.
        Collect4ViewsDicts();
        fourViewsOff();
    } else {
        fourViewsOn();
    }
    finishSwitch();
}

void WindowLayouts::group()
{
    // The timeline's size is taken while its window still holds the content, and its height is
    // limited to 300 so that a tall timeline window does not make the grouped window too high.
    const QSize timeline(mTimelineWindow->width(),
                         std::min(mTimelineWindow->height(), kMaxTimelineHeightOnGrouping));
    mTimelineWindow->hide();
    gStageWindowOneWindow = true;
    // This has to be measured before setContent below, while the window holds the stage alone.
    const QSize stage = stageContentSize();
    const int divider = OVStageAndSpritesSplitView::kDividerThickness;
    // The size the grouped window had when last ungrouped wins. Without one, and with an empty
    // inspector pane, a stage of 800 by 600 and a timeline 400 high give 800 by 900, plus one
    // divider in each direction.
    const QSize grouped =
        mOldGroupedSize.isValid()
            ? mOldGroupedSize
            : QSize(stage.width() + shownInspectorWidth() + OVStageSplitView::kDividerThickness,
                    stage.height() + timeline.height() + divider);
    mWindow.setContent(mSplitMain);
    putIntoPane(mBackStage, stageArea());
    putIntoPane(mTimelinePane, mTimelineContent);
    if (mInspector) {
        mInspector->setWindowFlags(Qt::Widget);
        putIntoPane(mInspectorPane, mInspector);
    }
    SetStageWindowSize(grouped);
    // The outer and then the inner splitter are resized at once, so that the divider positions set
    // next refer to the new size and do not wait for Qt's layouts.
    mSplitMain->resize(mWindow.contentSize());
    mStageSprites->resize(mSplitMain->size());
    // Asked again now that the inspector is in its pane, because shownInspectorWidth() is 0 as
    // long as that pane is empty.
    mSplitMain->setInspectorWidth(shownInspectorWidth());
    mTimelineHeight = timeline.height();
    mStageSprites->setTimelineHeight(mTimelineHeight);
    if (ZTStageArea* area = stageArea())
        area->layoutViews();
}

void WindowLayouts::ungroup()
{
    // Both sizes are read before anything moves: the first is what the next group() returns to,
    // the second becomes the size of the timeline window.
    mOldGroupedSize = mWindow.contentSize();
    const QSize timeline = mTimelinePane->size();
    putIntoPane(mTimelineWindow, mTimelineContent);
    mTimelineWindow->resize(timeline);
    if (mInspector) {
        mInspector->setParent(&mWindow, Qt::Tool);
        mInspector->show();
    }
    mWindow.setContent(stageArea());
    gStageWindowOneWindow = false;
    // Four views keep roughly the room they had inside the grouped window, while a single view
    // goes back to the document's stage size. A difference of zero or less is ignored by
    // SetStageWindowSize().
    if (g4Views)
        SetStageWindowSize(QSize(
            mOldGroupedSize.width() - shownInspectorWidth() - OVStageSplitView::kDividerThickness,
            mOldGroupedSize.height() - mTimelineHeight - OVStageAndSpritesSplitView::kDividerThickness));
    else
        SetStageWindowSize(documentStageSize());
    if (ZTStageArea* area = stageArea())
        area->layoutViews();
}

void WindowLayouts::fourViewsOn()
{
    // The flag changes even without a manager, so a switch made before attachStage is still
    // recorded.
    g4Views = true;
    if (!mManager)
        return;
    mManager->Set4Views(true);
    ZTStageArea* area = stageArea();
    // Slot 0 is left alone, so the main view keeps its current settings. Views 1 to 3 are used
    // unchecked and must exist once Set4Views(true) has returned.
    for (int slot = 1; slot < 4; ++slot)
        area->view(slot)->SetCamerasDict(m4ViewsDicts[size_t(slot)].dict());
    // Through the stage commands, so that the tool buttons and every view's cursor follow the arrow tool.
    StageKeyTargets::current().SetSelector(StageCommands::kArrowTool);
    // No null test here: all four entries must be filled at this point, unlike in the loops that
    // also run with one view.
    for (ZTGLView* view : gGLViews)
        view->NeedLightsAgain();
    area->splitEvenly();
}

void WindowLayouts::fourViewsOff()
{
    g4Views = false;
    if (!mManager)
        return;
    mManager->Set4Views(false);
    // In one window the size belongs to the whole group, so only a stage window of its own shrinks
    // back to the document's stage.
    if (!gStageWindowOneWindow)
        SetStageWindowSize(documentStageSize());
    glView->NeedLightsAgain();
    glView->reshape();
}

void WindowLayouts::finishSwitch()
{
    if (glView)
        glView->setFocus();
    if (QWidget* content = mWindow.content())
        content->update();
}

void WindowLayouts::SetNextWorkingView(int step)
{
    if (!g4Views)
        return;
    // Slot 0 stands for the main view and also for a working view found in none of the other
    // slots.
    int slot = 0;
    for (int candidate = 1; candidate < 4; ++candidate) {
        if (gGLViews[size_t(candidate)] == gWorkingView)
            slot = candidate;
    }
    const int next = slot + step;
    // Steps wrap at both ends: 3 + 1 gives 4 and so slot 0, 0 - 1 gives -1 and so slot 3.
    gWorkingView = gGLViews[size_t(next >= 4 ? 0 : (next < 0 ? 3 : next))];
    // Every view is redrawn, which covers both the one that was the working view and the one that
    // now is.
    for (ZTGLView* view : gGLViews) {
        if (view)
            view->update();
    }
}

namespace {

// A pane dragged narrower than this counts as closed.
constexpr int kClosedBelow = 2;

} // namespace

void WindowLayouts::ToggleInspectorSplitView()
{
    if (!gStageWindowOneWindow) {
        if (!mInspector)
            return;
        if (mInspector->isVisible()) {
            mInspector->hide();
        } else {
            mInspector->show();
            mInspector->raise();
            mInspector->activateWindow();
        }
        return;
    }
    // Reopening uses the full kInspectorWidth, not the width the user last dragged. The result is
    // remembered, so a closed column is also saved as closed.
    mInspectorWidth = mSplitMain->inspectorWidth() < kClosedBelow ? OVStageSplitView::kInspectorWidth : 0;
    mSplitMain->setInspectorWidth(mInspectorWidth);
}

bool WindowLayouts::isInspectorShown() const
{
    if (!mInspector)
        return false;
    if (!gStageWindowOneWindow)
        return mInspector->isVisible();
    // The same limit as in the toggle, so a column dragged to 1 pixel reads as closed and the next
    // toggle opens it.
    return mSplitMain->inspectorWidth() >= kClosedBelow;
}

void WindowLayouts::ShowTimeline()
{
    if (gFullScreen)
        return;
    if (!gStageWindowOneWindow) {
        OpenSpritesWindow();
        mTimelineWindow->activateWindow();
        return;
    }
    // Dragging the pane shut also sets mTimelineHeight to about 0, hence the minimum of 240: a
    // remembered 0 opens at 240, a remembered 280 at 280.
    if (mStageSprites->timelineHeight() < kClosedBelow)
        mStageSprites->setTimelineHeight(std::max(mTimelineHeight, kDefaultTimelineHeight));
    OpenStageWindow();
}

void WindowLayouts::OpenStageWindow()
{
    if (gFullScreen)
        return;
    mWindow.show();
    mWindow.raise();
    mWindow.activateWindow();
    for (ZTGLView* view : gGLViews)
        if (view)
            view->reshape();
}

void WindowLayouts::OpenStageWindowOnly()
{
    // The zero also outlives this call: the next grouping and the saved preferences start with a
    // closed inspector column.
    mInspectorWidth = 0;
    mSplitMain->setInspectorWidth(0);
    if (!gStageWindowOneWindow)
        mTimelineWindow->hide();
    if (gBeziersObj)
        gBeziersObj->CloseBeziersWindow();
    OpenStageWindow();
}

// ---- Sizes ----

// The inspector column stays closed while nothing fills it.
int WindowLayouts::shownInspectorWidth() const
{
    // Counts layout items, so the answer changes as soon as putIntoPane or a new parent moves the
    // inspector.
    return mInspectorPane->layout()->count() > 0 ? mInspectorWidth : 0;
}

QSize WindowLayouts::stageContentSize() const
{
    return mWindow.contentSize();
}

QSize WindowLayouts::documentStageSize() const
{
    const qreal ratio = mWindow.devicePixelRatioF();
    // The document's size is in device pixels and Qt windows use logical ones: 1920 by 1080 at a
    // ratio of 2 gives 960 by 540.
    return QSize(qRound(gCurrDocStageSize.width() / ratio), qRound(gCurrDocStageSize.height() / ratio));
}

void WindowLayouts::SetStageWindowSize(const QSize& contentSize)
{
    // Computed sizes can reach zero or below, for example after subtracting panes; the window then
    // keeps its size.
    if (contentSize.width() > 0 && contentSize.height() > 0)
        mWindow.setContentSize(contentSize);
}

void WindowLayouts::ApplyStageSize()
{
    if (!gStageWindowOneWindow && !g4Views)
        SetStageWindowSize(documentStageSize());
    else if (ZTStageArea* area = stageArea())
        area->layoutViews();
}

void WindowLayouts::OpenSpritesWindow()
{
    if (gStageWindowOneWindow || gFullScreen)
        return;
    mTimelineWindow->show();
    mTimelineWindow->raise();
}

// ---- Document view settings ----

bool WindowLayouts::is4Views() const
{
    return g4Views;
}

void WindowLayouts::Set4ViewsDicts(const ValueArray& viewsDicts)
{
    // Only stores the settings; ApplyViewsDicts() or the Choose4Views() without arguments shows
    // them. With three entries the fourth slot keeps its old dictionary, entries beyond the fourth
    // are dropped, and an entry that is no dictionary leaves its slot unchanged.
    for (size_t slot = 0; slot < viewsDicts.size() && slot < m4ViewsDicts.size(); ++slot) {
        if (viewsDicts[slot].isDict())
            m4ViewsDicts[slot] = viewsDicts[slot];
    }
}

ValueArray WindowLayouts::Collect4ViewsDicts()
{
    // With one view only slot 0 is refreshed; the other slots return the settings they last held.
    const size_t shown = g4Views ? 4 : 1;
    for (size_t slot = 0; slot < shown; ++slot) {
        if (gGLViews[slot])
            m4ViewsDicts[slot] = gGLViews[slot]->GetCamerasDict();
    }
    return m4ViewsDicts;
}

// A document names its layout and its dictionaries: the views take the document's settings, never the ones
// they showed before.
void WindowLayouts::Choose4Views()
{
    if (gFullScreen)
        return;
    // Always toggles, and unlike the overload with a state it does not collect the views first,
    // since that would overwrite the document's dictionaries just stored.
    if (g4Views)
        fourViewsOff();
    else
        fourViewsOn();
    // Runs after the switch, because g4Views decides how many slots are applied. It also covers
    // slot 0, which fourViewsOn() leaves out.
    applyDictsToShownViews();
    finishSwitch();
}

void WindowLayouts::ApplyViewsDicts()
{
    applyDictsToShownViews();
}

void WindowLayouts::applyDictsToShownViews()
{
    const size_t shown = g4Views ? 4 : 1;
    for (size_t slot = 0; slot < shown; ++slot) {
        if (ZTGLView* view = gGLViews[slot]) {
            view->SetCamerasDict(m4ViewsDicts[slot].dict());
            view->update();
        }
    }
}
