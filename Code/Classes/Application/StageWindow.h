#pragma once

#include "ApplicationWindow.h"

class TransportBar;
class ZTGLManager;

// The main window once the stage exists: the stage views fill it with the transport strip below them, and
// the document's render-timer requests drive the scene manager's windowed loop.
class StageWindow : public ApplicationWindow
{
    Q_OBJECT

public:
    StageWindow() = default;

    // Both outlive the window's use of them; the stage area and the bar become the window's children.
    void attachStage(ZTGLManager& manager, TransportBar& transport);
    // The manager is going: the render-timer requests do nothing from now on.
    void detachStage() { mManager = nullptr; }
    ZTGLManager* manager() const { return mManager; }

    void StartRenderTimer() override;
    void StopRenderTimer() override;
    void UpdateFullScreen() override;
    void PutTemporaryImage() override;
    void RemoveTemporaryImage() override;

private:
    ZTGLManager* mManager = nullptr;
};
