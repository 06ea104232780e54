/*
 * Hosts one swappable content widget inside a permanent container and sizes the window from the
 * content outwards. Resize events either record the content's aspect ratio or, with Shift held,
 * call back into setContentSize() to restore it. The render-timer, image and layout requests are
 * passed on to the scene manager, the views or the layouts, and do nothing when their target is
 * not set.
 */
#include "Application/StageWindow.h"

#include "Application/WindowLayouts.h"
#include "Stage/StageKeyEvent.h"
#include "Stage/StageKeys.h"
#include "Stage/StageViewGlobals.h"
#include "Stage/ZTGLManager.h"
#include "Stage/ZTGLView.h"
#include "Stage/ZTStageArea.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

StageWindow::StageWindow() : mContentHost(new QWidget)
{
    auto* layout = new QVBoxLayout(mContentHost);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(mContentHost);
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Window, QColor::fromRgbF(0.7f, 0.7f, 0.7f));
    setPalette(backdrop);
}

void StageWindow::attachStage(ZTGLManager& manager, QWidget& timeline)
{
    mManager = &manager;
    // With layouts set, they place the stage and timeline, so setLayouts() has to come before this
    // call; otherwise the plain column below is built.
    if (mLayouts) {
        mLayouts->attachStage(manager, timeline);
        return;
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(manager.stageArea(), 1);
    layout->addWidget(&timeline);
    setContent(column);
}

void StageWindow::setContent(QWidget* content)
{
    if (content == mContent)
        return;
    // Leaving the layout does not change the parent, so the old widget would still be drawn inside
    // the host if it were not hidden.
    if (mContent) {
        mContentHost->layout()->removeWidget(mContent);
        mContent->hide();
    }
    mContent = content;
    if (!mContent)
        return;
    mContentHost->layout()->addWidget(mContent);
    mContent->show();
}

QSize StageWindow::contentSize() const
{
    return mContentHost->size();
}

void StageWindow::setContentSize(const QSize& size)
{
    // Everything in the window that is not content, such as the toolbar. With a 1000x800 window
    // and a 1000x700 host this is 0x100, so a wanted content of 640x480 needs a 640x580 window.
    const QSize around = this->size() - mContentHost->size();
    QSize window = around + size;
    // A stage size from a document or the preferences may be larger than the screen: the window would reach
    // past it, its title bar or edges out of reach. The whole frame is held to the room the screen it is on
    // offers, and a shown window is moved into that room.
    const QScreen* shownOn = screen();
    // The frame lies outside the widget's size, so it is taken off the room first: 1280x720
    // available with a 10x30 frame leaves at most 1270x690.
    if (shownOn)
        window = window.boundedTo(shownOn->availableGeometry().size() - frameMargins());
    resize(window);
    if (shownOn && isVisible())
        move(topLeftWithin(shownOn->availableGeometry(), window + frameMargins()));
    // Layouts settle at once, so that panes sized right after this see the new size.
    mContentHost->resize(window - around);
}

QSize StageWindow::frameMargins() const
{
    // Asked of the window itself: in the middle of a resize the widget's frame geometry may still be the old
    // one.
    const QWindow* shown = windowHandle();
    const QMargins margins = shown ? shown->frameMargins() : QMargins();
    return {std::max(margins.left() + margins.right(), 0), std::max(margins.top() + margins.bottom(), 0)};
}

// QRect::right() is left + width - 1, hence the + 1. In a room from 0 to 1919, an 800 wide frame
// at x 1500 moves to 1120, and one at -30 moves to 0. The outer max wins when the frame is larger
// than the room, keeping the top-left corner inside.
QPoint StageWindow::topLeftWithin(const QRect& room, const QSize& frame) const
{
    const QPoint now = pos();
    return {std::max(room.left(), std::min(now.x(), room.right() + 1 - frame.width())),
            std::max(room.top(), std::min(now.y(), room.bottom() + 1 - frame.height()))};
}

void StageWindow::SetLastAspectRatio()
{
    const QSize content = contentSize();
    // A content without width keeps the former ratio, which avoids a division by zero. 800x600
    // gives 0.75.
    if (content.width() > 0)
        mLastAspectRatio = float(content.height()) / float(content.width());
}

void StageWindow::keyReleaseEvent(QKeyEvent* event)
{
    StageKeys::keyUp(StageKeyEvent::fromQKeyEvent(*event));
}

void StageWindow::resizeEvent(QResizeEvent* event)
{
    ApplicationWindow::resizeEvent(event);
    // queryKeyboardModifiers() asks for the present state of the keys, since a resize event
    // carries no modifiers of its own.
    const Qt::KeyboardModifiers held = mModifiers ? mModifiers() : QGuiApplication::queryKeyboardModifiers();
    // The ratio is not recorded while Shift is held; otherwise each intermediate size of the drag
    // would replace the ratio being kept.
    if (held.testFlag(Qt::ShiftModifier))
        keepAspectRatio();
    else
        SetLastAspectRatio();
}

void StageWindow::keepAspectRatio()
{
    const QSize content = contentSize();
    const int wantedHeight = qRound(mLastAspectRatio * float(content.width()));
    // setContentSize() can cause another resize event and so lead back here; comparing the heights
    // ends this once they match. With a ratio of 0.75, a width of 1000 asks for a height of 750.
    if (content.width() > 0 && wantedHeight != content.height())
        setContentSize(QSize(content.width(), wantedHeight));
}

void StageWindow::StartRenderTimer()
{
    if (mManager)
        mManager->InitRenderTimerWindowedScreen();
}

void StageWindow::StopRenderTimer()
{
    if (mManager)
        mManager->ReleaseRenderTimerWindowedScreen();
}

void StageWindow::UpdateFullScreen()
{
    if (mManager)
        mManager->UpdateWindowedScreen();
}

void StageWindow::PutTemporaryImage()
{
    if (mManager && glView)
        glView->PutTemporaryImage();
}

QImage StageWindow::GetCurrentImageFrame()
{
    // The working view comes first, with glView as the fallback; without a manager or a view the
    // result is a null image.
    ZTGLView* view = gWorkingView ? gWorkingView : glView;
    return mManager && view ? view->GetCurrentImageFrame() : QImage();
}

void StageWindow::RemoveTemporaryImage()
{
    if (mManager && glView) {
        glView->RemoveTemporaryImage();
        glView->update();
    }
}

// The size passed in is not used: the layouts' own ApplyStageSize() takes no argument. Without
// layouts or an attached stage nothing changes.
void StageWindow::ApplyStageSize(const QSizeF&)
{
    if (mLayouts && mManager)
        mLayouts->ApplyStageSize();
}

void StageWindow::OpenSpritesWindow()
{
    if (mLayouts)
        mLayouts->OpenSpritesWindow();
}
