// A battle around any place: objectives on the place and its nearest towns, Red on and around
// them, Blue a few turns away, all on one piece of land that every unit type can cross.

#include "BattleGenerator.hpp"

#include "NameAlphabet.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace zalvek {

namespace {

constexpr int homeReach = 2;             // fields a city may lie from its land field (coasts, rivers)
constexpr int regionRadius = 20;         // fields over land searched around the place
constexpr std::size_t minimumRegion = 40;  // land fields a battle needs around the place
constexpr int townReach = 9;             // farthest objective from the place, in fields over land
constexpr double townDegrees = 1.5;      // towns farther away in latitude are not looked at
constexpr int townSpacing = 3;           // least separation of two objectives
constexpr std::size_t objectiveCount = 3;
constexpr int guardReach = 3;            // Red stands within this many fields of its objective
constexpr int blueClearance = 5;         // least land distance of a Blue start from every objective
constexpr int assemblyReach = 4;         // Blue stands within this many fields of its leading unit
constexpr int firstUnitId = 1;
constexpr int firstRedId = 101;
constexpr std::size_t maxObjectiveName = 28;
constexpr std::size_t maxUnitName = 48;

std::int64_t key(Hex h) { return (std::int64_t{h.q} << 32) ^ static_cast<std::uint32_t>(h.r); }

[[noreturn]] void refuse(const std::string& reason) {
    throw std::runtime_error("Hier ist keine Landschlacht moeglich: " + reason);
}

// The same on every machine: FNV-1a over the id's bytes.
std::uint32_t placeSeed(const std::string& id) {
    std::uint32_t hash = 2166136261u;
    for (const char c : id) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash == 0 ? 1 : hash;
}

// splitmix64: a fixed sequence for a seed, whatever the standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// The text's characters of the name alphabet, cut to the length and without trailing spaces.
std::string displayName(const std::string& text, std::size_t maxLength, const std::string& fallback) {
    std::string name;
    for (const char c : text) {
        if (nameAlphabet.find(c) != std::string_view::npos && name.size() < maxLength) {
            name.push_back(c);
        }
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return isDisplayName(name, maxLength) ? name : fallback;
}

// Fields in the order a search reached them, with their distance.
struct Reach {
    std::vector<Hex> order;
    std::unordered_map<std::int64_t, int> distance;

    bool contains(Hex h) const { return distance.contains(key(h)); }
    int at(Hex h) const {
        const auto found = distance.find(key(h));
        return found == distance.end() ? -1 : found->second;
    }
};

class Generator {
public:
    Generator(const Map& map, const std::vector<City>& cities, const BattlePlace& place, const BattlePattern& pattern)
        : map_(map), cities_(cities), place_(place), pattern_(pattern), dice_(placeSeed(place.id)) {}

    GeneratedBattle run() {
        const Hex home = homeField();
        region_ = steps(home, regionRadius, [&](Hex h) { return passable(h); });
        if (region_.order.size() < minimumRegion) {
            refuse("zu wenig zusammenhaengendes befahrbares Land um " + place_.name + " (" + enclosure() + ")");
        }
        for (const Hex field : region_.order) {
            ties_.emplace(key(field), dice_.next());
        }
        objectives_ = objectives(home);
        for (const Objective& objective : objectives_) {
            objectiveSteps_.push_back(steps(objective.position, 2 * regionRadius, [&](Hex h) { return inRegion(h); }));
        }
        placeRed();
        placeBlue();
        // Blue first, as in the default battle's file: the unit list and U start with Blue.
        std::stable_partition(units_.begin(), units_.end(), [](const Unit& unit) { return unit.side == 0; });
        Army army = Army::compose(map_, pattern_.army.types(), units_);
        Battle battle(map_, army, objectives_, pattern_.rounds, placeSeed(place_.id));
        return {place_.name, std::move(army), std::move(battle)};
    }

private:
    // A field every unit type may enter: battles never strand a type that cannot follow.
    bool passable(Hex h) const {
        const Tile tile = map_.at(h);
        return std::all_of(pattern_.army.types().begin(), pattern_.army.types().end(),
                           [&](const UnitType& type) { return Army::terrainCost(type, tile) >= 0; });
    }
    bool inRegion(Hex h) const { return region_.contains(h); }
    bool free(Hex h) const { return !taken_.contains(key(h)); }
    std::uint64_t tie(Hex h) const { return ties_.at(key(h)); }

    // The place's own field, or the nearest passable one within reach: a city field first, and
    // one on enough connected land before one on a sliver (a city on the coast of a barrier island).
    Hex homeField() const {
        const Hex centre = map_.hexAtGeography(place_.geography);
        const Reach near = steps(centre, homeReach, [](Hex) { return true; }, false);
        std::optional<Hex> best;
        auto rank = [&](Hex h) { return std::tuple(map_.at(h).terrain != Terrain::City, near.at(h)); };
        for (const bool roomy : {true, false}) {
            for (const Hex field : near.order) {
                if (passable(field) && (!best || rank(field) < rank(*best)) && (!roomy || enoughLand(field))) {
                    best = field;
                }
            }
            if (best) {
                return *best;
            }
        }
        refuse(place_.name + " liegt nicht auf befahrbarem Land");
    }

    // What closes the region in most often: water, mountains, ice or rivers without a crossing.
    std::string enclosure() const {
        std::array<int, 4> counts{};
        std::array<Hex, 6> around;
        for (const Hex h : region_.order) {
            const int count = map_.adjacent(h, around);
            for (int n = 0; n < count; ++n) {
                const Hex next = around[static_cast<std::size_t>(n)];
                if (inRegion(next)) {
                    continue;
                }
                const Terrain terrain = map_.at(next).terrain;
                ++counts[!passable(next) ? (terrain == Terrain::Water ? 0 : terrain == Terrain::Ice ? 2 : 1) : 3];
            }
        }
        static constexpr std::array<const char*, 4> names{"Insel oder Kueste", "Hochgebirge", "Eis",
                                                          "Fluesse ohne Uebergang"};
        return names[static_cast<std::size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin())];
    }

    bool enoughLand(Hex start) const {
        return steps(start, regionRadius, [&](Hex h) { return passable(h); }, true, minimumRegion).order.size() >=
               minimumRegion;
    }

    // Breadth-first over fields that `allowed` admits, up to `radius` steps and at most `most`
    // fields; with `overLand` only across open river crossings.
    Reach steps(Hex start, int radius, const std::function<bool(Hex)>& allowed, bool overLand = true,
                std::size_t most = std::numeric_limits<std::size_t>::max()) const {
        Reach reach;
        reach.order.push_back(start);
        reach.distance.emplace(key(start), 0);
        std::array<Hex, 6> around;
        for (std::size_t i = 0; i < reach.order.size() && reach.order.size() < most; ++i) {
            const Hex h = reach.order[i];
            const int d = reach.at(h);
            if (d == radius) {
                continue;
            }
            const int count = map_.adjacent(h, around);
            for (int n = 0; n < count; ++n) {
                const Hex next = around[static_cast<std::size_t>(n)];
                if (reach.contains(next) || !allowed(next) || (overLand && !map_.riverCrossingOpen(h, next))) {
                    continue;
                }
                reach.distance.emplace(key(next), d + 1);
                reach.order.push_back(next);
            }
        }
        return reach;
    }

    // The movement cost for a type from every field of the region to `goal`, goal included.
    std::unordered_map<std::int64_t, int> costsTo(Hex goal, const UnitType& type) const {
        std::unordered_map<std::int64_t, int> cost{{key(goal), 0}};
        using Entry = std::tuple<int, int, int>;
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        queue.emplace(0, goal.q, goal.r);
        std::array<Hex, 6> around;
        while (!queue.empty()) {
            const auto [c, q, r] = queue.top();
            queue.pop();
            const Hex h{q, r};
            if (cost.at(key(h)) != c) {
                continue;
            }
            const int step = Army::terrainCost(type, map_.at(h));
            const int count = map_.adjacent(h, around);
            for (int n = 0; n < count; ++n) {
                const Hex next = around[static_cast<std::size_t>(n)];
                if (!inRegion(next) || !map_.riverCrossingOpen(h, next)) {
                    continue;
                }
                const auto [entry, added] = cost.emplace(key(next), c + step);
                if (added || c + step < entry->second) {
                    entry->second = c + step;
                    queue.emplace(c + step, next.q, next.r);
                }
            }
        }
        return cost;
    }

    // The place, then the nearest towns over land, each on a city field where one is at hand.
    std::vector<Objective> objectives(Hex home) const {
        std::vector<Objective> chosen{{displayName(place_.name, maxObjectiveName, "Stadt"), home, 1}};
        struct Candidate {
            int distance;
            std::int64_t population;
            std::size_t index;
            Hex field;
        };
        std::vector<Candidate> candidates;
        std::array<Hex, 6> around;
        for (std::size_t i = 0; i < cities_.size(); ++i) {
            const City& city = cities_[i];
            if (city.id == place_.id || std::abs(city.geography.y - place_.geography.y) > townDegrees) {
                continue;
            }
            Hex field = map_.hexAtGeography(city.geography);
            if (separation(map_, home, field) > townReach + 1) {
                continue;
            }
            if (!(inRegion(field) && map_.at(field).terrain == Terrain::City)) {
                const int count = map_.adjacent(field, around);
                for (int n = 0; n < count; ++n) {
                    const Hex next = around[static_cast<std::size_t>(n)];
                    if (inRegion(next) && map_.at(next).terrain == Terrain::City) {
                        field = next;
                        break;
                    }
                }
            }
            const int distance = region_.at(field);
            if (distance >= townSpacing && distance <= townReach) {
                candidates.push_back({distance, city.population, i, field});
            }
        }
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            return std::tuple(a.distance, -a.population, a.index) < std::tuple(b.distance, -b.population, b.index);
        });
        for (const Candidate& candidate : candidates) {
            const bool spaced = std::all_of(chosen.begin(), chosen.end(), [&](const Objective& o) {
                return separation(map_, o.position, candidate.field) >= townSpacing;
            });
            if (chosen.size() < objectiveCount && spaced) {
                const std::string name = displayName(cities_[candidate.index].name, maxObjectiveName, "Ort");
                chosen.push_back({name, candidate.field, 1});
            }
        }
        return chosen;
    }

    bool isObjective(Hex h) const {
        return std::any_of(objectives_.begin(), objectives_.end(), [&](const Objective& o) { return o.position == h; });
    }

    void add(const Unit& model, int id, std::string name, Hex field) {
        Unit unit = model;
        unit.id = id;
        unit.name = std::move(name);
        unit.position = field;
        taken_.insert(key(field));
        units_.push_back(std::move(unit));
    }

    std::vector<const Unit*> side(int which) const {
        std::vector<const Unit*> units;
        for (const Unit& unit : pattern_.army.units()) {
            if (unit.side == which) {
                units.push_back(&unit);
            }
        }
        return units;
    }

    // One unit on each objective, infantry first; the others close around the objectives in turn.
    void placeRed() {
        std::vector<const Unit*> waiting = side(1);
        int id = firstRedId;
        const auto name = [&](const Unit& unit, const Objective& objective) {
            return displayName(pattern_.army.type(unit).name + " " + objective.name, maxUnitName, "Rot");
        };
        for (const Objective& objective : objectives_) {
            if (waiting.empty()) {
                break;
            }
            auto guard = std::find_if(waiting.begin(), waiting.end(), [&](const Unit* unit) {
                return pattern_.army.type(*unit).kind == UnitClass::Infantry;
            });
            guard = guard == waiting.end() ? waiting.begin() : guard;
            add(**guard, id++, name(**guard, objective), objective.position);
            waiting.erase(guard);
        }
        for (std::size_t j = 0; j < waiting.size(); ++j) {
            const Objective& objective = objectives_[j % objectives_.size()];
            std::optional<Hex> best;
            auto rank = [&](Hex h) { return std::tuple(separation(map_, h, objective.position), tie(h)); };
            for (const Hex field : region_.order) {
                const int apart = separation(map_, field, objective.position);
                if (apart >= 1 && apart <= guardReach && free(field) && !isObjective(field) &&
                    (!best || rank(field) < rank(*best))) {
                    best = field;
                }
            }
            if (!best) {
                refuse("zu wenig Platz fuer Rot um " + place_.name);
            }
            add(*waiting[j], id++, name(*waiting[j], objective), *best);
        }
    }

    int stepsToNearestObjective(Hex h) const {
        int nearest = -1;
        for (const Reach& reach : objectiveSteps_) {
            const int d = reach.at(h);
            nearest = nearest < 0 || (d >= 0 && d < nearest) ? d : nearest;
        }
        return nearest;
    }

    // The leading Blue unit two to three of its turns from the first objective, as far from the
    // objectives as that allows; the others on free fields around it, none close to an objective.
    void placeBlue() {
        const std::vector<const Unit*> blue = side(0);
        if (blue.empty()) {
            return;
        }
        const UnitType& lead = pattern_.army.type(*blue.front());
        const auto cost = costsTo(objectives_.front().position, lead);
        struct Centre {
            int clearance;
            int offTarget;
            std::uint64_t tie;
            Hex field;
        };
        std::vector<Centre> centres;
        for (const Hex field : region_.order) {
            const auto found = cost.find(key(field));
            const int clearance = stepsToNearestObjective(field);
            if (found != cost.end() && found->second > 2 * lead.movement && found->second <= 3 * lead.movement &&
                clearance >= blueClearance) {
                centres.push_back({clearance, std::abs(2 * found->second - 5 * lead.movement), tie(field), field});
            }
        }
        std::sort(centres.begin(), centres.end(), [](const Centre& a, const Centre& b) {
            return std::tuple(-a.clearance, a.offTarget, a.tie) < std::tuple(-b.clearance, b.offTarget, b.tie);
        });
        for (const Centre& centre : centres) {
            std::vector<Hex> fields;
            for (const Hex field : steps(centre.field, assemblyReach, [&](Hex h) { return inRegion(h); }).order) {
                if (free(field) && stepsToNearestObjective(field) >= blueClearance && fields.size() < blue.size()) {
                    fields.push_back(field);
                }
            }
            if (fields.size() == blue.size()) {
                for (std::size_t i = 0; i < blue.size(); ++i) {
                    const std::string name = pattern_.army.type(*blue[i]).name + " Blau " + std::to_string(i + 1);
                    add(*blue[i], firstUnitId + static_cast<int>(i), displayName(name, maxUnitName, "Blau"), fields[i]);
                }
                return;
            }
        }
        refuse("kein Aufmarschraum fuer Blau um " + place_.name);
    }

    const Map& map_;
    const std::vector<City>& cities_;
    const BattlePlace& place_;
    const BattlePattern& pattern_;
    Dice dice_;
    Reach region_;
    std::unordered_map<std::int64_t, std::uint64_t> ties_;
    std::vector<Objective> objectives_;
    std::vector<Reach> objectiveSteps_;
    std::unordered_set<std::int64_t> taken_;
    std::vector<Unit> units_;
};

}  // namespace

GeneratedBattle generateBattle(const Map& map, const std::vector<City>& cities, const BattlePlace& place,
                               const BattlePattern& pattern) {
    return Generator(map, cities, place, pattern).run();
}

}  // namespace zalvek
