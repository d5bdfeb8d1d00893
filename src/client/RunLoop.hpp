#pragma once

#include <SDL.h>

#include <string>
#include <utility>

namespace zalvek {

class Client;

// Drives one frame after another and catches every failure inside a frame. The
// non-interactive modes hook into fixed frames: the start-view screenshot after frame 3; in
// smoke mode the scripted input before frame 3's events and the checks after frame 5's
// rendering; in test mode then the tour, one stop per hold of wall-clock time.
class RunLoop {
public:
    RunLoop(Client& client, SDL_Renderer* renderer, bool smoke, std::string imagePath,
            std::string cityFocus, int unitFocus, std::string countryFocus)
        : client(client), renderer(renderer), smoke(smoke), imagePath(std::move(imagePath)),
          cityFocus(std::move(cityFocus)), countryFocus(std::move(countryFocus)), unitFocus(unitFocus) {}

    void tick();

    // Moves the view to the current tour stop and logs it; a stop whose result is missing
    // ends the tour as failed.
    void tourStep();

    Client& client;
    SDL_Renderer* renderer;
    bool smoke;
    std::string imagePath;
    std::string cityFocus;
    std::string countryFocus;
    std::string error;
    int unitFocus;
    int frame = 0;
    int exitCode = 0;
    double initialScale = 0;
    bool tour = false;
    double tourSpeed = 1.0;
    int tourStop = -1;
    Uint32 tourStart = 0;
    bool finished = false;
    static constexpr int tourStops = 6;
    static constexpr int tourHoldMs = 2500;

    // An interactive run draws only what an event changed, or frame by frame while Red's turn
    // is replayed, the only thing that moves on its own. Otherwise it waits here until the next
    // event arrives; the other modes go on frame by frame.
    void waitForChange() const;

    // Whether a non-interactive mode (screenshot, checks, tour) ended before it had done its
    // job, which only closing the window does.
    bool interrupted() const { return (smoke || !imagePath.empty()) && !finished && exitCode == 0; }

private:
    // Frame 3: the view of the check target, then the scripted input for this frame's events.
    void startScriptedInput();

    // Frame 5: the effects of the scripted input and the check sequence; then the start focus
    // of the command line, the optional screenshot and the closing line.
    void finishChecks();

    // The next stop once the current one has been shown for its hold; after the last the run
    // has passed.
    void advanceTour();
};

}  // namespace zalvek
