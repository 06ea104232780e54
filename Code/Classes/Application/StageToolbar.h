#pragma once

#include "Application/StageToolbarItems.h"

#include <QToolBar>
#include <QToolButton>

#include <functional>

class CommandRouter;
class OVTransparentCurtain;
class StageCommands;

// The stage toolbar ("StageToolbar", icons only): the arrow and pen tools, the three object palettes,
// play, full screen, the one/four-view and stage-window layout pairs and the inspector. Items that carry a
// menu tag run through the command router (toolbar items are always enabled; their commands still
// validate). The user may rearrange the items within what StageToolbarItems allows.
class StageToolbar : public QToolBar
{
    Q_OBJECT

public:
    StageToolbar(CommandRouter& router, OVTransparentCurtain& curtain, StageCommands& stage,
                 QWidget* parent = nullptr);

    const StageToolbarItems& items() const { return mItems; }
    QStringList currentItemIdentifiers() const { return mCurrent; }
    // Rebuilds the toolbar from identifiers; those that may not be placed are skipped.
    void setItemIdentifiers(const QStringList& identifiers);

    // The layout commands of the two pairs (four views, one window); without them the view pair toggles
    // through the menu's four-view tag and the window pair does nothing.
    void setLayoutCommands(std::function<void(bool fourViews)> choose4Views,
                           std::function<void(bool oneWindow)> chooseOneWindow);
    // The layout pairs show the present layout.
    void ShowLayout(bool fourViews, bool oneWindow);
    // The tool pair shows the stage's tool.
    void ShowSelector(int tool);

    // Opens the customization dialog.
    void customize();

    QAbstractButton* toolBarBtnArrow() const { return mArrow; }
    QAbstractButton* toolBarBtnPen() const { return mPen; }
    QAbstractButton* toolBarBtnViews1() const { return mViews1; }
    QAbstractButton* toolBarBtnViews4() const { return mViews4; }
    QAbstractButton* toolBarBtnStageUnique() const { return mStageUnique; }
    QAbstractButton* toolBarBtnStageGrouped() const { return mStageGrouped; }

private:
    QWidget* makeControl(const StageToolbarItems::Control& control);
    QWidget* makeToolPair();
    QWidget* makeViewsPair();
    QWidget* makeStageWindowPair();
    QWidget* makeRoutedButton(const QString& title, int tag);
    QWidget* makePaletteButton(const QString& title, int tag);
    void addSpacer(bool flexible);

    CommandRouter& mRouter;
    OVTransparentCurtain& mCurtain;
    StageCommands& mStage;
    StageToolbarItems mItems;
    QStringList mCurrent;
    std::function<void(bool)> mChoose4Views;
    std::function<void(bool)> mChooseOneWindow;
    QToolButton* mArrow = nullptr;
    QToolButton* mPen = nullptr;
    QToolButton* mViews1 = nullptr;
    QToolButton* mViews4 = nullptr;
    QToolButton* mStageUnique = nullptr;
    QToolButton* mStageGrouped = nullptr;
};
