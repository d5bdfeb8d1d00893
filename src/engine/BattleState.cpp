// A battle's whole state taken out for a save, and a battle made again from one, checked.

#include "Battle.hpp"

#include <algorithm>
#include <stdexcept>

namespace zalvek {

namespace {

// Far above any path a unit walks in one move (movement points are at most 20).
constexpr std::size_t maxEventPath = 64;
constexpr std::size_t maxLineLength = 512;
// Highest kind checkEvent accepts; an enumerator placed after it would be refused on restore until
// this changes.
constexpr int lastEventKind = static_cast<int>(EventKind::Outcome);

void require(bool condition, const char* message) {
    if (!condition) {
        throw std::runtime_error(message);
    }
}

// Relies on restore having checked the round limit first, since the event's round is measured
// against it. An empty path passes.
void checkEvent(const Map& map, const Battle::State& state, const BattleEvent& event) {
    const int kind = static_cast<int>(event.kind);
    require(kind >= 0 && kind <= lastEventKind && (event.side == 0 || event.side == 1) && event.round >= 1 &&
                event.round <= state.limit,
            "Ungueltiges Ereignis");
    // -1 is allowed beside real indices. The size is cast to int because in an unsigned comparison
    // -1 would become a huge number and fail.
    require(event.objective >= -1 && event.objective < static_cast<int>(state.objectives.size()),
            "Ereignis nennt ein unbekanntes Ziel");
    require(event.path.size() <= maxEventPath && std::all_of(event.path.begin(), event.path.end(),
                                                             [&](Hex field) { return map.contains(field); }),
            "Ereignis mit Feld ausserhalb der Karte");
    require(event.line.size() <= maxLineLength, "Protokollzeile zu lang");
}

void checkCaptures(const Battle::State& state, const Battle::TakeBack& move) {
    require(move.captured.size() <= state.objectives.size() &&
                std::all_of(move.captured.begin(), move.captured.end(),
                            [&](const auto& entry) {
                                // Each entry pairs an index into the objectives with a side, 0 or
                                // 1.
                                return entry.first < state.objectives.size() &&
                                       (entry.second == 0 || entry.second == 1);
                            }),
            "Zuruecknahme nennt ein unbekanntes Ziel");
}

}  // namespace

// The values are matched to State's members by position, so the order here must follow their
// declaration.
Battle::State Battle::state() const {
    return {active_, round_,      limit_,  random_,  outcome_, reason_,
            objectives_, log_, takeBacks_, events_, dropped_, bridges_};
}

// Every check throws before a Battle is built, so a bad state never yields a half-filled one. The
// caller's army stays as it is, because moves are undone on a copy.
Battle Battle::restore(const Map& map, const Army& army, State state) {
    require(state.limit >= 1 && state.limit <= maxRounds && state.round >= 1 && state.round <= state.limit &&
                (state.active == 0 || state.active == 1),
            "Ungueltige Runde oder Seite");
    require(state.random != 0, "Ungueltiger Zufallszustand");
    const int outcome = static_cast<int>(state.outcome);
    const int reason = static_cast<int>(state.reason);
    // Outcome and reason must agree: a draw without a reason is refused, and so is an ongoing
    // battle with one.
    require(outcome >= 0 && outcome <= static_cast<int>(Outcome::Draw) && reason >= 0 &&
                reason <= static_cast<int>(OutcomeReason::RoundLimit) &&
                (state.outcome == Outcome::Ongoing) == (state.reason == OutcomeReason::None),
            "Ungueltiger Ausgang");
    checkObjectives(map, state.objectives, nullptr);
    require(state.log.size() <= maxLogLines && state.events.size() <= maxEvents, "Zu viele Protokolleintraege");
    require(std::all_of(state.log.begin(), state.log.end(),
                        [](const std::string& line) { return line.size() <= maxLineLength; }),
            "Protokollzeile zu lang");
    for (const BattleEvent& event : state.events) {
        checkEvent(map, state, event);
    }
    // A decided battle takes nothing back, and no turn holds more moves than its units make.
    require(state.takeBacks.empty() || state.outcome == Outcome::Ongoing, "Zuruecknahme nach Ende der Partie");
    require(state.takeBacks.size() <= maxEvents, "Zu viele Zuruecknahmen");
    // Taken back newest first, each move must find its unit and an enterable, free old field.
    Army replayed = army;
    // Order matters. If one unit went from A to B and a second then from C to A, undoing the
    // second first frees A for the first; the other way round A would still be occupied.
    for (auto move = state.takeBacks.rbegin(); move != state.takeBacks.rend(); ++move) {
        checkCaptures(state, *move);
        Unit* unit = replayed.findMutable(move->unit);
        // Only the side whose turn it is can have moves to take back.
        require(unit != nullptr && unit->side == state.active, "Zuruecknahme einer unbekannten Einheit");
        // The map test guards both lookups, so a field off the map is refused without being looked
        // up. Finding the unit itself on its old field is no conflict.
        const Unit* there = map.contains(move->from) ? replayed.at(move->from) : nullptr;
        require(map.contains(move->from) && Army::terrainCost(replayed.type(*unit), map.at(move->from)) >= 0 &&
                    (there == nullptr || there == unit) && move->remaining >= 0 &&
                    move->remaining <= replayed.type(*unit).movement,
                "Ungueltige Zuruecknahme");
        // The next older move is checked against this position, not the one in the army passed in.
        unit->position = move->from;
    }
    // Sorting brings duplicates together, as {7, 3, 7} becomes {3, 7, 7}. A copy is sorted so that
    // the battle keeps the saved order.
    std::vector<std::size_t> sorted = state.bridges;
    std::sort(sorted.begin(), sorted.end());
    require(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(), "Bruecke doppelt gebaut");

    Battle battle;
    battle.active_ = state.active;
    battle.round_ = state.round;
    battle.limit_ = state.limit;
    battle.random_ = state.random;
    battle.outcome_ = state.outcome;
    battle.reason_ = state.reason;
    // From here on the lists are moved out of the state, so any new check that reads them belongs
    // above.
    battle.objectives_ = std::move(state.objectives);
    battle.log_ = std::move(state.log);
    battle.takeBacks_ = std::move(state.takeBacks);
    battle.events_ = std::move(state.events);
    battle.dropped_ = state.dropped;
    battle.bridges_ = std::move(state.bridges);
    return battle;
}

}  // namespace zalvek
