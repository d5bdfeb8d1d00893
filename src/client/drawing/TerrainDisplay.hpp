#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// How terrain is shown: its flat colour and German name, the land terrain that stands in for a
// water field of the display grid, and the stable per-field texture variation.
namespace zalvek {

inline SDL_Color color(Terrain t) {
    switch (t) {
    case Terrain::Plain: return {111, 133, 91, 255};
    case Terrain::Forest: return {50, 88, 70, 255};
    case Terrain::Hills: return {153, 141, 102, 255};
    case Terrain::Mountain: return {120, 130, 134, 255};
    case Terrain::City: return {145, 139, 121, 255};
    case Terrain::Water: return {56, 108, 139, 255};
    case Terrain::Farmland: return {173, 164, 101, 255};
    case Terrain::Wetland: return {74, 118, 113, 255};
    case Terrain::Desert: return {200, 175, 124, 255};
    case Terrain::Ice: return {205, 222, 225, 255};
    case Terrain::Scrub: return {134, 143, 99, 255};
    }
    return {220, 229, 224, 255};
}

inline std::string_view label(Terrain t) {
    switch (t) {
    case Terrain::Plain: return "EBENE";
    case Terrain::Forest: return "WALD";
    case Terrain::Hills: return "HUEGEL";
    case Terrain::Mountain: return "GEBIRGE";
    case Terrain::City: return "STADT";
    case Terrain::Water: return "WASSER";
    case Terrain::Farmland: return "ACKERLAND";
    case Terrain::Wetland: return "SUMPF";
    case Terrain::Desert: return "WUESTE";
    case Terrain::Ice: return "EIS / SCHNEE";
    case Terrain::Scrub: return "BUSCHLAND";
    }
    return {};
}

// City fields of a world map look like plain land; the city symbol is drawn on top.
inline Terrain displayedTerrain(Terrain t) {
    return t == Terrain::City ? Terrain::Plain : t;
}

// The land terrain of a display field. A water field takes the most common terrain among its
// land neighbours (ties to the lower terrain, none at all to plain), so the coastline pieces cut
// from the detailed map get a fitting land texture.
inline Terrain fieldLandTerrain(const Map& grid, Hex field) {
    const Terrain own = grid.at(field).terrain;
    if (own != Terrain::Water) {
        return displayedTerrain(own);
    }
    std::array<int, terrainCount> votes{};
    for (const Hex n : grid.adjacent(field)) {
        const Terrain t = grid.at(n).terrain;
        if (t != Terrain::City && t != Terrain::Water) {
            ++votes[static_cast<int>(t)];
        }
    }
    int best = static_cast<int>(Terrain::Plain);
    for (int t = 0; t < terrainCount; ++t) {
        if (votes[t] > votes[best]) {
            best = t;
        }
    }
    return static_cast<Terrain>(best);
}

// A piece of a display field shows water where the detailed map has water, else the field's land.
inline Terrain fieldPieceTerrain(Terrain land, Terrain geographic) {
    return geographic == Terrain::Water ? Terrain::Water : land;
}

// A stable pseudo-random value per field. Callers pass the canonical field, so every wrapped copy
// of a field looks the same.
inline std::uint32_t terrainVariation(Hex h) {
    std::uint32_t value = (static_cast<std::uint32_t>(h.q) * 2654435769u) ^
                          (static_cast<std::uint32_t>(h.r) * 2246822507u);
    value ^= value >> 16;
    value *= 2146121005u;
    value ^= value >> 15;
    return value;
}

// The neighbour across edge i of a hexagon, the edge from corner i to corner i + 1.
inline constexpr std::array<Hex, 6> across{{{1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}}};

// The neighbours (canonical) that lend their texture to a field's edges as fading seams: those of
// the same terrain. Seams hide the cut between two tiles of one terrain whose textures are laid
// out independently; city fields keep their flat colour and get none.
inline std::array<std::optional<Hex>, 6> seamDonors(const Map& map, Hex visible, Terrain terrain) {
    std::array<std::optional<Hex>, 6> donors;
    if (terrain == Terrain::City) {
        return donors;
    }
    for (int i = 0; i < 6; ++i) {
        const std::optional<Hex> n = map.canonical({visible.q + across[i].q, visible.r + across[i].r});
        if (n && map.at(*n).terrain == terrain) {
            donors[i] = n;
        }
    }
    return donors;
}

}  // namespace zalvek
