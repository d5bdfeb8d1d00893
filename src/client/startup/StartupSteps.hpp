#pragma once

#include "startup/DataFiles.hpp"
#include "startup/LoadingScreen.hpp"

#include <SDL.h>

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
// names the step and advances its bar before the step runs. The steps, their captions and
// weights are those of the start-up's table.
class StartupSteps {
public:
    // From now on every step is shown on this renderer's target and presented.
    void show(SDL_Renderer* target) { renderer_ = target; }

    // Runs the step of that label; the step returns its short summary for the log, or an
    // empty text when the time says enough.
    template <typename Run>
    void run(std::string_view label, Run&& step) {
        const std::size_t index = indexOf(label);
        if (renderer_ != nullptr) {
            drawLoadingScreen(renderer_, startupSteps[index].caption, progressBefore(index));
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
        for (std::size_t i = 0; i < startupSteps.size(); ++i) {
            before += i < index ? startupSteps[i].weight : 0;
            total += startupSteps[i].weight;
        }
        return before / total;
    }

    int presented() const { return presented_; }

private:
    static std::size_t indexOf(std::string_view label) {
        for (std::size_t i = 0; i < startupSteps.size(); ++i) {
            if (startupSteps[i].label() == label) {
                return i;
            }
        }
        throw std::invalid_argument("Unbekannter Startschritt");
    }

    SDL_Renderer* renderer_ = nullptr;
    int presented_ = 0;
};

}  // namespace zalvek
