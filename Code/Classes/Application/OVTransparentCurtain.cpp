/*
 * Shows one palette window at a time and runs the new-object command of the button chosen in it.
 * Windows are made on first use and kept per palette, so a later opening only refreshes, places
 * and shows them. While one is open, a filter on the application watches for left presses that
 * should close it. The toolbar button sets gCurtainButtonRect before opening, and closing empties
 * it.
 */
#include "Application/OVTransparentCurtain.h"

#include "Application/OVCurtainButton.h"
#include "Application/OVTransparentCurtainWindow.h"

#include <QApplication>
#include <QMouseEvent>

QRect gCurtainButtonRect;

OVTransparentCurtain::OVTransparentCurtain(QObject* parent) : QObject(parent)
{
    // The cast gives null without a GUI application, and then there is no state to watch.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive)
                        CloseTransparentCurtain();
                });
    }
}

OVTransparentCurtain::~OVTransparentCurtain()
{
    // Closing comes first, while the open window still exists. The windows have no parent, so they
    // are deleted here.
    CloseTransparentCurtain();
    for (auto& [palette, window] : mWindows)
        delete window;
}

OVTransparentCurtainWindow& OVTransparentCurtain::windowOf(ObjectPalettes::Palette palette)
{
    // A reference to the map's slot: a palette not seen before gets a null entry, which the
    // assignment below fills.
    OVTransparentCurtainWindow*& window = mWindows[palette];
    if (!window)
        window = new OVTransparentCurtainWindow(palette, *this);
    return *window;
}

void OVTransparentCurtain::OpenTransparentCurtainAtScreenPoint(int tag, const QPoint& topLeft)
{
    if (mOpenWindow)
        return;
    OVTransparentCurtainWindow& window = windowOf(ObjectPalettes::paletteForToolbarTag(tag));
    // Without an availability test every button counts as available.
    window.prepareButtons(mAvailable ? mAvailable : [](int) { return true; });
    window.adjustSize();
    window.move(topLeft + QPoint(2, 0));
    window.show();
    window.raise();
    mOpenWindow = &window;
    QCoreApplication::instance()->installEventFilter(this);
}

void OVTransparentCurtain::CloseTransparentCurtain()
{
    if (mOpenWindow) {
        mOpenWindow->hide();
        mOpenWindow = nullptr;
        // The application object may already be gone when the destructor closes the palette.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }
    gCurtainButtonRect = QRect();
}

void OVTransparentCurtain::CloseTransparentCurtainB(const QPoint& globalPosition, const QWidget* eventWindow)
{
    if (mOpenWindow && eventWindow == mOpenWindow)
        return;
    // This press is left to the toolbar button, whose own handler closes the palette. Closing here
    // would empty the rectangle, and that handler would then open the palette again.
    if (mOpenWindow && gCurtainButtonRect.contains(globalPosition))
        return;
    CloseTransparentCurtain();
}

void OVTransparentCurtain::NewObjectFromButton(OVCurtainButton& button)
{
    const int tag = button.tag();
    // The palette is closed before the command runs, so the command does not start with it still
    // open.
    CloseTransparentCurtain();
    button.mouseExited();
    if (mNewObject)
        mNewObject(tag);
}

OVCurtainButton* OVTransparentCurtain::buttonAtScreenPoint(const QPoint& globalPosition) const
{
    if (!mOpenWindow)
        return nullptr;
    for (OVCurtainButton* button : mOpenWindow->buttons()) {
        if (QRect(button->mapToGlobal(QPoint(0, 0)), button->size()).contains(globalPosition))
            return button;
    }
    return nullptr;
}

void OVTransparentCurtain::TrackPointerAt(const QPoint& globalPosition)
{
    if (!mOpenWindow)
        return;
    OVCurtainButton* current = buttonAtScreenPoint(globalPosition);
    for (OVCurtainButton* button : mOpenWindow->buttons()) {
        if (button == current)
            button->mouseEntered();
        else
            button->mouseExited();
    }
}

bool OVTransparentCurtain::ReleasePointerAt(const QPoint& globalPosition)
{
    OVCurtainButton* current = buttonAtScreenPoint(globalPosition);
    // A button that does not show its rollover is not run, even with the pointer over it.
    if (!current || !current->IsRollover())
        return false;
    NewObjectFromButton(*current);
    return true;
}

bool OVTransparentCurtain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // Presses are also delivered to objects that are not widgets, such as native window
        // objects. The cast skips those.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (press->button() == Qt::LeftButton && widget)
            CloseTransparentCurtainB(press->globalPosition().toPoint(), widget->window());
    }
    // The base class answers false, so the press still reaches the widget it was meant for.
    return QObject::eventFilter(watched, event);
}
