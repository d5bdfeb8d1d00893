#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace zalvek {

// What a start-up step loads or builds; the start-up has one loader for each.
enum class Load {
    map,
    cities,
    regularGrid,
    army,
    countries,
    waterTerritories,
    seas,
    lakes,
    riverNames,
    bridgeNames,
    graphics,
    urbanAreas,
    cityParameters,
    cityFields,
    countryGrid,
    battle,
};

// The maps a step runs for. The default data is the data directory's own world, read without
// --map; a world map is one of kind "world", the default one or one given with --map.
enum class Needs {
    anyMap,
    worldMap,         // the default world or a world map given with --map
    defaultData,      // without --map
    defaultWorldMap,  // without --map, on a world map
};

constexpr bool needed(Needs needs, bool mapOption, bool worldMap) {
    switch (needs) {
    case Needs::anyMap:
        return true;
    case Needs::worldMap:
        return worldMap;
    case Needs::defaultData:
        return !mapOption;
    case Needs::defaultWorldMap:
        return !mapOption && worldMap;
    }
    return false;
}

// One step of the start-up: its log line's name, what the loading screen says meanwhile, its
// share of the loading bar (the seconds waited for it on the default world), the maps it runs
// for, and the data files it reads from the data directory in the order it reads them (null
// after the last). A step that reads one file and has no name of its own is named after it.
struct StartupStep {
    Load load;
    std::string_view name;
    std::string_view caption;
    double weight;
    Needs needs;
    std::array<const char*, 5> files;

    constexpr std::string_view label() const { return name.empty() ? std::string_view(files[0]) : name; }
    constexpr bool runs(bool mapOption, bool worldMap) const { return needed(needs, mapOption, worldMap); }
};

// Every step in start-up order. The map step reads the default world's map; with --map it reads
// the given file instead, and so do the bridge names, which always come from the map file loaded.
inline constexpr std::array startupSteps = std::to_array<StartupStep>({
    {Load::map, "Karte", "Lade Karte ...", 0.17, Needs::anyMap, {"world.json"}},
    {Load::cities, "", "Lade Staedte ...", 0.01, Needs::worldMap, {"cities.json"}},
    {Load::regularGrid, "Spielraster", "Baue Spielraster ...", 0.6, Needs::anyMap, {}},
    {Load::army, "", "Lade Einheiten ...", 0.01, Needs::defaultData, {"units.json"}},
    {Load::countries, "", "Lade Laendergrenzen ...", 0.4, Needs::worldMap, {"countries.json"}},
    {Load::waterTerritories, "", "Lade Hoheitsgewaesser ...", 0.2, Needs::defaultData, {"water-territories.json"}},
    {Load::seas, "", "Lade Meere ...", 0.01, Needs::anyMap, {"seas.json"}},
    {Load::lakes, "", "Lade Seen ...", 0.01, Needs::anyMap, {"lakes.json"}},
    {Load::riverNames, "", "Lade Flussnamen ...", 0.01, Needs::defaultData, {"river-names.json"}},
    {Load::bridgeNames, "Brueckennamen", "Lade Brueckennamen ...", 0.01, Needs::anyMap, {}},
    {Load::graphics, "Grafiken", "Lade Grafiken ...", 0.01, Needs::anyMap,
     {"flags.json", "flags.bmp", "terrain-icons-v4.bmp", "city-marker.bmp", "city-size-markers.bmp"}},
    {Load::urbanAreas, "", "Lade Stadtgebiete ...", 0.01, Needs::anyMap, {"urban.json"}},
    {Load::cityParameters, "", "Lade Stadtparameter ...", 0.03, Needs::anyMap, {"city-parameters.json"}},
    {Load::cityFields, "Stadtfelder", "Verorte Staedte ...", 0.01, Needs::anyMap, {}},
    {Load::countryGrid, "Laenderraster", "Baue Laenderraster ...", 0.13, Needs::defaultWorldMap, {}},
    {Load::battle, "", "Lade Szenario ...", 0.01, Needs::defaultData, {"battles.json"}},
});

// Every step has a label, no two alike, since the loading screen finds a step by its label; and
// every loader has exactly one step, where its position in the enumeration says.
constexpr bool wellFormed(const decltype(startupSteps)& steps) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].label().empty() || steps[i].load != static_cast<Load>(i)) {
            return false;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (steps[j].label() == steps[i].label()) {
                return false;
            }
        }
    }
    return true;
}
static_assert(wellFormed(startupSteps));

// The files of the graphics step, in the order it reads them.
enum GraphicsFile : std::size_t { flagList, flagAtlas, terrainAtlas, cityMarker, citySizeMarkers };

constexpr const StartupStep& startupStep(Load load) {
    for (const StartupStep& step : startupSteps) {
        if (step.load == load) {
            return step;
        }
    }
    throw std::invalid_argument("Unbekannter Startschritt");
}

// The name of a step's data file in the data directory.
constexpr std::string_view dataFile(Load load, std::size_t index = 0) {
    const char* file = startupStep(load).files.at(index);
    if (file == nullptr) {
        throw std::invalid_argument("Unbekannter Startschritt");
    }
    return file;
}

// How many data files the start-up reads from the data directory on the default world.
constexpr std::size_t dataFileCount() {
    std::size_t count = 0;
    for (const StartupStep& step : startupSteps) {
        for (const char* file : step.files) {
            count += file != nullptr ? 1 : 0;
        }
    }
    return count;
}

// Every data file of the default world, in the order the start-up reads them.
constexpr std::array<std::string_view, dataFileCount()> dataFiles() {
    std::array<std::string_view, dataFileCount()> files{};
    std::size_t at = 0;
    for (const StartupStep& step : startupSteps) {
        for (const char* file : step.files) {
            if (file != nullptr) {
                files[at++] = file;
            }
        }
    }
    return files;
}

}  // namespace zalvek
