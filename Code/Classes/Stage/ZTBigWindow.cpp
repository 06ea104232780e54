/*
 * Builds a black, borderless top-level window filled by one stage surface and passes its key
 * events to two handlers: Escape to one, the rest to the other with a pressed flag.
 */
#include "Stage/ZTBigWindow.h"

#include "Objects/AnimationGlobals.h"
#include "Stage/FullScreenStageSurface.h"

#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>

ZTBigWindow::ZTBigWindow(ZTGLView& stageView, QScreen* screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    // Closing only hides the window, so whoever holds it still decides when it is deleted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Orvanti"));
    setStyleSheet(QStringLiteral("background: black;"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mSurface = new FullScreenStageSurface(stageView, this);
    layout->addWidget(mSurface);
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    setFocusPolicy(Qt::StrongFocus);
}

void ZTBigWindow::keyPressEvent(QKeyEvent* event)
{
    if (gIsExporting)
        return;
    if (event->key() == Qt::Key_Escape) {
        if (mEscape)
            mEscape();
        return;
    }
    if (event->modifiers().testFlag(Qt::ControlModifier))
        return;
    if (mKeys)
        mKeys(event, true);
}

void ZTBigWindow::keyReleaseEvent(QKeyEvent* event)
{
    // A held key sends repeated releases; dropping them leaves one release per real key-up, while
    // repeated presses still pass.
    if (event->isAutoRepeat())
        return;
    if (mKeys)
        mKeys(event, false);
}
