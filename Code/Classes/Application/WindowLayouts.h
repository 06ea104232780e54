#pragma once

#include "Application/DocumentViewLayout.h"
#include "Application/StageLayoutCommands.h"

#include <QPointer>
#include <QSize>

class Dict;
class OVBackStageView;
class OVStageAndSpritesSplitView;
class OVStageSplitView;
class QSplitter;
class QWidget;
class StageWindow;
class ZTGLManager;
class ZTMain;
class ZTPreferences;
class ZTStageArea;

// The window layouts of the stage: one or four stage views, in separate windows (the stage window holds the
// stage alone, the timeline has a window of its own) or in one window (the stage window holds the stage
// pane above the timeline pane, with the inspector column at the right). The stage only changes host when
// the layout changes; views that change window make their contexts again from the shared context group.
//
// It also keeps the four views' settings ("m4ViewsDicts") for documents, and the pane sizes and the
// back-stage colour for the preferences.
class WindowLayouts : public StageLayoutCommands, public DocumentViewLayout
{
public:
    static constexpr int kMaxTimelineHeightOnGrouping = 300;
    static constexpr int kDefaultTimelineHeight = 240;

    // The view settings of a program start: the grid on, and cameras 8, 4, 2 and 0 for the views A to D.
    static ValueArray Default4ViewsDicts();

    // The panes and the timeline window become children of the window.
    explicit WindowLayouts(StageWindow& window);

    // The scene manager's stage and the timeline's content enter the layouts; until then
    // the switches change only the flags and the dictionaries.
    void attachStage(ZTGLManager& manager, QWidget& timelineContent);
    void detachStage() { mManager = nullptr; }
    // The inspector: a window of its own beside the stage window, or the stage window's right column in the
    // one-window layout.
    void attachInspector(QWidget& inspector);
    // Launch: the layout and the sizes of the preferences; quit: the manager goes.
    void registerHooks(ZTMain& main, ZTPreferences& preferences);
    void ApplyLaunchLayout(const Dict& preferences);
    // Pane sizes of the preferences, each only when present.
    void SetSplitViews(const Dict& preferences);
    void writePreferences(Dict& preferences) const;

    // StageLayoutCommands
    void ChooseOneWindow(int wantedState) override;
    void Choose4Views(int wantedState) override;
    void SetNextWorkingView(int step) override;
    void ToggleInspectorSplitView() override;
    bool isInspectorShown() const override;
    void ShowTimeline() override;
    void OpenStageWindow() override;
    void OpenStageWindowOnly() override;

    // DocumentViewLayout: a document's layout switch keeps the document's dictionaries.
    bool is4Views() const override;
    void Set4ViewsDicts(const ValueArray& viewsDicts) override;
    ValueArray Collect4ViewsDicts() override;
    void Choose4Views() override;
    void ApplyViewsDicts() override;

    // The timeline window in front (nothing in the one-window layout or in full screen).
    void OpenSpritesWindow();
    // The document's stage size changed: the stage window follows when the stage alone fills it.
    void ApplyStageSize();

    OVBackStageView* backStageView() const { return mBackStage; }
    OVStageSplitView* splitViewMain() const { return mSplitMain; }
    OVStageAndSpritesSplitView* splitViewStageSprites() const { return mStageSprites; }
    QWidget* inspectorPane() const { return mInspectorPane; }
    QWidget* timelineWindow() const { return mTimelineWindow; }
    QSize mOldStageWinGroupedSize() const { return mOldGroupedSize; }

private:
    static bool wantsChange(int wantedState, bool current);
    ZTStageArea* stageArea() const;
    void group();
    void ungroup();
    void fourViewsOn();
    void fourViewsOff();
    void finishSwitch();
    void SetStageWindowSize(const QSize& contentSize);
    QSize stageContentSize() const;
    int shownInspectorWidth() const;
    QSize documentStageSize() const;
    void putIntoPane(QWidget* pane, QWidget* widget);
    void applyDictsToShownViews();
    QSplitter* outlineSplit() const;

    StageWindow& mWindow;
    ZTGLManager* mManager = nullptr;
    // The timeline goes with the document's parts, which may leave before the layouts.
    QPointer<QWidget> mTimelineContent;
    OVBackStageView* mBackStage;
    QWidget* mTimelinePane;
    QWidget* mInspectorPane;
    QWidget* mInspector = nullptr;
    OVStageAndSpritesSplitView* mStageSprites;
    OVStageSplitView* mSplitMain;
    QWidget* mTimelineWindow;
    QSize mOldGroupedSize{-1, -1};
    int mTimelineHeight = kDefaultTimelineHeight;
    int mInspectorWidth = 0;
    // The width of the timeline's outline, as the preferences gave it or the user left it; -1 until known.
    int mOutlineWidth = -1;
    ValueArray m4ViewsDicts;
};
