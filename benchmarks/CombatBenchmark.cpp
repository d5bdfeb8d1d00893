// The combat rules on a 4096 x 2048 world: the movement range of single units, and one full turn
// of the computer opponent with 128 units a side in a theatre crossed by a bridged river.

#include "Battle.hpp"
#include "PeakMemory.hpp"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <random>
#include <sstream>

namespace {

using namespace zalvek;
using nlohmann::json;

constexpr int width = 4096;
constexpr int height = 2048;
constexpr int riverColumn = 1040;  // the river runs southwards along this storage column
constexpr int theatreTop = 900;
constexpr int theatreRows = 120;

std::string encodeRuns(const std::string& fields) {
    std::string row;
    for (std::size_t start = 0; start < fields.size();) {
        std::size_t end = start;
        while (end < fields.size() && fields[end] == fields[start]) {
            ++end;
        }
        row += fields[start];
        row += std::to_string(end - start);
        start = end;
    }
    return row;
}

// Rows of land cover with scattered lakes and mountain ridges; a river with a bridge every
// twelve rows, between two plain fields, divides the theatre.
json worldDocument() {
    std::mt19937 random(11);
    std::geometric_distribution<int> length(1.0 / 7);
    std::discrete_distribution<int> cover({30, 20, 12, 3, 2, 3, 22, 4, 0, 0, 4});
    json rows = json::array();
    json edges = json::array();
    for (int r = 0; r < height; ++r) {
        std::string fields;
        while (fields.size() < static_cast<std::size_t>(width)) {
            fields.append(static_cast<std::size_t>(1 + length(random)), "pfhmcwasdib"[cover(random)]);
        }
        fields.resize(width);
        if (r >= theatreTop - 40 && r < theatreTop + theatreRows + 40) {
            const bool bridge = r % 12 == 0;
            if (bridge) {
                fields[riverColumn] = fields[riverColumn + 1] = 'p';
            }
            const int q = riverColumn - r / 2;
            edges.push_back({{"a", {{"q", q}, {"r", r}}}, {"b", {{"q", q + 1}, {"r", r}}}, {"bridge", bridge}});
        }
        rows.push_back(encodeRuns(fields));
    }
    return {{"schema_version", 3}, {"width", width}, {"height", height}, {"name", "Uebungswelt"}, {"layout", "odd-r"},
            {"wrap_horizontal", true}, {"kind", "world"}, {"terrain_rows", rows}, {"river_edges", edges}};
}

Map world() {
    std::istringstream input(worldDocument().dump());
    return Map::load(input);
}

// Three movement classes; the long-range recon unit moves like the other recon units.
json unitTypes() {
    const auto costs = [](int forest, int hills) {
        return json{{"plain", 1}, {"forest", forest}, {"hills", hills}, {"mountain", nullptr}, {"city", 1},
                    {"water", nullptr}, {"farmland", 1}, {"wetland", 3}, {"desert", 1}, {"ice", nullptr}, {"scrub", 1}};
    };
    return {{{"id", "kpz"}, {"name", "Kampfpanzer"}, {"class", "tank"}, {"movement", 6}, {"road_cost", 1},
             {"attack_hard", 8}, {"costs", costs(3, 2)}},
            {{"id", "gren"}, {"name", "Grenadiere"}, {"class", "infantry"}, {"movement", 4}, {"road_cost", 1},
             {"costs", costs(2, 2)}},
            {{"id", "aufkl"}, {"name", "Aufklaerer"}, {"class", "recon"}, {"movement", 8}, {"road_cost", 1},
             {"range", 2}, {"costs", costs(2, 1)}},
            {{"id", "fern"}, {"name", "Fernspaeher"}, {"class", "recon"}, {"movement", 20}, {"road_cost", 1},
             {"range", 2}, {"costs", costs(2, 1)}}};
}

// Blue deploys west of the river from storage column firstColumn, Red east of it; every third
// field of the side's block that the type can enter takes the next unit. Tanks, grenadiers and
// recon units (8 points) take turns; each side's last unit is a long-range recon unit with the
// largest movement allowance, 20 points.
struct Deployment {
    Map map = world();
    Army army;
    std::vector<Objective> objectives;

    Deployment() {
        json units = json::array();
        const char* types[] = {"kpz", "gren", "aufkl"};
        const auto place = [&](int side, int firstColumn) {
            int placed = 0;
            for (int index = 0; placed < 128; index += 3) {
                const int column = firstColumn + index % 48;
                const int row = theatreTop + index / 48;
                const Hex field = map.hexAt(column, row);
                const Terrain terrain = map.at(field).terrain;
                if (terrain == Terrain::Water || terrain == Terrain::Mountain || terrain == Terrain::Ice) {
                    continue;
                }
                const int id = side * 1000 + placed + 1;
                const Point geography = map.geography(field);
                units.push_back({{"id", id}, {"side", side}, {"name", "Einheit " + std::to_string(id)},
                                 {"type", placed == 127 ? "fern" : types[placed % 3]},
                                 {"longitude", geography.x}, {"latitude", geography.y}});
                ++placed;
            }
        };
        place(0, riverColumn - 52);
        place(1, riverColumn + 6);
        std::istringstream input(json{{"schema_version", 1}, {"types", unitTypes()}, {"world_units", units}}.dump());
        army = Army::load(map, input);
        for (int i = 0; i < 8; ++i) {
            const bool blue = i < 2;
            Hex field = map.hexAt(blue ? riverColumn - 70 : riverColumn + 10 + 6 * i, theatreTop + 12 * i + 5);
            while (map.at(field).terrain == Terrain::Water || army.at(field) != nullptr) {
                field.q += 1;
            }
            objectives.push_back({"Ziel " + std::to_string(i + 1), field, blue ? 0 : 1});
        }
    }
};

const Deployment& deployment() {
    static const Deployment instance;
    return instance;
}

// The range of Red's first tank (6 points), grenadiers (4), recon unit (8) and of its long-range
// recon unit (20).
void reachable(benchmark::State& state) {
    const Deployment& setup = deployment();
    const int id = 1000 + static_cast<int>(state.range(0));
    std::size_t fields = 0;
    for (auto _ : state) {
        const MovementRange range = setup.army.reachable(setup.map, id);
        fields = range.size();
        benchmark::DoNotOptimize(fields);
    }
    state.counters["fields"] = static_cast<double>(fields);
    state.counters["peak_MiB"] = peakMemoryMiB();
}

// Red's turn with two objectives in Blue's hands far behind Blue's lines (every Red unit searches
// its way towards them, mostly up to the bound), and with Red holding all eight (Red units turn
// to Blue units within 8 fields or guard the objectives).
void redTurn(benchmark::State& state) {
    const Deployment& setup = deployment();
    std::vector<Objective> objectives = setup.objectives;
    if (state.range(0) == 0) {
        for (Objective& objective : objectives) {
            objective.owner = 1;
        }
    }
    Army start = setup.army;
    Battle opening(setup.map, start, objectives, 100, 5);
    opening.endTurn(start, 0);
    std::size_t lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Army army = start;
        Battle battle = opening;
        state.ResumeTiming();
        battle.playAi(setup.map, army);
        lines = battle.log().size();
    }
    state.counters["log_lines"] = static_cast<double>(lines);
    state.counters["units"] = static_cast<double>(start.units().size());
    state.counters["peak_MiB"] = peakMemoryMiB();
}

}  // namespace

BENCHMARK(reachable)->Arg(1)->Arg(2)->Arg(3)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(redTurn)->ArgName("blue_objectives")->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
