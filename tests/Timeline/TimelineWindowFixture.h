#pragma once

#include "Animation/PlaybackClock.h"
#include "Animation/PlaybackClockGlobals.h"
#include "Animation/TimelineZoom.h"
#include "DocumentTreeFixture.h"
#include "Objects/AnimationGlobals.h"
#include "Timeline/TimelineViews.h"
#include "Timeline/ZTSpritesWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <initializer_list>
#include <memory>

// The timeline window over a document tree, with the clock at frame 0 of 400 (stopped) and the zoom at one to
// one. A test loads its tree and shows the window with `showWindow`.
class TimelineWindowFixture : public DocumentTreeFixture
{
protected:
    // Longer than a double click, so that no click of an earlier step pairs with the next one.
    static constexpr int kPastDoubleClickMs = 350;

    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        gEndTime = 400;
        gPlayBackTime = 0;
        gIsPlaying = false;
        gOptionKeyDown = false;
        gZoomSpriteViewSlider = TimelineZoom::kOneToOne;
        clock.setStageActions([] {}, [] {});
        gPlaybackClock = &clock;
    }

    void TearDown() override
    {
        clock.setDisplays(nullptr);
        window.reset();
        gPlaybackClock = nullptr;
        gOptionKeyDown = false;
        DocumentTreeFixture::TearDown();
    }

    // The window made first, as in the program, then the tree loaded under it and the window shown. Exposed,
    // not necessarily active: other suites' windows share the display, so events go to the widgets.
    void showWindow(std::initializer_list<Dict> items, QSize size)
    {
        window = std::make_unique<ZTSpritesWindow>(*tree, clock);
        clock.setDisplays(&window->views());
        load(items);
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(kPastDoubleClickMs);
    }

    // A leaf whose object is of the class; the sprite takes the class's kind and icon.
    static Dict shape(const QString& name, const QString& className, int start = 0, int duration = 100,
                      Dict keys = {})
    {
        return SpriteFixtures::spriteItem(
            name, 0, SpriteFixtures::spriteDict(className, start, duration, std::move(keys)));
    }

    // A mouse event as the window system delivers it, with the modifiers given.
    static void send(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, modifiers);
        QApplication::sendEvent(widget, &event);
    }

    PlaybackClock clock;
    std::unique_ptr<ZTSpritesWindow> window;
};
