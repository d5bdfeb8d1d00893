// Cost of the world overview raster of a 1010 x 734 map area on the bundled world (or the map
// given as first argument), around Vienna at scales 0.1, 4 and 18: every pixel looked up on its
// own, runs of one field per lookup, a pan by (8, 3) pixels reusing the last raster, and the
// river pass. The minimap raster is measured once per run.

#include "Camera.hpp"
#include "Map.hpp"
#include "WorldOverview.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path mapPath = ZALVEK_DATA_DIR "/world.json";
constexpr SDL_Rect area{0, 82, 1010, 734};

const zalvek::Map& world() {
    static const zalvek::Map map = zalvek::Map::load(mapPath);
    return map;
}

// The view camera of a world map centred on Vienna at the given scale.
zalvek::Camera viewAt(double scale) {
    const zalvek::Map& map = world();
    zalvek::Camera camera;
    camera.scale = scale;
    camera.horizontalScale = map.height() * zalvek::sqrt3 / map.width();
    camera.verticalScale = zalvek::worldVerticalScale(map.height(), scale);
    const zalvek::Point vienna = zalvek::hexToWorld(map.hexAtGeography({16.3738, 48.2082}));
    camera.x = area.w * 0.5 - scale * vienna.x * camera.horizontalScale;
    camera.y = area.h * 0.5 + area.y - scale * vienna.y * camera.verticalScale;
    return camera;
}

zalvek::OverviewSource sourceAt(const zalvek::Camera& camera) {
    return {world(), world(), camera, camera, area};
}

void perPixel(benchmark::State& state) {
    const zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zalvek::overviewRaster(sourceAt(camera), std::nullopt, false));
    }
}

void spans(benchmark::State& state) {
    const zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(zalvek::overviewRaster(sourceAt(camera)));
    }
}

void pan(benchmark::State& state) {
    zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    std::vector<std::uint32_t> pixels = zalvek::overviewRaster(sourceAt(camera));
    for (auto _ : state) {
        zalvek::Camera moved = camera;
        moved.x += 8;
        moved.y += 3;
        pixels = zalvek::overviewRaster(sourceAt(moved), zalvek::overviewShift(pixels, camera, moved, area.w, area.h));
        camera = moved;
    }
}

void rivers(benchmark::State& state) {
    const zalvek::Camera camera = viewAt(state.range(0) / 10.0);
    std::vector<std::uint32_t> pixels = zalvek::overviewRaster(sourceAt(camera));
    const auto project = [&camera](zalvek::Point p) { return camera.toScreen(p); };
    for (auto _ : state) {
        zalvek::rasterRivers(world(), camera.toWorld({0, double(area.y)}),
                             camera.toWorld({double(area.w), double(area.y + area.h)}), project, area, pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void minimap(benchmark::State& state) {
    const zalvek::Map& map = world();
    const zalvek::WorldOverview g{map.width() * zalvek::sqrt3, map.worldExtent().y, {1024, 125, 242, 121}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(zalvek::minimapRaster(map, map, g));
    }
}

BENCHMARK(perPixel)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(spans)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(pan)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
BENCHMARK(rivers)->Arg(1)->Arg(40)->Arg(180)->Unit(benchmark::kMillisecond);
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
