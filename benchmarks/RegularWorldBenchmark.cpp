// Builds the regular grid of a full-size world (8192 x 3906 source fields) with a river network
// of realistic size, at the vertical ratio the client uses, and reports the grid size, the build
// time and the peak memory.

#include "../tests/engine/SyntheticWorld.hpp"
#include "Map.hpp"
#include "PeakMemory.hpp"

#include <benchmark/benchmark.h>

#include <sstream>

namespace {

// The client's ratio for a 8192 x 3906 world: the full vertical stretch (1 / 0.666425773136049)
// over the height-to-width factor 3906 * sqrt3 / 8192.
constexpr double clientRatio = (1 / 0.666425773136049) / (3906 * 1.7320508075688772 / 8192);

const zalvek::Map& world(std::size_t riverEdges) {
    static std::size_t made = 0;
    static zalvek::Map map;
    if (made != riverEdges) {
        std::istringstream input(zalvek::testing::syntheticWorld({8192, 3906, riverEdges, 11}));
        map = zalvek::Map::load(input);
        made = riverEdges;
    }
    return map;
}

void regularWorld(benchmark::State& state) {
    const zalvek::Map& source = world(static_cast<std::size_t>(state.range(0)));
    const double sourcePeak = peakMemoryMiB();
    std::size_t rivers = 0;
    int width = 0;
    int height = 0;
    for (auto _ : state) {
        const zalvek::Map grid = zalvek::Map::regularWorld(source, clientRatio);
        rivers = grid.rivers().size();
        width = grid.width();
        height = grid.height();
        benchmark::DoNotOptimize(rivers);
    }
    state.counters["source_rivers"] = static_cast<double>(source.rivers().size());
    state.counters["grid_width"] = width;
    state.counters["grid_height"] = height;
    state.counters["grid_rivers"] = static_cast<double>(rivers);
    state.counters["peak_MiB_before"] = sourcePeak;
    state.counters["peak_MiB"] = peakMemoryMiB();
}

BENCHMARK(regularWorld)->Arg(100000)->Arg(300000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
