// Cost of the city layer on the bundled world loaded as at start-up, with Vienna selected,
// drawn by the software renderer into a 1280 x 850 surface at scales 0.1, 0.5, 4 and 18: the
// placements with their label search (made afresh every time), and the hover pick and the
// whole layer with markers and labels, both from the placements the frame keeps.

#include "Client.hpp"
#include "startup/WorldStartup.hpp"
#include "layers/MapLayers.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const std::filesystem::path dataDirectory = ZALVEK_DATA_DIR;

// The bundled world started as the program starts it, with Vienna selected.
std::unique_ptr<zalvek::Client> worldClient(SDL_Renderer* renderer) {
    if (renderer == nullptr) {
        throw std::runtime_error(SDL_GetError());
    }
    zalvek::StartupSteps steps;
    zalvek::Client::StartOptions start;
    start.dataDirectory = dataDirectory;
    start.mapPath = dataDirectory / zalvek::dataFile(zalvek::Load::map);
    start.city = "Wien";
    return zalvek::startClient(renderer, start, steps);
}

struct World {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 850, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer};
    std::unique_ptr<zalvek::Client> client = worldClient(renderer.get());
};

World& world() {
    static World instance;
    return instance;
}

zalvek::Client& viewAt(double scale) {
    zalvek::Client& client = *world().client;
    client.centerOn(client.cityWorld(*client.selectedCity), scale);
    client.mouse = client.mapCenter();
    return client;
}

void placements(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state.range(0) / 10.0);
    std::size_t shown = 0;
    for (auto _ : state) {
        client.layers->cities.forgetPlacements();
        shown = client.cityPlacements().size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["cities"] = static_cast<double>(shown);
}

void hoverPick(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state.range(0) / 10.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(client.cityAt(client.mouse));
    }
}

void layer(benchmark::State& state) {
    const zalvek::Client& client = viewAt(state.range(0) / 10.0);
    for (auto _ : state) {
        client.renderCities(world().renderer.get());
    }
}

// Scales in tenths: 0.1, 0.5, 4 and 18.
BENCHMARK(placements)->Arg(1)->Arg(5)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(hoverPick)->Arg(1)->Arg(5)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(layer)->Arg(1)->Arg(5)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
