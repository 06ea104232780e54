/*
 * Talks to the X server in blocking round trips: a query sends its request, waits for the reply
 * and frees it on scope exit. The constructor finds the root window, findWindow() searches the
 * window tree below it, and the id it returns is what title(), focus(), typeKey() and
 * requestClose() take. A failed connection leaves mConnection null; findWindow() then returns 0,
 * and the other requests need isConnected() to be true.
 */
#include "X11WindowDriver.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Replies of xcb are malloc'ed.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
// Takes ownership of a raw reply. xcb returns null for a failed request, which becomes an empty
// pointer the callers test for.
template <typename T> Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

// Top-level windows are children of the root, or of the frame a window manager put around them.
constexpr int kSearchDepth = 3;

} // namespace

X11WindowDriver::X11WindowDriver()
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() returns a connection object even on failure, so the error is asked for
    // separately and the object is still released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    mConnection = connection;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(mConnection));
    // The setup gives its screens only through an iterator, so the display's screen number is
    // reached by stepping: screen 1 takes one step.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    mRoot = screens.data->root;
}

X11WindowDriver::~X11WindowDriver()
{
    if (mConnection)
        xcb_disconnect(mConnection);
}

std::uint32_t X11WindowDriver::atom(const char* name) const
{
    // The 0 asks the server to create the atom if it does not exist, so XCB_ATOM_NONE is left for
    // a failed request.
    const auto answer = reply(xcb_intern_atom_reply(
        mConnection, xcb_intern_atom(mConnection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return answer ? answer->atom : std::uint32_t(XCB_ATOM_NONE);
}

qint64 X11WindowDriver::processOf(Window window) const
{
    // The length 1 counts 32-bit units. A window without the property gives a value of 0 bytes
    // instead of 4 and so counts as -1.
    const auto property = reply(xcb_get_property_reply(
        mConnection, xcb_get_property(mConnection, 0, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!property || xcb_get_property_value_length(property.get()) != 4)
        return -1;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
}

bool X11WindowDriver::isViewable(Window window) const
{
    const auto attributes = reply(xcb_get_window_attributes_reply(
        mConnection, xcb_get_window_attributes(mConnection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QString X11WindowDriver::title(Window window) const
{
    // 1024 units of 32 bits read up to 4096 bytes of title. A missing property has no bytes and
    // gives an empty string.
    const auto property = reply(xcb_get_property_reply(
        mConnection,
        xcb_get_property(mConnection, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024),
        nullptr));
    if (!property)
        return QString();
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(property.get())),
                             xcb_get_property_value_length(property.get()));
}

X11WindowDriver::Window X11WindowDriver::findIn(Window parent, qint64 pid, const QString& wanted,
                                                int depth) const
{
    const auto tree = reply(xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, parent), nullptr));
    if (!tree)
        return 0;
    const Window* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const Window child = children[i];
        // All three must hold, since one process can own several windows and the wanted one may
        // not be mapped yet.
        if (processOf(child) == pid && isViewable(child) && title(child) == wanted)
            return child;
        // From kSearchDepth 3 the calls run with depth 3, 2 and 1, so windows up to three levels
        // below the root are tested.
        if (depth > 1) {
            if (const Window found = findIn(child, pid, wanted, depth - 1))
                return found;
        }
    }
    return 0;
}

X11WindowDriver::Window X11WindowDriver::findWindow(qint64 pid, const QString& wanted) const
{
    return mConnection ? findIn(mRoot, pid, wanted, kSearchDepth) : 0;
}

void X11WindowDriver::focus(Window window)
{
    xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    // xcb queues requests, so without the flush the focus change could wait in the buffer.
    xcb_flush(mConnection);
}

std::uint32_t X11WindowDriver::keycodeOf(char letter) const
{
    const xcb_setup_t* setup = xcb_get_setup(mConnection);
    // Both ends of the keycode range count, hence the + 1: keycodes 8 to 255 are 248 codes.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto mapping = reply(xcb_get_keyboard_mapping_reply(
        mConnection, xcb_get_keyboard_mapping(mConnection, setup->min_keycode, std::uint8_t(count)),
        nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perKeycode = mapping->keysyms_per_keycode;
    // The keysyms of lower-case Latin letters are their ASCII codes.
    for (int code = 0; code < count; ++code) {
        // The table has perKeycode entries for each key, and the first of them is the symbol
        // without modifiers.
        if (keysyms[code * perKeycode] == xcb_keysym_t(letter))
            return std::uint32_t(setup->min_keycode + code);
    }
    return 0;
}

void X11WindowDriver::typeKey(Window window, char letter, bool control)
{
    for (const std::uint8_t type : {std::uint8_t(XCB_KEY_PRESS), std::uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t event{};
        event.response_type = type;
        event.detail = xcb_keycode_t(keycodeOf(letter));
        event.time = XCB_CURRENT_TIME;
        event.root = mRoot;
        event.event = window;
        event.child = XCB_WINDOW_NONE;
        event.state = control ? XCB_MOD_MASK_CONTROL : 0;
        event.same_screen = 1;
        xcb_send_event(mConnection, 0, window, XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(mConnection);
}

void X11WindowDriver::requestClose(Window window)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server sends the event to the client that created the window,
    // whatever events it selected.
    xcb_send_event(mConnection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(mConnection);
}
