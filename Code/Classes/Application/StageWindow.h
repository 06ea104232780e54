#pragma once

#include "Application/ApplicationWindow.h"

#include <functional>

class WindowLayouts;
class ZTGLManager;

// The stage window: below the menu bar and toolbar it shows one content widget, which the window layouts
// choose (the stage alone, or the panes of the one-window layout); without layouts the stage views fill it
// with the timeline below them. The document's render-timer requests drive the scene manager's
// windowed loop. It records the aspect of its content after each resize, and keeps it while Shift is held.
class StageWindow : public ApplicationWindow
{
    Q_OBJECT

public:
    StageWindow();

    // Not owned; set before the stage is attached.
    void setLayouts(WindowLayouts* layouts) { mLayouts = layouts; }
    // Both outlive the window's use of them; the stage area and the timeline become the window's children.
    void attachStage(ZTGLManager& manager, QWidget& timeline);
    // The manager is going: the render-timer requests do nothing from now on.
    void detachStage() { mManager = nullptr; }
    ZTGLManager* manager() const { return mManager; }

    // The widget shown below the menu bar and toolbar; the previous one leaves the window's layout (its
    // parent stays until its new host takes it).
    void setContent(QWidget* content);
    QWidget* content() const { return mContent; }
    QSize contentSize() const;
    // Resizes the window so that its content takes `size`.
    void setContentSize(const QSize& size);
    // Content height divided by content width, after the last resize made without Shift.
    float gLastAspectRatio() const { return mLastAspectRatio; }
    void SetLastAspectRatio();
    // Where the held modifiers are read during a resize; the keyboard's state by default.
    void setModifiersQuery(std::function<Qt::KeyboardModifiers()> query) { mModifiers = std::move(query); }

    void StartRenderTimer() override;
    void StopRenderTimer() override;
    void UpdateFullScreen() override;
    void PutTemporaryImage() override;
    void RemoveTemporaryImage() override;
    // The working view's image, for the document's preview.
    QImage GetCurrentImageFrame() override;
    void ApplyStageSize(const QSizeF& size) override;
    void OpenSpritesWindow() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A key released in the window and left unanswered by its focus widget (while playing, the timeline's
    // bars have the keys) is the stage's: the scripts of an interactive playback wait for it.
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // With Shift held a resize keeps the content's aspect: the height follows the width.
    void keepAspectRatio();
    // What the window manager's frame adds around the window; nothing before it has framed the window.
    QSize frameMargins() const;
    // Where the frame's top-left corner goes so that a frame of that size lies in the room, moved no further
    // than it must.
    QPoint topLeftWithin(const QRect& room, const QSize& frame) const;

    ZTGLManager* mManager = nullptr;
    WindowLayouts* mLayouts = nullptr;
    QWidget* mContentHost;
    QWidget* mContent = nullptr;
    float mLastAspectRatio = 0.75f;
    std::function<Qt::KeyboardModifiers()> mModifiers;
};
