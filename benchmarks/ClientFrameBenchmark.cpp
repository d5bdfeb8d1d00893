// Frame cost of the client on the bundled world (or the map given as first argument, with the
// terrain atlas beside it), drawn by the software renderer into a 1280 x 850 surface: an idle
// frame, a pan by (8, 3) pixels and a zoom step per frame, each at scales 0.1, 4 and 18 around
// Vienna; and the default battle at the unit zooms 14 and 18 with a unit selected.

#include "Client.hpp"
#include "startup/WorldStartup.hpp"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

std::filesystem::path mapPath = ZALVEK_DATA_DIR "/world.json";

struct Frame {
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 850, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer{
        surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr, SDL_DestroyRenderer};
};

// One renderer and one client for all runs, so the terrain atlas belongs to that renderer.
struct World {
    Frame frame;
    zalvek::Client client{zalvek::Map::load(mapPath), {}};

    World() {
        if (!frame.renderer) {
            throw std::runtime_error(SDL_GetError());
        }
        const auto atlas = mapPath.parent_path() / zalvek::dataFile(zalvek::Load::graphics, zalvek::terrainAtlas);
        client.terrainArt = zalvek::TerrainArt::load(frame.renderer.get(), atlas);
    }
};

World& world() {
    static World instance;
    return instance;
}

enum class Motion { Idle, Pan, Zoom };

void frames(benchmark::State& state, Motion motion) {
    zalvek::Client& client = world().client;
    SDL_Renderer* renderer = world().frame.renderer.get();
    const double scale = state.range(0) / 10.0;
    client.focusGeography({16.3738, 48.2082}, scale);
    client.mouse = client.mapCenter();
    int step = 0;
    for (auto _ : state) {
        if (motion == Motion::Pan) {
            client.camera.x += 8;
            client.camera.y += 3;
        } else if (motion == Motion::Zoom) {
            client.zoom(step++ % 2 == 1 ? 1 / 1.15 : 1.15, client.mouse);
        }
        client.updateHover();
        client.render(renderer);
    }
}

// The battle beside the map, once, with its first unit selected and the view on it at `scale`;
// the mouse points at a field `steps` from the unit, so the path preview is drawn too.
zalvek::Point battleView(double scale, int steps) {
    zalvek::Client& client = world().client;
    if (!client.world.battle) {
        const std::filesystem::path data = mapPath.parent_path();
        client.world.army = zalvek::Army::load(client.gameMap(), data / "units.json");
        client.world.battle = zalvek::Battle::load(client.gameMap(), client.world.army, data / "battles.json");
    }
    const int id = client.world.army.units().front().id;
    client.selectUnit(id, false);
    client.centerOn(client.gameWorld(client.world.army.find(id)->position), scale);
    for (const auto& [field, node] : client.range) {
        if (node.cost == steps) {
            return client.camera.toScreen(client.gameWorld(field));
        }
    }
    return client.mapCenter();
}

// Idle: the mouse moves between two targets of the range, so only the unit layers change.
// Pan: the view moves by (8, 3) pixels and back, so the terrain is redrawn every frame too.
void battleFrame(benchmark::State& state, Motion motion) {
    zalvek::Client& client = world().client;
    SDL_Renderer* renderer = world().frame.renderer.get();
    const double scale = state.range(0) / 10.0;
    const zalvek::Point near = battleView(scale, 2);
    const zalvek::Point far = battleView(scale, 4);
    int step = 0;
    for (auto _ : state) {
        const bool odd = step++ % 2 == 1;
        if (motion == Motion::Pan) {
            client.camera.x += odd ? -8 : 8;
            client.camera.y += odd ? -3 : 3;
        } else {
            client.mouse = odd ? near : far;
        }
        client.updateHover();
        client.render(renderer);
    }
    state.counters["range"] = static_cast<double>(client.range.size());
    state.counters["units"] = static_cast<double>(client.world.army.units().size());
}

void battleIdleFrame(benchmark::State& state) { battleFrame(state, Motion::Idle); }
void battlePanFrame(benchmark::State& state) { battleFrame(state, Motion::Pan); }

void idleFrame(benchmark::State& state) { frames(state, Motion::Idle); }
void panFrame(benchmark::State& state) { frames(state, Motion::Pan); }
void zoomFrame(benchmark::State& state) { frames(state, Motion::Zoom); }

// Scales in tenths: 0.1, 4 and 18.
BENCHMARK(idleFrame)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(panFrame)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(zoomFrame)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(battleIdleFrame)->Arg(140)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(battlePanFrame)->Arg(140)->Arg(180)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) {
        mapPath = argv[1];
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
