#pragma once

#include "Countries.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zalvek {

// The catalogue of named water bodies of one file (seas or lakes): polygons, the world-map
// fields each area lists, unnamed inland water fields, and the kind of every area.
class Seas {
public:
    static Seas load(const std::filesystem::path& path);

    // The name of the first area containing the point; any longitude is folded into [-180, 180).
    std::optional<std::string> at(Point geography) const;
    // The name of the area listing field h; width and height are the size of h's map.
    std::optional<std::string> atHex(Hex h, int width, int height) const;
    // Whether h is listed by an area or as unnamed inland water.
    bool containsHex(Hex h, int width, int height) const;
    // Whether the named area has a kind other than the open-sea kinds "sea", "ocean", "generic".
    bool isLocalMarine(const std::string& name) const;
    bool isRiverArm(const std::string& name) const;

    const std::vector<Country>& areas() const { return areas_; }
    const std::vector<Country>& detailAreas() const { return details_; }
    int gridWidth() const { return gridWidth_; }
    int gridHeight() const { return gridHeight_; }

private:
    class Reader;

    std::optional<unsigned> cellKey(Hex h, int width, int height) const;

    std::vector<Country> areas_;
    std::vector<Country> details_;
    int gridWidth_ = 0;
    int gridHeight_ = 0;
    std::unordered_map<unsigned, std::size_t> lakeCells_;
    std::unordered_set<unsigned> inlandWaterCells_;
    std::unordered_set<std::string> riverArms_;
    std::unordered_map<std::string, std::string> kinds_;
};

}  // namespace zalvek
