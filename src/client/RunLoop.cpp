// The run loop: one frame after another, with the frame hooks of the screenshot, check and
// tour modes.

#include "RunLoop.hpp"

#include "checks/CheckSupport.hpp"
#include "checks/InteractionChecks.hpp"
#include "Client.hpp"
#include "ClientReplay.hpp"
#include "EventPump.hpp"
#include "Screenshot.hpp"
#include "startup/DrawableSize.hpp"

#include <cmath>
#include <exception>
#include <iostream>
#include <string_view>

namespace zalvek {

namespace {

// F11: the window covers its whole screen (as the desktop's full screen, without a mode change)
// or goes back to its size; the size change that follows reaches the client as an event.
void toggleFullscreen(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // Key events can carry the id of no window or of one already gone; the key press then has no
    // effect.
    if (window == nullptr) {
        return;
    }
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so a window in either
    // kind of full screen counts as full and goes back to its size.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// How often a video driver that cannot wait for events is asked for them while the program
// idles; SDL's own waiting asks every millisecond.
constexpr Uint32 idlePollMs = 20;

// Whether SDL's event waiting sleeps until an event arrives with the current video driver.
bool blockingWait() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is initialised, and a string_view must not be built
    // from null.
    const std::string_view name = driver != nullptr ? driver : "";
    return name == "x11" || name == "wayland" || name == "windows" || name == "cocoa";
}

}  // namespace

// The frame counter rises only at the end of a frame that succeeded, so the hooks for frames 3 and
// 5 run in the fourth and sixth call. A failure skips both the present and the count, and leaves
// exitCode at 1, so interrupted() does not report the run as well.
void RunLoop::tick() {
    try {
        if (smoke && frame == 3) {
            startScriptedInput();
        }
        SDL_Event event;
        while (pollMergedEvent(event)) {
            // Key repeats are left out, or holding F11 would flip the window back and forth. The
            // client still receives the key event.
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) {
                toggleFullscreen(event.key.windowID);
            }
            toDrawable(event, renderer);
            client.event(event);
        }
        advanceReplay(client, SDL_GetTicks());
        client.render(renderer);
        // The pixels are read before SDL_RenderPresent, since the back buffer's contents are
        // undefined after it.
        if (!smoke && !imagePath.empty() && frame == 3) {
            screenshot(renderer, client.width, client.height, imagePath);
            finished = true;
            client.running = false;
        } else if (smoke && frame == 5) {
            finishChecks();
        } else if (tour && tourStop >= 0) {
            advanceTour();
        }
        SDL_RenderPresent(renderer);
        ++frame;
    } catch (const std::exception& failure) {
        error = failure.what();
        exitCode = 1;
        client.running = false;
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "zalvek: %s", error.c_str());
    }
}

void RunLoop::waitForChange() const {
    // These modes count frames or follow the clock, so waiting for input would stall them. The
    // tour needs no test of its own: it only starts from finishChecks, which runs in smoke mode.
    if (smoke || !imagePath.empty() || client.replay) {
        return;
    }
    if (blockingWait()) {
        // Called with null, the wait leaves the event in the queue, where the next tick picks it
        // up; SDL_PollEvent below does the same.
        SDL_WaitEvent(nullptr);
        return;
    }
    while (SDL_PollEvent(nullptr) == 0) {
        SDL_Delay(idlePollMs);
    }
}

void RunLoop::tourStep() {
    using checks::require;
    const char* text = "";
    switch (tourStop) {
    case 0:
        client.fit();
        text = "ganze Weltkarte";
        break;
    case 1:
        client.focusGeography({12, 50}, 0.5);
        text = "Europa";
        break;
    case 2:
        client.focusCountry("AUT");
        require(client.selectedCountry && client.world.countries.entries.at(*client.selectedCountry).id == "AUT",
                "Tour: Oesterreich nicht ausgewaehlt");
        text = "Oesterreich";
        break;
    case 3:
        client.focusCity("Wien");
        require(client.selectedCity.has_value(), "Tour: Wien nicht ausgewaehlt");
        text = "Wien";
        break;
    case 4:
        client.focusGeography({7.6, 47.6}, 18);
        text = "Oberrhein bei Basel, Detailzoom";
        break;
    case 5:
        // Without units there is no first one to select, so this stop shows the whole map and the
        // tour keeps its six stops.
        if (client.world.army.units().empty()) {
            client.fit();
            text = "ganze Weltkarte (keine Einheiten)";
        } else {
            const int first = client.world.army.units().front().id;
            client.selectUnit(first, true);
            require(client.selectedUnit == first, "Tour: Einheit nicht ausgewaehlt");
            text = "erste Einheit";
        }
        break;
    default:
        break;
    }
    SDL_Log("Test mode: Tour %d/%d: %s", tourStop + 1, tourStops, text);
}

void RunLoop::startScriptedInput() {
    // The scripted input's positions and the checks' expectations hold for this size only.
    client.holdSize();
    if (client.heldSize) {
        SDL_Log("Pruefungen bei %d x %d, das Fenster ist nur %d x %d", client.width, client.height,
                client.heldSize->x, client.heldSize->y);
    }
    if (client.worldMap() != nullptr) {
        client.focusGeography({0, 0}, 4);
    }
    // Taken after the view is set and before the input is scripted; two frames later finishChecks
    // passes it to smokeInputEffects.
    initialScale = client.camera.scale;
    smokeEvents(client);
}

void RunLoop::finishChecks() {
    smokeInputEffects(client, initialScale);
    smokeWorldControls(client, renderer);
    client.releaseSize();
    if (!cityFocus.empty()) {
        client.focusCity(cityFocus);
    }
    if (unitFocus != 0) {
        client.selectUnit(unitFocus, true);
    }
    if (!countryFocus.empty()) {
        client.focusCountry(countryFocus);
    }
    // The tick rendered before the checks and focuses ran, so the picture is drawn again for the
    // screenshot and the present that follows.
    client.render(renderer);
    if (!imagePath.empty()) {
        screenshot(renderer, client.width, client.height, imagePath);
    }
    std::cout << "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte " << client.world.map.width() << "x"
              << client.world.map.height() << "\n"
              << std::flush;
    if (!tour) {
        finished = true;
        client.running = false;
        return;
    }
    SDL_Log("Test mode: SDL-Pruefungen bestanden (Hover, Auswahl, Zoomanker, Drag), Karte %dx%d",
            client.world.map.width(), client.world.map.height());
    // Leaving -1 opens the tour branch in tick, which first runs in the next frame.
    tourStop = 0;
    tourStep();
    tourStart = SDL_GetTicks();
}

void RunLoop::advanceTour() {
    // In milliseconds: speed 1 holds a stop for 2500, speed 3 for 833.
    const double hold = std::floor(tourHoldMs / tourSpeed);
    // The unsigned difference stays right when the tick counter wraps: from 4294967290 to 10 is 16
    // ms.
    if (static_cast<Uint32>(SDL_GetTicks() - tourStart) < hold) {
        return;
    }
    ++tourStop;
    if (tourStop >= tourStops) {
        SDL_Log("Test mode: passed");
        finished = true;
        client.running = false;
        return;
    }
    tourStep();
    // Read after the step, so the time taken to move the view is not part of the hold.
    tourStart = SDL_GetTicks();
}

}  // namespace zalvek
