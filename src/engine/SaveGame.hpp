#pragma once

#include "Army.hpp"
#include "Battle.hpp"
#include "Map.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvek {

// A saved battle: a JSON document that names the world it belongs to and holds the whole battle
// (units, turn, objectives, dice, log, bridges, take-backs) and the client's view of it.
inline constexpr int saveSchemaVersion = 1;
// Far above a battle's largest save (its log and events are bounded), far below harm.
inline constexpr std::uintmax_t maxSaveFileBytes = std::uintmax_t{16} << 20;

// The world a save belongs to: the map's name and the CRC-32 of its file.
struct WorldIdentity {
    std::string map;
    std::uint32_t hash = 0;
    bool operator==(const WorldIdentity&) const = default;
};

// Reads the map file as every data file is read; throws with its path when it cannot.
WorldIdentity identifyWorld(const Map& map, const std::filesystem::path& mapFile);

// The client's camera and selection as the save keeps them.
struct SavedView {
    double x = 0;
    double y = 0;
    double scale = 1;
    double horizontalScale = 1;
    double verticalScale = 1;
    int selectedUnit = 0;  // 0: none
    std::optional<std::size_t> battleCity;  // the city a generated battle was made around
    bool operator==(const SavedView&) const = default;
};

struct SaveGame {
    std::string programVersion;
    WorldIdentity world;
    Army army;
    Battle battle;
    SavedView view;
};

// What a save is checked against: the running world.
struct SaveWorld {
    WorldIdentity identity;
    const Map& game;    // the map units and objectives stand on
    const Map& source;  // the loaded map, whose river indices name the bridges
    const std::vector<UnitType>& types;
    // Bridges the running battle built: the source map holds them, a save may hold them too.
    std::vector<std::size_t> builtBridges;
    std::size_t cities = 0;  // the number of cities a generated battle may name
};

std::string saveText(const SaveGame& save);

// The save in the text, checked whole against the world: "Spielstand gehoert zu einer anderen
// Karte" for another world, otherwise every fault "Spielstand beschaedigt: " and what is wrong.
SaveGame readSaveText(std::string_view text, const SaveWorld& world);
// The save file through the data-file loader: size limit, depth limit, "path: message".
SaveGame readSave(const std::filesystem::path& path, const SaveWorld& world);

// What a list of saves shows of one without checking it against a world; none when the file
// is no save.
struct SaveSummary {
    int round = 0;
    bool finished = false;
};
std::optional<SaveSummary> summarizeSave(const std::filesystem::path& path);

}  // namespace zalvek
