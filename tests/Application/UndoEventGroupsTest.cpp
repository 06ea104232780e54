#include "Application/UndoEventGroups.h"
#include "Platform/Undo/UndoManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Events delivered one after another as the event loop delivers them, each registering the edit it makes.
struct Delivery
{
    UndoManager manager;
    UndoManager* installed = &manager;
    UndoEventGroups groups{installed};
    std::vector<int> undone;

    void deliver(QEvent::Type type, int edit = 0)
    {
        QEvent event(type);
        groups.around(event, [&] {
            if (edit != 0)
                manager.registerUndo([this, edit] { undone.push_back(edit); });
            return true;
        });
    }
};

} // namespace

TEST(UndoEventGroups, EachUserActionIsOneStepFromItsPressToTheNextAction)
{
    Delivery d;
    // A drag: its press and its release both register; then a second drag.
    d.deliver(QEvent::MouseButtonPress, 1);
    d.deliver(QEvent::MouseMove);
    d.deliver(QEvent::MouseButtonRelease, 2);
    d.deliver(QEvent::Timer);
    d.deliver(QEvent::MouseButtonPress, 3);
    d.deliver(QEvent::MouseButtonRelease, 4);
    // The shortcut that undoes begins an action of its own.
    d.deliver(QEvent::ShortcutOverride);
    ASSERT_TRUE(d.manager.undo());
    EXPECT_EQ(d.undone, (std::vector<int>{4, 3}));
    ASSERT_TRUE(d.manager.undo());
    EXPECT_EQ(d.undone, (std::vector<int>{4, 3, 2, 1}));
}

TEST(UndoEventGroups, AnActionInsideAModalLoopBelongsToTheStepOfTheEventThatRunsIt)
{
    Delivery d;
    QEvent click(QEvent::MouseButtonPress);
    d.groups.around(click, [&] {
        d.manager.registerUndo([&] { d.undone.push_back(1); });
        // A dialog's loop delivers the user's keys inside the click's delivery.
        d.deliver(QEvent::KeyPress);
        d.manager.registerUndo([&] { d.undone.push_back(2); });
        return true;
    });
    d.deliver(QEvent::KeyPress);
    ASSERT_TRUE(d.manager.undo());
    EXPECT_EQ(d.undone, (std::vector<int>{2, 1}));
    EXPECT_FALSE(d.manager.canUndo());
}
