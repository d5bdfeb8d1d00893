#pragma once

#include "Army.hpp"
#include "Battle.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace zalvek {

// A turn the opponent has already played, shown again event by event: the units and objectives
// as they stood before it change as each event's time runs out. The battle itself is not touched.
class TurnReplay {
public:
    static constexpr int fieldMs = 90;
    static constexpr int attackMs = 900;
    static constexpr int destroyedMs = 500;
    static constexpr int captureMs = 700;

    TurnReplay(std::vector<Unit> units, std::vector<Objective> objectives, std::vector<BattleEvent> events);

    // Moves the replay on to the frame clock's time now; the first call starts it. While held,
    // the clock runs without moving the events on (the camera is on its way to the next one).
    void advanceTo(std::uint32_t now, bool held = false);
    // Applies every event that is left.
    void skip();
    bool done() const { return index_ >= events_.size(); }
    // The milliseconds between the frame clock's last two readings.
    std::uint32_t lastStep() const { return step_; }

    const std::vector<Unit>& units() const { return units_; }
    const std::vector<Objective>& objectives() const { return objectives_; }
    // The event under way, null once done, and how far it has come, 0 to 1.
    const BattleEvent* current() const { return done() ? nullptr : &events_[index_]; }
    double progress() const;
    std::size_t applied() const { return index_; }

    // The two fields a moving unit is between now and how far it is from the first to the second.
    struct Slide {
        Hex from;
        Hex to;
        double fraction = 0;
    };
    std::optional<Slide> slide(int unit) const;

    // The camera's offset when the replay began, and whether it has left it to follow an event.
    Point cameraHome;
    bool cameraAway = false;

private:
    static int duration(const BattleEvent& event);
    void apply(const BattleEvent& event);
    Unit* find(int id);

    std::vector<Unit> units_;
    std::vector<Objective> objectives_;
    std::vector<BattleEvent> events_;
    std::size_t index_ = 0;
    int elapsed_ = 0;  // milliseconds into the current event
    std::optional<std::uint32_t> clock_;
    std::uint32_t step_ = 0;
};

}  // namespace zalvek
