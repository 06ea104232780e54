#pragma once

#include <QString>

#include <cstdint>

struct xcb_connection_t;

// Drives the top-level window of another program over a connection of its own to the X display, as a window
// manager and a keyboard would: finds the window by the program's process id, gives it the focus, types a
// key, and asks the window to close as its close box does.
class X11WindowDriver
{
public:
    using Window = std::uint32_t;

    // Connects to $DISPLAY.
    X11WindowDriver();
    ~X11WindowDriver();
    X11WindowDriver(const X11WindowDriver&) = delete;
    X11WindowDriver& operator=(const X11WindowDriver&) = delete;

    bool isConnected() const { return mConnection != nullptr; }

    // A shown top-level window of the process whose title is `title`; 0 when there is none yet.
    Window findWindow(qint64 pid, const QString& title) const;
    QString title(Window window) const;
    void focus(Window window);
    // Presses and releases the key of a lower-case letter, with Ctrl when `control`.
    void typeKey(Window window, char letter, bool control);
    // The window manager's request to close (the close box).
    void requestClose(Window window);

private:
    std::uint32_t atom(const char* name) const;
    std::uint32_t keycodeOf(char letter) const;
    Window findIn(Window parent, qint64 pid, const QString& title, int depth) const;
    qint64 processOf(Window window) const;
    bool isViewable(Window window) const;

    xcb_connection_t* mConnection = nullptr;
    Window mRoot = 0;
};
