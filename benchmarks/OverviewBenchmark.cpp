// Cost of the world overview raster of the 1010 x 734 map area on the bundled world and its
// regular grid (or the map given as first argument), around Vienna at scales 0.1, 4 and 18, on
// one thread and on the client's number of threads: every pixel looked up on its own, runs of
// one field per lookup, a pan by (8, 3) pixels reusing the last raster, and the river pass, from
// the map's edges and from the kept table of their boundaries. The
// minimap raster is measured once per run.

#include "Client.hpp"
#include "drawing/MinimapRaster.hpp"
#include "drawing/OverviewRaster.hpp"
#include "drawing/OverviewRivers.hpp"
#include "drawing/RiverLines.hpp"
#include "drawing/WorldOverview.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path mapPath = ZALVEK_DATA_DIR "/world.json";

// The client holds the world with its regular grid and the view camera.
zalvek::Client& client() {
    static zalvek::Client instance(zalvek::Map::load(mapPath), {});
    return instance;
}

zalvek::Camera viewAt(double scale) {
    client().focusGeography({16.3738, 48.2082}, scale);
    return client().camera;
}

zalvek::OverviewSource sourceAt(const zalvek::Camera& camera) {
    zalvek::Client& c = client();
    c.camera = camera;
    return {c.world.map, c.gameMap(), camera, c.gameCamera(), c.viewport()};
}

// The second argument: threads, 0 for the client's own choice.
unsigned threads(const benchmark::State& state) {
    return state.range(1) > 0 ? static_cast<unsigned>(state.range(1)) : zalvek::workerCount();
}

void perPixel(benchmark::State& state) {
    const zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zalvek::overviewRaster(sourceAt(camera), std::nullopt, false, threads(state)));
    }
}

void spans(benchmark::State& state) {
    const zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zalvek::overviewRaster(sourceAt(camera), std::nullopt, true, threads(state)));
    }
}

void pan(benchmark::State& state) {
    zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    std::vector<std::uint32_t> pixels = zalvek::overviewRaster(sourceAt(camera));
    for (auto _ : state) {
        zalvek::Camera moved = camera;
        moved.x += 8;
        moved.y += 3;
        const SDL_Rect area = client().viewport();
        pixels = zalvek::overviewRaster(sourceAt(moved), zalvek::overviewShift(pixels, camera, moved, area.w, area.h),
                                        true, threads(state));
        camera = moved;
    }
}

void rivers(benchmark::State& state) {
    const zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    const SDL_Rect area = client().viewport();
    std::vector<std::uint32_t> pixels = zalvek::overviewRaster(sourceAt(camera));
    const auto project = [&camera](zalvek::Point p) { return camera.toScreen(p); };
    for (auto _ : state) {
        zalvek::rasterRivers(client().world.map, camera.toWorld({0, double(area.y)}),
                             camera.toWorld({double(area.w), double(area.y + area.h)}), project, area, pixels,
                             threads(state));
        benchmark::DoNotOptimize(pixels.data());
    }
}

void riverTable(benchmark::State& state) {
    const zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    const SDL_Rect area = client().viewport();
    std::vector<std::uint32_t> pixels = zalvek::overviewRaster(sourceAt(camera));
    zalvek::OverviewRivers table(client().world.map, client().mapGeneration);
    for (auto _ : state) {
        table.draw(client().world.map, camera, camera.toWorld({0, double(area.y)}),
                   camera.toWorld({double(area.w), double(area.y + area.h)}), area, pixels, threads(state));
        benchmark::DoNotOptimize(pixels.data());
    }
}

void minimap(benchmark::State& state) {
    const zalvek::WorldOverview g = client().miniGeometry();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zalvek::minimapRaster(client().world.map, client().gameMap(), g));
    }
}

// Scales in tenths (0.1, 4 and 18), on one thread and on the client's choice.
void scalesAndThreads(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{1, 40, 180}, {1, 0}})->ArgNames({"scale", "threads"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(perPixel)->Apply(scalesAndThreads);
BENCHMARK(spans)->Apply(scalesAndThreads);
BENCHMARK(pan)->Apply(scalesAndThreads);
BENCHMARK(rivers)->Apply(scalesAndThreads);
BENCHMARK(riverTable)->Apply(scalesAndThreads);
BENCHMARK(minimap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        mapPath = argv[1];
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
