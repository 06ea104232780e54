#include "StageWindow.h"

#include "StageViewGlobals.h"
#include "TransportBar.h"
#include "ZTGLManager.h"
#include "ZTGLView.h"
#include "ZTStageArea.h"

#include <QVBoxLayout>

void StageWindow::attachStage(ZTGLManager& manager, TransportBar& transport)
{
    mManager = &manager;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(manager.stageArea(), 1);
    layout->addWidget(&transport);
    setCentralWidget(central);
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

void StageWindow::RemoveTemporaryImage()
{
    if (mManager && glView) {
        glView->RemoveTemporaryImage();
        glView->update();
    }
}
