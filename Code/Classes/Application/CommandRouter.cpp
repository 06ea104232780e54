/*
 * Finds who answers a menu command at the moment it is asked for, and brings actions in line with
 * that answer. Each lookup walks the focus chain afresh, so no target is remembered between calls.
 * Widgets that offer edits without being command targets are wrapped in adapters owned by the
 * router, which live until the next walk. Validation and performing share this lookup, and menu
 * openings and key events start the validation.
 */
#include "Application/CommandRouter.h"

#include "Application/ApplicationGlobals.h"
#include "Application/CommandTarget.h"
#include "Application/EditResponderTarget.h"
#include "Application/TextFieldEditTarget.h"
#include "Platform/System/EditCommandResponder.h"
#include "Platform/Undo/UndoManager.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// Dynamic property that carries the tag on the action itself; an action without it is left alone
// by validateMenu.
const char* const kTagProperty = "menuItemTag";

} // namespace

CommandRouter::CommandRouter(QObject* parent)
    : QObject(parent), mFocusWidget([] { return QApplication::focusWidget(); })
{
    // As a filter on the application object, the router sees key events whichever widget they go
    // to. The application has to exist by now, or no filter is installed.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

CommandRouter::~CommandRouter() = default;

int CommandRouter::tagOf(const QAction* action)
{
    // A null action and one without a tag both give 0.
    const QVariant tag = action ? action->property(kTagProperty) : QVariant();
    return tag.isValid() ? tag.toInt() : 0;
}

std::vector<CommandTarget*> CommandRouter::focusChain() const
{
    std::vector<CommandTarget*> chain;
    // This frees the adapters of the previous walk, so a target pointer from an earlier call may
    // dangle once the chain is built again.
    mEditTargets.clear();
    for (QWidget* widget = mFocusWidget ? mFocusWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto* target = dynamic_cast<CommandTarget*>(widget))
            chain.push_back(target);
        // One widget may enter the chain more than once: as a target itself first, then through
        // its edit adapters. With a plain text field focused inside a panel that is a target, the
        // order is field adapter, panel, window controller, application controller.
        if (auto* responder = dynamic_cast<EditCommandResponder*>(widget)) {
            mEditTargets.push_back(std::make_unique<EditResponderTarget>(*responder));
            chain.push_back(mEditTargets.back().get());
        }
        if (std::unique_ptr<TextFieldEditTarget> field = TextFieldEditTarget::forWidget(widget)) {
            mEditTargets.push_back(std::move(field));
            chain.push_back(mEditTargets.back().get());
        }
    }
    // The controllers come last, so a focused widget can take over a tag they answer too. Either
    // may be unset.
    for (CommandTarget* controller : {mWindowController, mApplicationController}) {
        if (controller)
            chain.push_back(controller);
    }
    return chain;
}

CommandTarget* CommandRouter::targetForCommand(int tag) const
{
    for (CommandTarget* target : focusChain()) {
        if (target->respondsToCommand(tag))
            return target;
    }
    return nullptr;
}

MenuItemValidation CommandRouter::validateCommand(int tag) const
{
    if (CommandTarget* target = targetForCommand(tag))
        return target->validateCommand(tag);
    MenuItemValidation nobody;
    nobody.enabled = false;
    return nobody;
}

bool CommandRouter::performCommand(int tag)
{
    // One lookup serves both the check and the run: a second one would free the adapter this
    // pointer may refer to.
    CommandTarget* target = targetForCommand(tag);
    if (!target || !target->validateCommand(tag).enabled)
        return false;
    // The command may open an alert whose events build the chain again: its edit target stays until it
    // returns.
    const std::vector<std::unique_ptr<CommandTarget>> running = std::move(mEditTargets);
    mEditTargets.clear();
    target->performCommand(tag);
    // Everything the command registered is one undo step, whatever event loop ran it.
    if (gUndoManager)
        gUndoManager->closeEventGroup();
    // Called after the undo group is closed, so the handler sees the command's undo step complete.
    if (mCommandPerformed)
        mCommandPerformed();
    return true;
}

QAction* CommandRouter::makeAction(const QString& title, int tag, QObject* parent)
{
    auto* action = new QAction(title, parent);
    action->setProperty(kTagProperty, tag);
    connect(action, &QAction::triggered, this, [this, tag] { performCommand(tag); });
    // Menus made again each time they open delete their old actions.
    std::erase_if(mValidatedActions, [](const QPointer<QAction>& old) { return old.isNull(); });
    // Held weakly, as the parent owns the action and may delete it at any time.
    mValidatedActions.emplace_back(action);
    return action;
}

QAction* CommandRouter::addAction(QMenu* menu, const QString& title, int tag)
{
    QAction* action = makeAction(title, tag, menu);
    menu->addAction(action);
    return action;
}

void CommandRouter::routeAction(QAction* action, int tag)
{
    // The action is not added to mValidatedActions, so the refresh before shortcuts does not
    // disable it.
    action->setProperty(kTagProperty, tag);
    connect(action, &QAction::triggered, this, [this, tag] { performCommand(tag); });
}

void CommandRouter::validateAction(QAction* action) const
{
    const MenuItemValidation item = validateCommand(tagOf(action));
    action->setEnabled(item.enabled);
    // Without a check state or title in the answer, the action keeps what it has. It has to be
    // checkable first, since Qt ignores setChecked on an action that is not.
    if (item.checked) {
        action->setCheckable(true);
        action->setChecked(*item.checked);
    }
    if (item.title)
        action->setText(*item.title);
}

void CommandRouter::validateMenu(QMenu* menu) const
{
    for (QAction* action : menu->actions()) {
        // Separators and submenu entries carry no tag; validated as tag 0 they could end up
        // disabled.
        if (action->property(kTagProperty).isValid())
            validateAction(action);
    }
}

void CommandRouter::validateAllActions() const
{
    for (const QPointer<QAction>& action : mValidatedActions) {
        if (action)
            validateAction(action);
    }
}

void CommandRouter::watchMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The handler runs before validation, so the items reflect whatever it closed or changed.
        if (mMenuWillOpen)
            mMenuWillOpen();
        validateMenu(menu);
    });
}

bool CommandRouter::eventFilter(QObject* watched, QEvent* event)
{
    // Shortcuts of disabled actions never fire: bring every item up to date before a key is matched.
    if (event->type() == QEvent::ShortcutOverride)
        validateAllActions();
    // Titles that depend on the modifiers held follow them while their menu is open; the modifiers are
    // read once the key event is over, so that a released key no longer counts.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Meta) {
            if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                QTimer::singleShot(0, this, [this, open = QPointer<QMenu>(menu)] {
                    // The menu may have closed or been deleted before the timer fires.
                    if (open && open->isVisible())
                        validateMenu(open);
                });
        }
    }
    // The events are only observed here and go on to their receivers.
    return QObject::eventFilter(watched, event);
}
