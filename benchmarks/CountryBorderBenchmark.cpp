// Cost of the country border layer on the bundled world, drawn by the software renderer into a
// 1280 x 850 surface: Austria and Russia selected, the view on the first point of the
// country's longest border line at scales 0.1, 4 and 18, panned by (8, 3) pixels and back in
// turn (the texture moves and only the uncovered strips are drawn), zoomed in and out by 1.15
// in turn around the map's centre (the layer is drawn anew) or standing still (the cached
// texture is copied).
// Counters: border draw calls per frame and the triangles of the last mesh.

#include "Client.hpp"
#include "layers/MapLayers.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

const std::filesystem::path data = ZALVEK_DATA_DIR;

struct World {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 850, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer};
    zalvek::Client client{zalvek::Map::load(data / "world.json"), {}};

    World() {
        if (!renderer) {
            throw std::runtime_error(SDL_GetError());
        }
        client.world.countries = zalvek::Countries::load(data / "countries.json");
        client.world.waterTerritories =
            zalvek::WaterTerritories::load(client.world.map, client.world.countries, data / "water-territories.json");
        client.world.countryGrid =
            zalvek::CountryGrid::build(client.world.map, client.world.countries, &client.world.waterTerritories, {});
    }
};

World& world() {
    static World instance;
    return instance;
}

enum class Motion { Idle, Pan, Zoom };

void border(benchmark::State& state, const char* code, Motion motion) {
    zalvek::Client& client = world().client;
    SDL_Renderer* renderer = world().renderer.get();
    client.focusCountry(code);
    const auto& lines = client.linesOf(*client.selectedCountry);
    const auto longest = std::max_element(lines.begin(), lines.end(),
                                          [](const auto& a, const auto& b) { return a.size() < b.size(); });
    client.centerOn(longest->front(), state.range(0) / 10.0);
    double draws = 0;
    int frame = 0;
    for (auto _ : state) {
        // Back and forth, so the view stays on the border.
        const bool forth = frame++ % 2 == 0;
        if (motion == Motion::Pan) {
            const double sign = forth ? 1 : -1;
            client.camera.x += 8 * sign;
            client.camera.y += 3 * sign;
        } else if (motion == Motion::Zoom) {
            client.zoom(forth ? 1.15 : 1 / 1.15, client.mapCenter());
        }
        client.renderCountry(renderer);
        draws += static_cast<double>(client.layers->countryBorder.drawCalls());
    }
    state.counters["draws"] = benchmark::Counter(draws, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = static_cast<double>(client.layers->countryBorder.meshTriangles());
}

void austriaPan(benchmark::State& state) { border(state, "AUT", Motion::Pan); }
void russiaPan(benchmark::State& state) { border(state, "RUS", Motion::Pan); }
void austriaZoom(benchmark::State& state) { border(state, "AUT", Motion::Zoom); }
void russiaZoom(benchmark::State& state) { border(state, "RUS", Motion::Zoom); }
void austriaIdle(benchmark::State& state) { border(state, "AUT", Motion::Idle); }
void russiaIdle(benchmark::State& state) { border(state, "RUS", Motion::Idle); }

// Scales in tenths: 0.1, 4 and 18.
BENCHMARK(austriaPan)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(russiaPan)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(austriaZoom)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(russiaZoom)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(austriaIdle)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(russiaIdle)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
