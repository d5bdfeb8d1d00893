#pragma once

#include <SDL.h>

#include <chrono>
#include <string>

namespace zalvek {

using StartupClock = std::chrono::steady_clock;

inline double secondsSince(StartupClock::time_point start) {
    return std::chrono::duration<double>(StartupClock::now() - start).count();
}

// Runs one start-up step and logs what it loaded and how long it took ("countries.json: 245
// Laender, 0.61 s"), so a user watching the log of the large world sees the progress. The step
// returns its short summary, or an empty text when the time says enough.
template <typename Step>
void timedStep(const std::string& label, Step&& step) {
    const StartupClock::time_point start = StartupClock::now();
    const std::string summary = step();
    SDL_Log("%s: %s%s%.2f s", label.c_str(), summary.c_str(), summary.empty() ? "" : ", ", secondsSince(start));
}

inline std::string countOf(std::size_t number, const char* what) {
    return std::to_string(number) + " " + what;
}

}  // namespace zalvek
