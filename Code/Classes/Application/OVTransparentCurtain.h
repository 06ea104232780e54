#pragma once

#include "Application/ObjectPalettes.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <map>

class OVCurtainButton;
class OVTransparentCurtainWindow;
class QWidget;

// The screen rectangle of the toolbar button whose palette is open; empty when none is.
extern QRect gCurtainButtonRect;

// The object palettes of the stage toolbar: one small borderless window at a time hangs below its toolbar
// button and shows a grid of new-object buttons. A click on a button (or a press on the toolbar button
// released over it) closes the palette and runs that button's new-object command. The palette also
// closes on a click anywhere else, a second press on its toolbar button, a menu opening and the
// application going inactive.
class OVTransparentCurtain : public QObject
{
    Q_OBJECT

public:
    explicit OVTransparentCurtain(QObject* parent = nullptr);
    ~OVTransparentCurtain() override;

    // The new-object command of a button's tag, and whether it can run now (others are shown disabled).
    void setNewObjectAction(std::function<void(int tag)> action) { mNewObject = std::move(action); }
    void setAvailability(std::function<bool(int tag)> available) { mAvailable = std::move(available); }

    // Opens the palette of the toolbar tag with its top left at the screen point; nothing while one is open.
    void OpenTransparentCurtainAtScreenPoint(int tag, const QPoint& topLeft);
    void CloseTransparentCurtain();
    // A left press anywhere in the application: closes the palette unless the press is in the palette
    // window or on the toolbar button that opened it.
    void CloseTransparentCurtainB(const QPoint& globalPosition, const QWidget* eventWindow);
    // A menu started tracking.
    void menuNotification() { CloseTransparentCurtain(); }

    OVTransparentCurtainWindow* mTransparentWindow() const { return mOpenWindow; }
    bool isOpen() const { return mOpenWindow != nullptr; }

    // A palette button was pressed: the palette closes and the button's command runs.
    void NewObjectFromButton(OVCurtainButton& button);
    // Press, drag and release from the toolbar button: the button under the pointer shows its rollover
    // image, the others their normal one; the release runs the button under it, if any (true), and
    // otherwise leaves the decision to the toolbar button.
    void TrackPointerAt(const QPoint& globalPosition);
    bool ReleasePointerAt(const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OVTransparentCurtainWindow& windowOf(ObjectPalettes::Palette palette);
    OVCurtainButton* buttonAtScreenPoint(const QPoint& globalPosition) const;

    std::function<void(int)> mNewObject;
    std::function<bool(int)> mAvailable;
    std::map<ObjectPalettes::Palette, OVTransparentCurtainWindow*> mWindows;
    OVTransparentCurtainWindow* mOpenWindow = nullptr;
};
