#pragma once

#include "Animation/SpriteFrameDrawing.h"
#include "EventLoopWait.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/StageMouseServices.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"
#include "StageTreeFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>

// Double clicks are the test's to decide, not the clock's. A test may also let the pen make a path.
class ScriptedStageMouseServices : public StageMouseServices
{
public:
    bool isDoubleClick() override { return nextIsDouble; }
    ZTSprite* NewPathForPen() override { return newPath ? newPath() : nullptr; }

    bool nextIsDouble = false;
    std::function<ZTSprite*()> newPath;
};

// A real stage of kWidth x kHeight pixels on the document tree of StageTreeFixture, drawn by the real frame
// drawing, with real mouse events sent to its main view. The view starts on the front camera at zoom 1, so a
// stage point (x, y, 0) lies under front(x, y).
class StageViewFixture : public StageTreeFixture
{
protected:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;

    void SetUp() override
    {
        StageTreeFixture::SetUp();
        gPressedKey = 0xFF;
        gSelector = 0;
        StageMouseServices::install(&clicks);
        StageFrameDrawing::install(&drawing);
        manager = std::make_unique<ZTGLManager>(&preferences);
        manager->stageArea()->resize(kWidth, kHeight);
        manager->stageArea()->show();
        ASSERT_TRUE(EventLoopWait::until([this] { return manager->rendererReady(); }, 5000))
            << "the view got no context";
        ASSERT_EQ(view()->width(), kWidth);
        ASSERT_EQ(view()->height(), kHeight);
        useCamera(0, 1.0f);
    }
    void TearDown() override
    {
        manager.reset();
        StageFrameDrawing::install(nullptr);
        StageMouseServices::install(nullptr);
        StageTreeFixture::TearDown();
    }

    ZTGLView* view() const { return manager->mainView(); }
    void useCamera(int index, float zoom)
    {
        view()->CameraSetView(index);
        view()->camera(index).zo = zoom;
    }
    // Widget coordinates of a stage point seen by an orthographic view camera at `zoom`.
    static QPointF front(float x, float y, float zoom = 1.0f)
    {
        return QPointF(kWidth / 2.0 + x * zoom, kHeight / 2.0 - y * zoom);
    }

    // With closeEventGroups every event is an undo step of its own; without, each gesture makes its own
    // steps, as in the running program.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, at, view()->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(view(), &event);
        if (closeEventGroups)
            undoManager.closeEventGroup();
    }
    void click(QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void dragBy(QPointF from, QPointF by, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
        send(QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton, modifiers);
        send(QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton, modifiers);
    }

    bool closeEventGroups = true;
    Dict preferences;
    SpriteFrameDrawing drawing;
    ScriptedStageMouseServices clicks;
    std::unique_ptr<ZTGLManager> manager;
};
