#pragma once

#include "startup/LoadingScreen.hpp"

#include <SDL.h>

#include <array>
#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zalvek {

using StartupClock = std::chrono::steady_clock;

inline double secondsSince(StartupClock::time_point start) {
    return std::chrono::duration<double>(StartupClock::now() - start).count();
}

inline std::string countOf(std::size_t number, const char* what) {
    return std::to_string(number) + " " + what;
}

// The steps of the start-up: each is logged with what it loaded and how long it took
// ("countries.json: 245 Laender, 0.61 s"), and once a renderer is attached, the loading screen
// names the step and advances its bar before the step runs.
class StartupSteps {
public:
    struct Step {
        std::string_view label;    // the log line's name
        std::string_view caption;  // what the loading screen says meanwhile
        double weight;             // its share of the start-up: seconds waited for it on the default world
    };
    // Every step in start-up order, so the bar moves evenly on the default world.
    static constexpr std::array<Step, 16> steps{{
        {"Karte", "Lade Karte ...", 0.17},
        {"cities.json", "Lade Staedte ...", 0.01},
        {"Spielraster", "Baue Spielraster ...", 0.6},
        {"units.json", "Lade Einheiten ...", 0.01},
        {"countries.json", "Lade Laendergrenzen ...", 0.4},
        {"water-territories.json", "Lade Hoheitsgewaesser ...", 0.2},
        {"seas.json", "Lade Meere ...", 0.01},
        {"lakes.json", "Lade Seen ...", 0.01},
        {"river-names.json", "Lade Flussnamen ...", 0.01},
        {"Brueckennamen", "Lade Brueckennamen ...", 0.01},
        {"Grafiken", "Lade Grafiken ...", 0.01},
        {"urban.json", "Lade Stadtgebiete ...", 0.01},
        {"city-parameters.json", "Lade Stadtparameter ...", 0.03},
        {"Stadtfelder", "Verorte Staedte ...", 0.01},
        {"Laenderraster", "Baue Laenderraster ...", 0.13},
        {"battles.json", "Lade Szenario ...", 0.01},
    }};

    // From now on every step is shown on this renderer's target and presented.
    void show(SDL_Renderer* target) { renderer_ = target; }

    // Runs the step of that label; the step returns its short summary for the log, or an
    // empty text when the time says enough.
    template <typename Run>
    void run(std::string_view label, Run&& step) {
        const std::size_t index = indexOf(label);
        if (renderer_ != nullptr) {
            drawLoadingScreen(renderer_, steps[index].caption, progressBefore(index));
            SDL_RenderPresent(renderer_);
            ++presented_;
        }
        const StartupClock::time_point start = StartupClock::now();
        const std::string summary = step();
        SDL_Log("%.*s: %s%s%.2f s", static_cast<int>(label.size()), label.data(), summary.c_str(),
                summary.empty() ? "" : ", ", secondsSince(start));
    }

    // The bar's position before step index: the weights of the steps ahead of it.
    static double progressBefore(std::size_t index) {
        double before = 0;
        double total = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            before += i < index ? steps[i].weight : 0;
            total += steps[i].weight;
        }
        return before / total;
    }

    int presented() const { return presented_; }

private:
    static std::size_t indexOf(std::string_view label) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].label == label) {
                return i;
            }
        }
        throw std::invalid_argument("Unbekannter Startschritt");
    }

    SDL_Renderer* renderer_ = nullptr;
    int presented_ = 0;
};

}  // namespace zalvek
