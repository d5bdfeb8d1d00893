// The turn rules: construction of a scenario, combat, moves with capture, turns and outcome.

#include "Battle.hpp"
#include "NameAlphabet.hpp"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace zalvek {

namespace {

// Runs a two-sided battle as a state machine: each order is checked against the side to move and
// the outcome, then changes the army passed in and the battle's own state. What happens goes
// through note(), which stamps side and round and feeds both the log and the event list. After a
// fight or a move evaluate() looks for a winner, and once an outcome is set further orders are
// refused. Moves pile up in takeBacks_ until an attack or a turn end empties it, which is what
// makes an exact reversal possible. The caller must pass the same map and army each time, since
// the battle stores neither.
constexpr int maxObjectives = 8;
constexpr std::size_t maxObjectiveName = 28;
// Events dropped at once when the record is full, so dropping stays rare.
constexpr std::size_t droppedEvents = Battle::maxEvents / 4;

// Gives "q/r", for example "12/7", for the move lines of the log.
std::string fieldText(Hex field) { return std::to_string(field.q) + "/" + std::to_string(field.r); }

// One side's loss when shooter fires at target; variation 0..4 scales the fire from 8/20 to 12/20.
int damage(const Army& army, const Unit& shooter, const Unit& target, Tile targetTile, int variation) {
    const UnitType& shooterType = army.type(shooter);
    const UnitType& targetType = army.type(target);
    // Only tanks count as hard targets; infantry and recon are both hit with attackSoft.
    const int power = targetType.kind == UnitClass::Tank ? shooterType.attackHard : shooterType.attackSoft;
    // Integer division rounds down. Attack 6, strength 10, defence 6 on open ground: the lowest
    // roll gives 6*10*8 / (20*10) = 480/200 = 2, the highest 720/200 = 3. In a city cover adds 4
    // to the divisor's sum, giving 480/280 = 1 and 720/280 = 2.
    const int raw = power * shooter.strength * (variation + 8) /
                    (20 * (targetType.defense + cover(targetTile.terrain) + 4));
    // A hit costs at least 1 point, however weak the shooter. Callers still cap the loss at the
    // target's remaining strength.
    return std::clamp(raw, 1, 10);
}

// The defender fires back when it has ammunition and the attacker stands within its range.
bool returnsFire(const Map& map, const Army& army, const Unit& attacker, const Unit& defender) {
    return defender.ammo > 0 && separation(map, attacker.position, defender.position) <= army.type(defender).range;
}

AttackPreview refusedAttack(const char* message) { return {false, message, 0, 0, 0, 0}; }

}  // namespace

// Terrain not listed gives no cover, so a new terrain gets 0 until it is added here.
int cover(Terrain terrain) {
    switch (terrain) {
    case Terrain::Forest:
    case Terrain::Hills:
        return 2;
    case Terrain::Mountain:
    case Terrain::City:
        return 4;
    default:
        return 0;
    }
}

void Battle::checkObjectives(const Map& map, const std::vector<Objective>& objectives, const Army* starting) {
    // An empty list must be refused: evaluate() asks whether Blue holds all objectives, which is
    // true for none, and Blue would win at once.
    if (objectives.empty() || objectives.size() > static_cast<std::size_t>(maxObjectives)) {
        throw std::runtime_error("Ungueltiges Szenario");
    }
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        const Objective& objective = objectives[i];
        // Compares with the entries before this one only, so the second of two equal positions is
        // the one reported.
        const bool repeated = std::any_of(objectives.begin(), objectives.begin() + static_cast<std::ptrdiff_t>(i),
                                          [&](const Objective& o) { return o.position == objective.position; });
        if (!isDisplayName(objective.name, maxObjectiveName) || (objective.owner != 0 && objective.owner != 1) ||
            !map.contains(objective.position) || map.at(objective.position).terrain == Terrain::Water || repeated) {
            throw std::runtime_error("Ungueltiges Szenarioziel");
        }
        // Without a starting army, as for a state in mid-battle, occupants are not compared with
        // owners.
        const Unit* occupant = starting != nullptr ? starting->at(objective.position) : nullptr;
        if (occupant != nullptr && occupant->side != objective.owner) {
            throw std::runtime_error("Startbelegung widerspricht Zielbesitzer");
        }
    }
}

// Zero is replaced as a seed because the generator in roll() would stay at zero for good. The
// checks use objectives_, since `goals` has already been moved from.
Battle::Battle(const Map& map, const Army& army, std::vector<Objective> goals, int rounds, std::uint32_t seed)
    : limit_(rounds), random_(seed == 0 ? 1 : seed), objectives_(std::move(goals)) {
    if (rounds < 1 || rounds > Battle::maxRounds) {
        throw std::runtime_error("Ungueltiges Szenario");
    }
    checkObjectives(map, objectives_, &army);
    note({EventKind::Turn, 0, 0, 0, 0, {}, 0, 0, -1, "Operation begonnen. Blau am Zug."});
    // An army with only one side, or objectives that are all Blue's, decides the battle right
    // here, after the opening line is logged.
    evaluate(army);
}

std::string Battle::reasonText() const {
    switch (reason_) {
    case OutcomeReason::ObjectivesTaken:
        return "ALLE ZIELE GEHALTEN";
    case OutcomeReason::UnitsDestroyed:
        // This reason serves both winners, so the outcome tells whose units are gone.
        return outcome_ == Outcome::BlueVictory ? "ALLE ROTEN EINHEITEN VERNICHTET"
                                                : "ALLE BLAUEN EINHEITEN VERNICHTET";
    case OutcomeReason::BothDestroyed:
        return "ALLE EINHEITEN VERNICHTET";
    case OutcomeReason::RoundLimit: {
        // Counted from the present owners, which no longer change after the end; one objective
        // reads "ROT HAELT 1 ZIEL", two "ROT HAELT 2 ZIELE".
        const auto held = std::count_if(objectives_.begin(), objectives_.end(),
                                        [](const Objective& o) { return o.owner == 1; });
        return "RUNDENLIMIT - ROT HAELT " + std::to_string(held) + (held == 1 ? " ZIEL" : " ZIELE");
    }
    case OutcomeReason::None:
        break;
    }
    return {};
}

std::vector<BattleEvent> Battle::eventsSince(std::size_t number) const {
    // Turns an event number into an index. With 1250 events dropped, number 1300 starts at index
    // 50, number 1000 starts at the oldest one kept, and a number past the end gives an empty
    // list.
    const std::size_t first = number > dropped_ ? std::min(number - dropped_, events_.size()) : 0;
    return {events_.begin() + static_cast<std::ptrdiff_t>(first), events_.end()};
}

// Leaves takeBacks_ alone; dropping the moves made before the bridge is a separate call,
// forgetMoves().
void Battle::recordBridge(std::size_t river, const std::string& name) {
    bridges_.push_back(river);
    note({EventKind::Bridge, 0, 0, 0, 0, {}, 0, 0, -1, "Bruecke gebaut: " + name});
}

std::string Battle::status() const {
    switch (outcome_) {
    case Outcome::BlueVictory:
        return "SIEG BLAU";
    case Outcome::RedVictory:
        return "SIEG ROT";
    case Outcome::Draw:
        return "UNENTSCHIEDEN";
    case Outcome::Ongoing:
        break;
    }
    return "RUNDE " + std::to_string(round_) + "/" + std::to_string(limit_) + (active_ == 0 ? " - BLAU" : " - ROT");
}

// One xorshift step; the new state is stored, so a battle restored with the same state rolls the
// same numbers. From state 1 the steps give 8193, 8193 and 270369, and 270369 % 5 = 4. Results run
// from 0 to 4, the range damage() expects as variation.
int Battle::roll() {
    std::uint32_t x = random_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    random_ = x;
    return static_cast<int>(x % 5);
}

void Battle::record(std::string message) {
    log_.push_back(std::move(message));
    // Lines are added one at a time, so removing one is enough to keep the bound.
    if (log_.size() > maxLogLines) {
        log_.erase(log_.begin());
    }
}

void Battle::note(BattleEvent event) {
    // Overwrites whatever the caller put into side and round, which is why the calls pass 0 for
    // both. A caller that changes the turn must do so before calling.
    event.side = active_;
    event.round = round_;
    // Has to come before the event is moved into the list, as it copies the line.
    record(event.line);
    events_.push_back(std::move(event));
    // The 5001st event removes the oldest 1250 and leaves 3751. dropped_ grows by the same number,
    // so eventCount() still says 5001 and event numbers keep their meaning.
    if (events_.size() > maxEvents) {
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(droppedEvents));
        dropped_ += droppedEvents;
    }
}

void Battle::decide(Outcome outcome, OutcomeReason reason) {
    outcome_ = outcome;
    reason_ = reason;
}

// Changes nothing and rolls nothing, so it can be called freely. attack() uses the same checks, so
// both refuse for the same reasons.
AttackPreview Battle::preview(const Map& map, const Army& army, int attacker, int defender) const {
    if (finished()) {
        return refusedAttack("Partie beendet");
    }
    const Unit* a = army.find(attacker);
    const Unit* b = army.find(defender);
    if (a == nullptr || b == nullptr) {
        return refusedAttack("Einheit nicht gefunden");
    }
    if (a->side != active_) {
        return refusedAttack("Andere Seite am Zug");
    }
    if (a->side == b->side) {
        return refusedAttack("Kein feindliches Ziel");
    }
    if (a->attacked) {
        return refusedAttack("Bereits angegriffen");
    }
    if (a->ammo <= 0) {
        return refusedAttack("Keine Munition");
    }
    if (separation(map, a->position, b->position) > army.type(*a).range) {
        return refusedAttack("Ziel ausser Reichweite");
    }
    AttackPreview result{true, "Angriff moeglich", 0, 0, 0, 0};
    const Tile defenderTile = map.at(b->position);
    // Variations 0 and 4 are the ends of the roll, so the real loss lies between the two values.
    // The cap keeps the forecast from exceeding the strength left.
    result.defenderMin = std::min(damage(army, *a, *b, defenderTile, 0), b->strength);
    result.defenderMax = std::min(damage(army, *a, *b, defenderTile, 4), b->strength);
    // Without return fire the attacker's losses stay 0. Otherwise the defender shoots with its
    // full present strength, as in attack().
    if (returnsFire(map, army, *a, *b)) {
        const Tile attackerTile = map.at(a->position);
        result.attackerMin = std::min(damage(army, *b, *a, attackerTile, 0), a->strength);
        result.attackerMax = std::min(damage(army, *b, *a, attackerTile, 4), a->strength);
    }
    return result;
}

CombatResult Battle::attack(const Map& map, Army& army, int attacker, int defender) {
    const AttackPreview check = preview(map, army, attacker, defender);
    if (!check.legal) {
        return {false, check.message, 0, 0, false, false};
    }
    takeBacks_.clear();  // dice are rolled: earlier moves are final
    // Both fire at the same time, so both shots use the strengths from before the fight.
    const Unit a = *army.find(attacker);
    const Unit b = *army.find(defender);
    const bool fireBack = returnsFire(map, army, a, b);
    // The defender's loss is rolled first, and a second roll is made only when there is return
    // fire. Changing this order, or rolling regardless, would change the results that follow from
    // a given seed.
    const int defenderLoss = std::min(damage(army, a, b, map.at(b.position), roll()), b.strength);
    const int attackerLoss = fireBack ? std::min(damage(army, b, a, map.at(a.position), roll()), a.strength) : 0;

    // From here on the army changes; `a` and `b` are copies and keep the old strengths, names and
    // fields for the report.
    Unit& shooter = *army.findMutable(attacker);
    shooter.strength -= attackerLoss;
    shooter.ammo -= 1;
    shooter.attacked = true;
    Unit& target = *army.findMutable(defender);
    target.strength -= defenderLoss;
    if (fireBack) {
        target.ammo -= 1;
    }
    // Removal can shift the units in the list, so `shooter` and `target` must not be used after
    // this.
    std::erase_if(army.units_, [](const Unit& u) { return u.strength <= 0; });

    std::string line = a.name + " -> " + b.name + ": -" + std::to_string(defenderLoss) + " / Gegenfeuer -" +
                       std::to_string(attackerLoss);
    note({EventKind::Attack, 0, 0, attacker, defender, {a.position, b.position}, attackerLoss, defenderLoss, -1, line});
    // The defender is reported before the attacker. A unit missing from the army by now was
    // destroyed in this fight.
    for (const Unit* lost : {&b, &a}) {
        if (army.find(lost->id) == nullptr) {
            note({EventKind::Destroyed, 0, 0, lost->id, 0, {lost->position}, 0, 0, -1, lost->name + " vernichtet"});
        }
    }
    evaluate(army);
    // Losses are capped at the old strength, so a loss equal to it means the unit is destroyed.
    return {true, std::move(line), attackerLoss, defenderLoss, attackerLoss == a.strength, defenderLoss == b.strength};
}

MoveResult Battle::move(const Map& map, Army& army, int id, Hex target) {
    if (finished()) {
        return {false, "Partie beendet", {}, 0};
    }
    const Unit* unit = army.find(id);
    // An unknown id gets the same answer as a unit of the other side.
    if (unit == nullptr || unit->side != active_) {
        return {false, "Andere Seite am Zug", {}, 0};
    }
    const int side = unit->side;
    const std::string name = unit->name;
    // Taken before the move, since army.move() changes these values; it is kept only if the move
    // succeeds.
    TakeBack before{id, unit->position, unit->remaining, unit->moved, {}};
    MoveResult result = army.move(map, id, target);
    if (result.success) {
        note({EventKind::Move, 0, 0, id, 0, result.path, 0, 0, -1,
              name + " zieht " + fieldText(result.path.front()) + " -> " + fieldText(result.path.back())});
        for (std::size_t i = 0; i < objectives_.size(); ++i) {
            Objective& objective = objectives_[i];
            // Only the target field captures; objectives merely crossed on the way keep their
            // owner. The former owner is saved first so that the move can be undone.
            if (objective.position == target && objective.owner != side) {
                before.captured.emplace_back(i, objective.owner);
                objective.owner = side;
                note({EventKind::Capture, 0, 0, id, 0, {target}, 0, 0, static_cast<int>(i),
                      objective.name + (side == 0 ? ": Blau erobert" : ": Rot erobert")});
            }
        }
        takeBacks_.push_back(std::move(before));
        // Comes after all captures, so taking the last objective wins at once; canTakeBack() is
        // then false and the move stands.
        evaluate(army);
    }
    return result;
}

MoveResult Battle::takeBackMove(Army& army) {
    if (!canTakeBack()) {
        return {false, finished() ? "Partie beendet" : "Kein Zug zum Zuruecknehmen", {}, 0};
    }
    const TakeBack last = std::move(takeBacks_.back());
    takeBacks_.pop_back();
    // Without dice or a turn end since the move, the unit still stands where it went and the
    // objectives it took changed hands only then, so the reverse is exact.
    Unit& unit = *army.findMutable(last.unit);
    // Built while the unit is still on the field it moved to, so that the path runs from there
    // back to the old one.
    MoveResult result{true, unit.name + ": Zug zurueckgenommen", {unit.position, last.from}, 0};
    unit.position = last.from;
    unit.remaining = last.remaining;
    unit.moved = last.moved;
    for (const auto& [index, holder] : last.captured) {
        objectives_[index].owner = holder;
    }
    note({EventKind::TakeBack, 0, 0, last.unit, 0, result.path, 0, 0, -1, result.message});
    return result;
}

bool Battle::endTurn(Army& army, int side) {
    if (finished() || side != active_) {
        return false;
    }
    takeBacks_.clear();
    // Red moves second, so the limit falls at the end of Red's turn in the last round. Had Blue
    // held every objective, evaluate() would have ended the battle earlier.
    if (active_ == 1 && round_ == limit_) {
        decide(Outcome::RedVictory, OutcomeReason::RoundLimit);
        note({EventKind::Outcome, 0, 0, 0, 0, {}, 0, 0, -1, "Zeitlimit: Rot haelt mindestens ein Ziel."});
        return true;
    }
    // A round covers both turns: Blue's end in round 3 leads to Red in round 3, Red's end to Blue
    // in round 4.
    if (active_ == 1) {
        ++round_;
    }
    active_ = 1 - active_;
    // Only the side about to move gets its movement points back and its flags cleared.
    for (Unit& unit : army.units_) {
        if (unit.side == active_) {
            army.refresh(unit);
        }
    }
    // Must follow the switch, because both status() and the event's stamp read the new side and
    // round.
    note({EventKind::Turn, 0, 0, 0, 0, {}, 0, 0, -1, status()});
    return true;
}

void Battle::evaluate(const Army& army) {
    // The first outcome is final and is reported once.
    if (finished()) {
        return;
    }
    const auto& units = army.units();
    const bool blue = std::any_of(units.begin(), units.end(), [](const Unit& u) { return u.side == 0; });
    const bool red = std::any_of(units.begin(), units.end(), [](const Unit& u) { return u.side != 0; });
    // Missing units are judged before objectives, so two empty sides are a draw whoever holds the
    // objectives.
    if (!blue && !red) {
        decide(Outcome::Draw, OutcomeReason::BothDestroyed);
    } else if (!blue) {
        decide(Outcome::RedVictory, OutcomeReason::UnitsDestroyed);
    } else if (!red) {
        decide(Outcome::BlueVictory, OutcomeReason::UnitsDestroyed);
    } else if (std::all_of(objectives_.begin(), objectives_.end(), [](const Objective& o) { return o.owner == 0; })) {
        decide(Outcome::BlueVictory, OutcomeReason::ObjectivesTaken);
    }
    if (finished()) {
        // The reason goes to the log alone; the event that follows carries the result line.
        record("Grund: " + reasonText());
        note({EventKind::Outcome, 0, 0, 0, 0, {}, 0, 0, -1, status()});
    }
}

}  // namespace zalvek
