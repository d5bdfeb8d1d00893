// Loads a full-size compact world map (8192 x 3906 fields) whose rows have realistic run
// lengths and a river network, and reports the load time and the peak memory.

#include "Map.hpp"
#include "PeakMemory.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

namespace {

constexpr int width = 8192;
constexpr int height = 3906;

// Builds one row as pairs of code letter and run length, such as p12f3, whose lengths add up to
// exactly width. The distribution has a mean of meanLength - 1, and the 1 added below brings the
// average run to meanLength.
std::string runs(std::mt19937& random, std::string_view codes, int meanLength) {
    std::string row;
    std::geometric_distribution<int> length(1.0 / meanLength);
    std::uniform_int_distribution<std::size_t> code(0, codes.size() - 1);
    int filled = 0;
    while (filled < width) {
        // A draw can be 0, so the added 1 keeps every run at least one field long and the loop
        // moving. The minimum cuts the last run: with 8190 fields filled, a draw of 6 gives 2, not
        // 7.
        const int run = std::min(width - filled, 1 + length(random));
        row += codes[code(random)];
        row += std::to_string(run);
        filled += run;
    }
    return row;
}

std::string worldDocument() {
    // The fixed seed repeats the same draws on every start, so timings compare like with like.
    std::mt19937 random(7);
    std::string document = R"({"schema_version":3,"width":8192,"height":3906,"name":"Erde",)"
                           R"("layout":"odd-r","wrap_horizontal":true,"kind":"world","terrain_rows":[)";
    for (int r = 0; r < height; ++r) {
        document += r ? ",\"" : "\"";
        document += runs(random, "pfhmasdibw", 9);
        document += '"';
    }
    // About one field in forty has river edges, as on the real world.
    document += R"(],"river_edges":[],"river_rows":[)";
    // Stops one row early: each row here ends with a comma, and the last row, a single run without
    // rivers, is appended after the loop without one.
    for (int r = 0; r < height - 1; ++r) {
        std::string row;
        int filled = 0;
        std::geometric_distribution<int> gap(1.0 / 40);
        // Starts at 1 so that a river field never gets the letter a, which the gaps use.
        std::uniform_int_distribution<int> code(1, 7);
        while (filled < width) {
            const int skip = std::min(width - filled, 1 + gap(random));
            row += 'a';
            row += std::to_string(skip);
            filled += skip;
            if (filled < width) {
                row += "abcdefgh"[code(random)];
                row += '1';
                ++filled;
            }
        }
        document += '"';
        document += row;
        document += "\",";
    }
    document += "\"a8192\"]}";
    return document;
}

void loadWorld(benchmark::State& state) {
    // Built before the loop and so not timed; copying it into the stream is.
    const std::string document = worldDocument();
    std::size_t rivers = 0;
    for (auto _ : state) {
        std::istringstream input(document);
        const zalvek::Map map = zalvek::Map::load(input);
        rivers = map.rivers().size();
        benchmark::DoNotOptimize(rivers);
    }
    state.counters["document_MiB"] = document.size() / 1048576.0;
    state.counters["river_edges"] = static_cast<double>(rivers);
    state.counters["peak_MiB"] = peakMemoryMiB();
}

BENCHMARK(loadWorld)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
