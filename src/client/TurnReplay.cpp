// Red's turn shown again: each event takes its time, then changes the shown units and objectives.

#include "TurnReplay.hpp"

#include <algorithm>

namespace zalvek {

TurnReplay::TurnReplay(std::vector<Unit> units, std::vector<Objective> objectives, std::vector<BattleEvent> events)
    : units_(std::move(units)), objectives_(std::move(objectives)), events_(std::move(events)) {}

// Milliseconds an event stays current. A move takes 90 per step, so a path of four fields takes
// 270; kinds without a time of their own take 0 and are applied as soon as they are reached.
int TurnReplay::duration(const BattleEvent& event) {
    switch (event.kind) {
    case EventKind::Move:
        return fieldMs * static_cast<int>(event.path.size() > 1 ? event.path.size() - 1 : 0);
    case EventKind::Attack:
        return attackMs;
    case EventKind::Destroyed:
        return destroyedMs;
    case EventKind::Capture:
        return captureMs;
    default:
        return 0;
    }
}

void TurnReplay::advanceTo(std::uint32_t now, bool held) {
    // Unsigned subtraction gives the right step even when the millisecond clock wraps past its
    // maximum; the first call has no earlier reading and counts as 0.
    step_ = clock_ ? now - *clock_ : 0;
    clock_ = now;
    // The cap keeps the cast to int positive after a very long pause. Even while held, events of
    // zero duration are still applied.
    int left = held ? 0 : static_cast<int>(std::min<std::uint32_t>(step_, 1U << 20));
    while (!done()) {
        const int remaining = duration(events_[index_]) - elapsed_;
        if (left < remaining) {
            elapsed_ += left;
            return;
        }
        // Time left over runs into the next event: 1000 ms on a fresh attack applies it after 900
        // and leaves the following destruction 100 ms in.
        left -= remaining;
        apply(events_[index_]);
        ++index_;
        elapsed_ = 0;
    }
}

void TurnReplay::skip() {
    while (!done()) {
        apply(events_[index_++]);
    }
    elapsed_ = 0;
}

double TurnReplay::progress() const {
    const int total = done() ? 0 : duration(events_[index_]);
    return total > 0 ? static_cast<double>(elapsed_) / total : 1.0;
}

std::optional<TurnReplay::Slide> TurnReplay::slide(int unit) const {
    const BattleEvent* event = current();
    if (event == nullptr || event->kind != EventKind::Move || event->unit != unit || event->path.size() < 2) {
        return std::nullopt;
    }
    // advanceTo leaves elapsed_ below the event's duration, so k + 1 stays within the path. At 200
    // ms, k is 2 and the fraction 20/90.
    const std::size_t k = static_cast<std::size_t>(elapsed_ / fieldMs);
    return Slide{event->path[k], event->path[k + 1], static_cast<double>(elapsed_ % fieldMs) / fieldMs};
}

// The pointer refers into units_ and must not be kept past an erase there.
Unit* TurnReplay::find(int id) {
    const auto unit = std::find_if(units_.begin(), units_.end(), [&](const Unit& u) { return u.id == id; });
    return unit == units_.end() ? nullptr : &*unit;
}

void TurnReplay::apply(const BattleEvent& event) {
    Unit* unit = find(event.unit);
    switch (event.kind) {
    case EventKind::Move:
    case EventKind::TakeBack:
        if (unit != nullptr) {
            // The unit keeps its old position until the move's time is up; slide() supplies the
            // places between.
            unit->position = event.path.back();
            unit->moved = event.kind == EventKind::Move;
        }
        break;
    case EventKind::Attack:
        if (unit != nullptr) {
            unit->strength -= event.attackerLoss;
            unit->attacked = true;
        }
        if (Unit* target = find(event.target)) {
            // A unit at zero strength stays listed until its Destroyed event removes it.
            target->strength -= event.defenderLoss;
        }
        break;
    case EventKind::Destroyed:
        std::erase_if(units_, [&](const Unit& u) { return u.id == event.unit; });
        break;
    case EventKind::Capture:
        objectives_.at(static_cast<std::size_t>(event.objective)).owner = event.side;
        break;
    case EventKind::Turn:
        // The new side's units start their turn fresh.
        for (Unit& fresh : units_) {
            if (fresh.side == event.side) {
                fresh.moved = false;
                fresh.attacked = false;
            }
        }
        break;
    default:
        break;
    }
}

}  // namespace zalvek
