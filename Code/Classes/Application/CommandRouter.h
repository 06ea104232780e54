#pragma once

#include "Application/MenuValidation.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class CommandTarget;
class QAction;
class QMenu;
class QWidget;

// Routes the tagged actions of menus and toolbars: the focused widget, then its parents, then the window's
// controller, then the application controller are asked in turn (a widget with edits of its own answers
// Cut, Copy, Paste and Delete, a text field Select All too); the first that responds to the tag
// validates and performs it. A tag nobody responds to is disabled. A performed command is one user event
// for undo. Actions are validated when their menu opens and before every shortcut is matched, and again
// right before they run, so a stale state never runs a command that is not allowed.
class CommandRouter : public QObject
{
    Q_OBJECT

public:
    explicit CommandRouter(QObject* parent = nullptr);
    ~CommandRouter() override;

    static int tagOf(const QAction* action);

    void setWindowController(CommandTarget* target) { mWindowController = target; }
    void setApplicationController(CommandTarget* target) { mApplicationController = target; }
    // The start of the focus chain; the application's focus widget by default (tests give their own).
    void setFocusWidgetProvider(std::function<QWidget*()> provider) { mFocusWidget = std::move(provider); }

    CommandTarget* targetForCommand(int tag) const;
    MenuItemValidation validateCommand(int tag) const;
    // False when no target responds or the command is not enabled now.
    bool performCommand(int tag);

    // Makes a routed action with the tag: its enabling, check mark and title follow validation, and
    // triggering it performs the command.
    QAction* addAction(QMenu* menu, const QString& title, int tag);
    QAction* makeAction(const QString& title, int tag, QObject* parent);
    // Actions shown outside menus (toolbar items) are always enabled; their commands still validate.
    void routeAction(QAction* action, int tag);
    void validateAction(QAction* action) const;
    void validateMenu(QMenu* menu) const;
    void validateAllActions() const;

    // Called after each command that ran (displays outside the menus follow what it changed).
    void setCommandPerformedHandler(std::function<void()> handler) { mCommandPerformed = std::move(handler); }
    // Called before each menu opens (palettes close when menus track).
    void setMenuWillOpenHandler(std::function<void()> handler) { mMenuWillOpen = std::move(handler); }
    void watchMenu(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<CommandTarget*> focusChain() const;

    CommandTarget* mWindowController = nullptr;
    CommandTarget* mApplicationController = nullptr;
    std::function<QWidget*()> mFocusWidget;
    std::function<void()> mMenuWillOpen;
    std::function<void()> mCommandPerformed;
    std::vector<QPointer<QAction>> mValidatedActions;
    // The edit targets of the widgets of the last focus chain built.
    mutable std::vector<std::unique_ptr<CommandTarget>> mEditTargets;
};
