#pragma once

#include "Army.hpp"
#include "Battle.hpp"
#include "drawing/CityGraphics.hpp"
#include "drawing/CountryFlags.hpp"
#include "drawing/TerrainIcons.hpp"
#include "Map.hpp"
#include "startup/DataFiles.hpp"
#include "startup/StartupLoads.hpp"
#include "startup/StartupSteps.hpp"
#include "WorkerThreads.hpp"
#include "World.hpp"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace zalvek {

// The bitmap atlases of the graphics step, made on the window's renderer.
struct StartupGraphics {
    CountryFlags flags;
    TerrainArt terrainArt;
    CityGraphics cityGraphics;
};

// What the start-up hands to the client, once: the filled world and its graphics.
struct LoadedWorld {
    World world;
    StartupGraphics graphics;
};

// The regular grid a world map is played and drawn on; other maps are played as loaded.
std::optional<Map> regularGameGrid(const Map& source);

// The loaders of the data directory `data` that a restart runs again: the army on the game map
// and the battle of that army.
Army loadArmy(const Map& gameMap, const std::filesystem::path& data);
Battle loadScenario(const Map& gameMap, const Army& army, const std::filesystem::path& data);

// The atlases of the graphics step, in the order of its files.
StartupGraphics loadGraphics(SDL_Renderer* renderer, const std::filesystem::path& data);

// Fills one World from the data files, step by step in the order and on the maps of the
// start-up's table, and hands it over when every step has run; any loader's failure throws and
// ends the start. The loaders that need no map start with this object, those that read the map
// before its regular grid is built. They read the map where it lies, so the world stays here
// until it is handed over, and this object stays where it was made.
class WorldStartup {
public:
    using Files = StartupLoads::Files;

    explicit WorldStartup(Files files, unsigned threads = workerCount());
    WorldStartup(const WorldStartup&) = delete;
    WorldStartup& operator=(const WorldStartup&) = delete;
    ~WorldStartup();

    // The map step: the map file, the default world's or the one given with --map.
    void loadMap(StartupSteps& steps);
    // Every later step; the graphics are made on `renderer`. On a failure the graphics are
    // dropped at once, while the renderer they belong to still exists.
    void loadRest(SDL_Renderer* renderer, StartupSteps& steps);
    // The world and its graphics, after loadRest.
    LoadedWorld handOver();

private:
    // Runs the step's loader into the world and returns its summary for the log.
    std::string take(Load load, SDL_Renderer* renderer);

    Files files_;
    std::optional<World> world_;
    StartupGraphics graphics_;
    // Declared last, so it goes first and waits for the loaders still reading the map.
    StartupLoads loads_;
};

}  // namespace zalvek
