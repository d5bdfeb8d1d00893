// The window manager's requests of Desktop.hpp through the X library.

#include "Desktop.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>
#include <thread>

namespace zalvek::testing {

// The window stays 0 until findWindow has succeeded, so that call has to come before the methods
// that act on the window.
struct Desktop::Connection {
    Display* display = nullptr;
    Window window = 0;
    Atom protocols = 0;
    Atom deleteWindow = 0;

    // Sends the request at once and waits until the server has handled it.
    template <typename Request>
    void send(Request&& request) {
        request();
        // False leaves events that have arrived in the queue instead of discarding them.
        XSync(display, False);
    }

    // Looks only at the direct children of the root window; under a window manager that puts
    // windows into frames, the titled one would lie a level deeper and not be found. The title
    // must match exactly and the window must be visible, so one that is created but not yet mapped
    // does not count.
    std::optional<Window> topLevel(const std::string& title) const {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
            return found;
        }
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
                if (title == name && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable) {
                    found = children[i];
                }
                // The X library allocates the name anew for each window, so it is freed whether or
                // not it matched.
                XFree(name);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    }
};

// When the display cannot be opened, the exception leaves the constructor and the destructor does
// not run, so XCloseDisplay never gets a null pointer.
Desktop::Desktop(const std::string& display) : connection_(std::make_unique<Connection>()) {
    connection_->display = XOpenDisplay(display.c_str());
    if (connection_->display == nullptr) {
        throw std::runtime_error("no connection to " + display);
    }
    // Requests on a window that is gone or unmapped fail; a desktop shrugs that off too.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // False has the server create the atom if no one has used the name yet, so the result is
    // usable even before the program has started.
    connection_->protocols = XInternAtom(connection_->display, "WM_PROTOCOLS", False);
    connection_->deleteWindow = XInternAtom(connection_->display, "WM_DELETE_WINDOW", False);
}

Desktop::~Desktop() { XCloseDisplay(connection_->display); }

// Asks every 20 milliseconds until the time is up. A timeout of zero returns false without a
// single look, and a failed search keeps the window found earlier.
bool Desktop::findWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (const std::optional<Window> found = connection_->topLevel(title)) {
            connection_->window = *found;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string Desktop::windowClass() {
    XClassHint hint{};
    if (XGetClassHint(connection_->display, connection_->window, &hint) == 0) {
        return "";
    }
    // Copied before the two strings of the hint are freed below.
    const std::string name = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

void Desktop::resize(int width, int height) {
    Connection& c = *connection_;
    c.send([&] { XResizeWindow(c.display, c.window, static_cast<unsigned>(width), static_cast<unsigned>(height)); });
}

// A window manager minimises by unmapping the window and restores by mapping it again.
void Desktop::minimise() {
    Connection& c = *connection_;
    c.send([&] { XUnmapWindow(c.display, c.window); });
}

void Desktop::restore() {
    Connection& c = *connection_;
    c.send([&] { XMapWindow(c.display, c.window); });
}

void Desktop::loseFocus() {
    Connection& c = *connection_;
    c.send([&] { XSetInputFocus(c.display, PointerRoot, RevertToPointerRoot, CurrentTime); });
}

// The server refuses the focus for a window that is not visible, and the error handler swallows
// that refusal. After minimise, restore has to come first for this to have an effect.
void Desktop::gainFocus() {
    Connection& c = *connection_;
    c.send([&] { XSetInputFocus(c.display, c.window, RevertToPointerRoot, CurrentTime); });
}

void Desktop::pointerThrough() {
    Connection& c = *connection_;
    c.send([&] {
        XWarpPointer(c.display, None, c.window, 0, 0, 0, 0, 300, 300);
        XSync(c.display, False);
        XWarpPointer(c.display, None, DefaultRootWindow(c.display), 0, 0, 0, 0, 0, 0);
    });
}

// Asks the program to close its window by itself, by the message a window manager sends for the
// close button; destroy, in contrast, removes the window without asking.
void Desktop::close() {
    Connection& c = *connection_;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = c.window;
    event.xclient.message_type = c.protocols;
    // Format 32 means the data is read as longs: first the atom of the request, then its time.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(c.deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    c.send([&] { XSendEvent(c.display, c.window, False, NoEventMask, &event); });
}

// Takes the X library's name of a key, such as "Return", and sends press and release straight to
// the window, whether or not it has the focus. The modifier state stays zero, so "A" arrives like
// "a".
void Desktop::press(const std::string& key) {
    Connection& c = *connection_;
    XEvent event{};
    event.xkey.display = c.display;
    event.xkey.window = c.window;
    event.xkey.root = DefaultRootWindow(c.display);
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(c.display, XStringToKeysym(key.c_str()));
    for (const int type : {KeyPress, KeyRelease}) {
        event.xkey.type = type;
        const long mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
        c.send([&] { XSendEvent(c.display, c.window, True, mask, &event); });
    }
}

// Later requests on this window fail on the server, and the constructor's error handler ignores
// them.
void Desktop::destroy() {
    Connection& c = *connection_;
    c.send([&] { XDestroyWindow(c.display, c.window); });
}

}  // namespace zalvek::testing
