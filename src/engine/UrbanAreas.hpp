#pragma once

#include "Cities.hpp"

#include <filesystem>
#include <unordered_map>
#include <vector>

namespace zalvek {

// Urban centres and the grid fields that belong to them. Field keys are column + row * width
// in the storage layout of the map the grid was made for.
class UrbanAreas {
public:
    static UrbanAreas load(const std::filesystem::path& path);

    const std::vector<City>& cities() const { return centers_; }
    // Field key -> index into cities(), or -1 for an urban field without a centre.
    const std::unordered_map<unsigned, int>& cells() const { return fields_; }
    int gridWidth() const { return width_; }
    int gridHeight() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<City> centers_;
    std::unordered_map<unsigned, int> fields_;
};

}  // namespace zalvek
