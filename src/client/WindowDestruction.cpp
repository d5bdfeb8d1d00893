// The X11 side of the window-destruction watch. The program learns of the destruction in two
// ways: SDL's own connection hands the DestroyNotify on as a system event, which wakes an idle
// run; and an X error, which may arrive before that event has been read, is put down to the
// destruction only after a round trip on a connection of the watch's own has shown its
// DestroyNotify. Errors of a window that still exists go on to the previous handler.

#include "WindowDestruction.hpp"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

namespace zalvek {

namespace {

struct Watch {
    // A connection of the watch's own, hearing of the window's structure changes only.
    Display* own = nullptr;
    Window window = 0;
    XErrorHandler previous = nullptr;
    std::atomic<bool> destroyed{false};
};

Watch watch;

void markDestroyed() {
    if (watch.destroyed.exchange(true)) {
        return;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    quit.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&quit);
}

// Takes what the own connection has received. Only the destruction counts; the window's other
// structure events (moves, resizes) are dropped, so that they do not pile up.
void readOwnEvents() {
    while (XPending(watch.own) > 0) {
        XEvent event;
        XNextEvent(watch.own, &event);
        if (event.type == DestroyNotify && event.xdestroywindow.window == watch.window) {
            markDestroyed();
        }
    }
}

// Whether the window is gone. The server queued the DestroyNotify for the own connection when
// it destroyed the window, before it handled the request that failed because of it; the
// round trip's reply comes after that event.
bool windowGone() {
    if (!watch.destroyed) {
        XSync(watch.own, False);
        readOwnEvents();
    }
    return watch.destroyed;
}

int onXError(Display* display, XErrorEvent* error) {
    if (watch.own == nullptr) {
        return watch.previous(display, error);
    }
    // The own connection only asks for the window's events, which fails when it is gone already.
    if (display == watch.own) {
        markDestroyed();
        return 0;
    }
    if (windowGone()) {
        return 0;
    }
    return watch.previous(display, error);
}

// SDL's connection selects the window's structure events too; its DestroyNotify arrives here as
// a system event, and each of its other structure events means the own connection has one to
// drop. System events go no further: nothing else reads them.
int onSdlEvent(void*, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const SDL_SysWMmsg* message = event->syswm.msg;
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) {
        return 0;
    }
    const XEvent& x = message->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == watch.window) {
        markDestroyed();
    } else if (x.type == ConfigureNotify || x.type == MapNotify || x.type == UnmapNotify ||
               x.type == ReparentNotify) {
        readOwnEvents();
    }
    return 0;
}

}  // namespace

void prepareWindowWatch() {
    if (watch.previous == nullptr) {
        // Xlib hands back its default handler, which reports the error and ends the process.
        watch.previous = XSetErrorHandler(onXError);
    }
}

void watchWindowDestruction(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (watch.previous == nullptr || watch.own != nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    watch.own = XOpenDisplay(DisplayString(info.info.x11.display));
    if (watch.own == nullptr) {
        return;
    }
    watch.window = info.info.x11.window;
    XSelectInput(watch.own, watch.window, StructureNotifyMask);
    XSync(watch.own, False);
    SDL_SetEventFilter(onSdlEvent, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool windowDestroyedFromOutside() { return watch.own != nullptr && windowGone(); }

}  // namespace zalvek
