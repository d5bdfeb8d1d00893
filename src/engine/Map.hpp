#pragma once

#include "Hex.hpp"
#include "IndexLists.hpp"
#include "KeyTable.hpp"
#include "WorkerThreads.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zalvek {

// The value is also the 4-bit terrain code of a stored field and the index into the compact
// terrain alphabet of the map file.
enum class Terrain : int {
    Plain = 0,
    Forest = 1,
    Hills = 2,
    Mountain = 3,
    City = 4,
    Water = 5,
    Farmland = 6,
    Wetland = 7,
    Desert = 8,
    Ice = 9,
    Scrub = 10,
};

inline constexpr int terrainCount = 11;

std::string_view terrainId(Terrain terrain);

struct Tile {
    Terrain terrain = Terrain::Plain;
    bool road = false;
    bool bridge = false;
};

struct RiverEdge {
    Hex a;
    Hex b;
    std::uint8_t widthClass = 1;
    bool bridge = false;
    bool cityCrossing = false;
};

// A rectangular hex map with optional horizontal wrap-around, its rivers and bridges, and for
// the regular display grid of a world map the links back to the map it was derived from.
class Map {
public:
    static Map load(std::istream& input);
    static Map load(const std::filesystem::path& path);
    // The terrain of the grid is resampled by rows on up to `threads` threads; the grid is the
    // same for any number.
    static Map regularWorld(const Map& source, double ratio, unsigned threads = workerCount());

    Point sourcePoint(Point p) const { return {p.x * sourceScaleX_, p.y * sourceScaleY_}; }
    Point gridPoint(Point p) const { return {p.x / sourceScaleX_, p.y / sourceScaleY_}; }
    void syncSourceBridge(const Map& source, std::size_t river);

    int width() const { return width_; }
    int height() const { return height_; }
    std::string_view name() const { return name_; }

    Hex hexAt(int column, int row) const { return {column - (offsetRows_ ? row / 2 : 0), row}; }
    int column(Hex h) const { return h.q + (offsetRows_ ? h.r / 2 : 0); }
    // Computed in 64 bits, so that extreme coordinates from a data file cannot overflow.
    bool contains(Hex h) const {
        if (h.r < 0 || h.r >= height_) {
            return false;
        }
        const std::int64_t c = std::int64_t{h.q} + (offsetRows_ ? h.r / 2 : 0);
        return c >= 0 && c < width_;
    }
    // Inline: the rasters of the client ask this for every pixel.
    std::optional<Hex> canonical(Hex h) const {
        if (h.r < 0 || h.r >= height_) {
            return std::nullopt;
        }
        if (wrapHorizontal_) {
            const int shift = offsetRows_ ? h.r / 2 : 0;
            // Most fields asked for lie in the stored copy or the one beside it; only others
            // need the division. Reducing q first keeps the sum far from int overflow.
            const std::int64_t column = std::int64_t{h.q} + shift;
            if (column >= 0 && column < width_) {
                return h;
            }
            if (column >= -width_ && column < 2 * std::int64_t{width_}) {
                return Hex{h.q + (column < 0 ? width_ : -width_), h.r};
            }
            int wrapped = (h.q % width_ + shift) % width_;
            if (wrapped < 0) {
                wrapped += width_;
            }
            return Hex{wrapped - shift, h.r};
        }
        if (contains(h)) {
            return h;
        }
        return std::nullopt;
    }
    std::vector<Hex> adjacent(Hex h) const;
    // The same fields in the same order, written into out without allocating; returns their count.
    int adjacent(Hex h, std::array<Hex, 6>& out) const;

    bool offsetRows() const { return offsetRows_; }
    bool wraps() const { return wrapHorizontal_; }
    bool isWorld() const { return world_; }
    bool hasRoads() const { return hasRoads_; }

    double period() const { return width_ * sqrt3; }
    Point worldExtent() const;
    Point geography(Hex h) const;
    Hex hexAtGeography(Point p) const;

    // Inline like canonical, for the same reason.
    Tile at(Hex h) const {
        if (!contains(h)) {
            throwOutside();
        }
        const std::uint8_t byte = tiles_[index(h)];
        return {static_cast<Terrain>(byte & 0x0F), (byte & 0x10) != 0, (byte & 0x20) != 0};
    }
    // The terrain of the field in column `column` of row `row`, both inside the map, unchecked:
    // for rasters that read many fields of a row and fold them into the map themselves.
    Terrain terrainIn(int column, int row) const {
        return static_cast<Terrain>(tiles_[static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                           static_cast<std::size_t>(column)] &
                                    0x0F);
    }
    const std::vector<RiverEdge>& rivers() const { return rivers_; }
    const RiverEdge* riverEdge(Hex a, Hex b) const;
    bool riverBetween(Hex a, Hex b) const { return riverEdge(a, b) != nullptr; }
    bool bridgeBetween(Hex a, Hex b) const;
    bool riverCrossingOpen(Hex a, Hex b) const;
    bool setBridge(Hex a, Hex b, bool built);
    std::span<const std::size_t> riverSources(std::size_t edge) const { return riverSources_[edge]; }
    // On a regular grid: the grid river edges that represent source river `river`.
    std::span<const std::size_t> sourceRiverEdges(std::size_t river) const { return sourceRiverEdges_[river]; }

private:
    static constexpr int maxDimension = 8192;
    static constexpr std::int64_t maxCells = 32000000;

    class Reader;
    class GridBuilder;

    [[noreturn]] static void throwOutside();
    std::size_t index(Hex h) const {
        return static_cast<std::size_t>(h.r) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(column(h));
    }
    std::uint64_t edgeKey(Hex a, Hex b) const;
    RiverEdge* findRiver(Hex a, Hex b);
    Terrain terrainAt(Hex h) const { return static_cast<Terrain>(tiles_[index(h)] & 0x0F); }

    int width_ = 0;
    int height_ = 0;
    std::string name_;
    bool offsetRows_ = false;
    bool wrapHorizontal_ = false;
    bool world_ = false;
    bool hasRoads_ = false;
    std::vector<std::uint8_t> tiles_;
    std::vector<RiverEdge> rivers_;
    KeyTable<std::uint32_t> riverIndex_;  // edgeKey -> index into rivers_
    int sourceWidth_ = 0;
    int sourceHeight_ = 0;
    double sourceScaleX_ = 1.0;
    double sourceScaleY_ = 1.0;
    IndexLists sourceRiverEdges_;
    IndexLists riverSources_;
    std::vector<std::size_t> bridgeEdge_;
};

// Fields between two hexes, the shortest way round on a horizontally wrapping map.
int separation(const Map& map, Hex a, Hex b);

}  // namespace zalvek
