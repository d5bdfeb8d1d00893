// Cost of the river layer on the bundled world, around Vienna at scales 4 and 18 in a 1280 x 850
// window: the ribbon meshes of the whole map area (segments gathered, chained, smoothed,
// sampled and put into the four meshes), the CPU raster of those meshes alone into a cleared
// buffer, and the whole layer drawn by the software renderer while the view zooms in and out
// by 1.15 in turn around the map's centre (meshes and raster anew every frame).
// Counters: the triangles of the four meshes, and the CPU time of all threads per iteration in
// milliseconds (on a machine whose host takes CPUs away, a steadier figure than the time).

#include "Client.hpp"
#include "layers/MapLayers.hpp"
#include "raster/SolidRaster.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

struct World {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 850, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer};
    zalvek::Client client{zalvek::Map::load(std::filesystem::path(ZALVEK_DATA_DIR) / "world.json"), {}};

    World() {
        if (!renderer) {
            throw std::runtime_error(SDL_GetError());
        }
    }
};

World& world() {
    static World instance;
    return instance;
}

zalvek::Client& viewAt(double scale) {
    world().client.focusGeography({16.3738, 48.2082}, scale);
    return world().client;
}

// The CPU time the process has used, all its threads together, in milliseconds.
double processMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double triangles(const zalvek::RiverGraphics::Layers& layers) {
    double count = 0;
    for (const zalvek::RiverGraphics::Mesh* mesh : layers.inOrder()) {
        count += static_cast<double>(mesh->indices.size() / 3);
    }
    return count;
}

void meshes(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state.range(0) / 10.0);
    double count = 0;
    for (auto _ : state) {
        const zalvek::RiverGraphics::Layers layers = client.layers->rivers.riverLayers(client, client.viewport(), true);
        count = triangles(layers);
        benchmark::DoNotOptimize(layers.water.vertices.data());
    }
    state.counters["triangles"] = count;
}

void raster(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state.range(0) / 10.0);
    const SDL_Rect area = client.viewport();
    const zalvek::RiverGraphics::Layers layers = client.layers->rivers.riverLayers(client, area, true);
    std::vector<zalvek::SolidBatch> batches;
    for (const zalvek::RiverGraphics::Mesh* mesh : layers.inOrder()) {
        batches.push_back({&mesh->vertices, &mesh->indices});
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h));
    const auto threads = static_cast<unsigned>(state.range(1));
    const double start = processMilliseconds();
    for (auto _ : state) {
        zalvek::rasterSolid(batches, SDL_BLENDMODE_NONE, pixels.data(), area.w, {area.x, area.y}, area,
                            zalvek::SolidFill{0, area}, threads);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.counters["triangles"] = triangles(layers);
    state.counters["cpu"] = benchmark::Counter(processMilliseconds() - start, benchmark::Counter::kAvgIterations);
}

void zoomedLayer(benchmark::State& state) {
    zalvek::Client& client = viewAt(state.range(0) / 10.0);
    int frame = 0;
    const double start = processMilliseconds();
    for (auto _ : state) {
        client.zoom(frame++ % 2 == 0 ? 1.15 : 1 / 1.15, client.mapCenter());
        client.renderRivers(world().renderer.get());
    }
    state.counters["cpu"] = benchmark::Counter(processMilliseconds() - start, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(meshes)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(raster)->Args({40, 1})->Args({40, 8})->Args({180, 1})->Args({180, 8})->Unit(benchmark::kMillisecond);
BENCHMARK(zoomedLayer)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
