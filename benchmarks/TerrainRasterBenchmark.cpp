// Cost of the world's detail terrain on the software renderer around Vienna at scales 18 and
// 40 on the bundled world, in a 1280 x 850 window: cutting the visible game fields into pieces,
// cutting and drawing them on the CPU in bands on one thread and on the client's number, drawing
// their triangles with SDL_RenderGeometry, and drawing them with the CPU raster on one
// thread and on the client's number of threads; and the whole terrain layer per zoom step.

#include "Client.hpp"
#include "startup/WorldStartup.hpp"
#include "layers/MapLayers.hpp"
#include "raster/RasterTriangle.hpp"
#include "raster/TriangleRaster.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

const std::filesystem::path mapPath = ZALVEK_DATA_DIR "/world.json";

struct World {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 850, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer};
    zalvek::Client client{zalvek::Map::load(mapPath), {}};

    World() {
        if (!renderer) {
            throw std::runtime_error(SDL_GetError());
        }
        const auto atlas = mapPath.parent_path() / zalvek::dataFile(zalvek::Load::graphics, zalvek::terrainAtlas);
        client.terrainArt = zalvek::TerrainArt::load(renderer.get(), atlas);
    }
};

World& world() {
    static World instance;
    return instance;
}

zalvek::Client& viewAt(const benchmark::State& state) {
    zalvek::Client& client = world().client;
    client.focusGeography({16.3738, 48.2082}, state.range(0) / 10.0);
    return client;
}

std::vector<zalvek::RasterTriangle> triangles(const zalvek::TerrainIcons& batch) {
    const zalvek::TexturePixels atlas = world().client.terrainArt.cpuPixels();
    return zalvek::rendererRaster(batch.batch(), batch.triangles(), atlas.width, atlas.height).value();
}

void pieces(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(client.layers->terrain.fieldPieceBatch(client, nullptr, true));
    }
}

void composedPieces(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state);
    const SDL_Rect area = client.viewport();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.w) * area.h);
    const unsigned threads = state.range(1) > 0 ? static_cast<unsigned>(state.range(1)) : zalvek::workerCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(client.layers->terrain.composeFieldPieces(client, pixels, area, threads));
    }
}

void sdlTriangles(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state);
    const zalvek::TerrainIcons batch = client.layers->terrain.fieldPieceBatch(client, nullptr, true);
    SDL_Renderer* renderer = world().renderer.get();
    const SDL_Rect area = world().client.viewport();
    SDL_RenderSetClipRect(renderer, &area);
    for (auto _ : state) {
        batch.draw(renderer);
    }
}

void cpuTriangles(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state);
    const std::vector<zalvek::RasterTriangle> prepared =
        triangles(client.layers->terrain.fieldPieceBatch(client, nullptr, true));
    const SDL_Rect area = client.viewport();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(area.w) * area.h);
    const unsigned threads = state.range(1) > 0 ? static_cast<unsigned>(state.range(1)) : zalvek::workerCount();
    for (auto _ : state) {
        zalvek::rasterTriangles(prepared, client.terrainArt.cpuPixels(), pixels.data(), area.w, {area.x, area.y},
                                area, threads);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The terrain layer as a zoom step redraws it.
void zoomLayer(benchmark::State& state) {
    zalvek::Client& client = viewAt(state);
    SDL_Renderer* renderer = world().renderer.get();
    int step = 0;
    for (auto _ : state) {
        client.zoom(step++ % 2 == 1 ? 1 / 1.15 : 1.15, client.mapCenter());
        client.renderTerrain(renderer);
    }
}

}  // namespace

// Scales in tenths; threads 0 for the client's own choice.
BENCHMARK(pieces)->Arg(180)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(composedPieces)
    ->ArgsProduct({{180, 400}, {1, 0}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sdlTriangles)->Arg(180)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(cpuTriangles)
    ->ArgsProduct({{180, 400}, {1, 0}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(zoomLayer)->Arg(180)->Arg(400)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
