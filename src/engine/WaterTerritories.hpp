#pragma once

#include "Countries.hpp"
#include "Map.hpp"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zalvek {

// Per-field ownership of a world map where the country polygons do not decide at hex
// resolution: national waters, marine waters, land supplements and interior waters, each
// stored as sorted, non-overlapping runs of storage columns per map row.
class WaterTerritories {
public:
    struct Span {
        int start = 0;
        int end = 0;  // one past the last column
        std::size_t owner = 0;  // index into Countries::entries
    };
    using Rows = std::vector<std::vector<Span>>;

    static WaterTerritories load(const Map& map, const Countries& countries,
                                 const std::filesystem::path& path);
    // The same, asking for the countries only once the file has been parsed, so that they may
    // still be loading meanwhile.
    static WaterTerritories load(const Map& map, const std::function<const Countries&()>& countries,
                                 const std::filesystem::path& path);

    // Queries about field h of a map of width x height; another size answers nothing.
    std::optional<std::size_t> atHex(Hex h, int width, int height) const;
    bool isMarineAtHex(Hex h, int width, int height) const;
    bool isInteriorAtHex(Hex h, int width, int height) const;

    // The spans of one row; throws std::out_of_range for a row outside the grid.
    const std::vector<Span>& waterSpans(int row) const { return rows_.at(row); }
    const std::vector<Span>& marineSpans(int row) const { return marineRows_.at(row); }
    const std::vector<Span>& landSpans(int row) const { return landRows_.at(row); }
    int width() const { return gridWidth_; }
    int height() const { return gridHeight_; }

private:
    class Reader;

    const Span* spanAt(const Rows& layer, Hex h, int width, int height) const;

    int gridWidth_ = 0;
    int gridHeight_ = 0;
    Rows rows_;
    Rows marineRows_;
    Rows landRows_;
    Rows interiorRows_;
    std::vector<std::string> codes_;
};

}  // namespace zalvek
