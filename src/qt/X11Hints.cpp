#include "X11Hints.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(BRELVO_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace brelvo {

#if defined(BRELVO_HAVE_XCB)

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t Root(xcb_connection_t* connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A window that is not mapped carries its wishes in the property, which Qt adds to when it maps it.
void AddToStateProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                        const std::vector<xcb_atom_t>& states) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 64);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        atoms.assign(data, data + length / sizeof(xcb_atom_t));
    }
    for (const xcb_atom_t state : states) {
        if (std::find(atoms.begin(), atoms.end(), state) == atoms.end()) {
            atoms.push_back(state);
        }
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
}

// A mapped window's state belongs to the window manager: ask it.
void AskForStates(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t first,
                  xcb_atom_t second, bool add = true) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = property;
    event.data.data32[0] = add ? 1 : 0;
    event.data.data32[1] = first;
    event.data.data32[2] = second;
    event.data.data32[3] = 1;  // from an application
    xcb_send_event(connection, 0, Root(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

// The X connection, or nothing where the program does not talk to an X server.
xcb_connection_t* Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The offscreen platform answers too, without a connection.
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

void X11Hints::SkipTaskbar(QWidget& window) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    const xcb_atom_t skipPager = Atom(connection, "_NET_WM_STATE_SKIP_PAGER");
    if (window.isVisible()) {
        AskForStates(connection, id, state, skipTaskbar, skipPager);
    } else {
        AddToStateProperty(connection, id, state, {skipTaskbar, skipPager});
    }
    xcb_flush(connection);
}

void X11Hints::KeepAbove(QWidget& window, bool above) {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || !window.isVisible()) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    AskForStates(connection, id, Atom(connection, "_NET_WM_STATE"), Atom(connection, "_NET_WM_STATE_ABOVE"),
                 Atom(connection, "_NET_WM_STATE_STAYS_ON_TOP"), above);
    xcb_flush(connection);
}

#else

void X11Hints::SkipTaskbar(QWidget&) {}
void X11Hints::KeepAbove(QWidget&, bool) {}

#endif

}  // namespace brelvo
