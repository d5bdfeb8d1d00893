#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <algorithm>
#include <array>
#include <cstdint>

// Texture coordinates of the terrain atlas: a 4 x 3 grid of square cells, one per terrain plus a
// second forest picture, laid over each hexagon as a square window.
namespace zalvek {

inline constexpr int terrainAtlasColumns = 4;
inline constexpr int terrainAtlasRows = 3;
inline constexpr int secondForestCell = 11;

// The square texture window laid over one hexagon.
struct TerrainTextureFrame {
    Point center;
    double extent = 1;

    // Cell-local coordinate of a point in the same units as the hexagon's corners.
    Point uv(Point p) const {
        return {(p.x - center.x) / extent + 0.5, (p.y - center.y) / extent + 0.5};
    }
};

// The hexagon covers 78 % of the cell along its larger side, so linear filtering never reaches a
// neighbouring cell.
inline TerrainTextureFrame terrainTextureFrame(const std::array<Point, 6>& corners) {
    Point center;
    Point low = corners[0];
    Point high = corners[0];
    for (const Point& c : corners) {
        center.x += c.x / 6.0;
        center.y += c.y / 6.0;
        low = {std::min(low.x, c.x), std::min(low.y, c.y)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y)};
    }
    const double extent = std::max(high.y - low.y, high.x - low.x) / 0.78;
    return {center, std::max(extent, 1e-9)};
}

// Element 0 is the centre, elements 1-6 the corners.
inline std::array<Point, 7> terrainTextureUV(const std::array<Point, 6>& corners) {
    const TerrainTextureFrame frame = terrainTextureFrame(corners);
    std::array<Point, 7> result;
    result[0] = {0.5, 0.5};
    for (int i = 0; i < 6; ++i) {
        result[i + 1] = frame.uv(corners[i]);
    }
    return result;
}

// Shrinks the window slightly, shifts it by up to 1.5 % per axis and, when asked, mirrors it for
// half of the fields, so neighbouring fields of one terrain do not repeat the same picture.
inline Point terrainVariantUV(Point uv, std::uint32_t variation, bool mirror) {
    double x = uv.x - 0.5;
    const double y = uv.y - 0.5;
    if (mirror && (variation & 0x10u) != 0) {
        x = -x;
    }
    const auto shift = [&](int bits) {
        return (static_cast<int>((variation >> bits) % 3u) - 1) * 0.015;
    };
    return {x * 0.94 + 0.5 + shift(8), y * 0.94 + 0.5 + shift(12)};
}

// Forest alternates between two pictures.
inline int terrainCell(Terrain terrain, std::uint32_t variation) {
    if (terrain == Terrain::Forest && variation % 3u == 1u) {
        return secondForestCell;
    }
    return static_cast<int>(terrain);
}

inline Point atlasCoordinate(int cell, Point uv) {
    return {(cell % terrainAtlasColumns + uv.x) / terrainAtlasColumns,
            (cell / terrainAtlasColumns + uv.y) / terrainAtlasRows};
}

// The atlas coordinate of a cell-local point for a terrain: hills and farmland get the variant
// window, and only farmland is mirrored.
inline Point terrainAtlasCoordinate(Terrain terrain, std::uint32_t variation, Point uv) {
    if (terrain == Terrain::Hills || terrain == Terrain::Farmland) {
        uv = terrainVariantUV(uv, variation, terrain == Terrain::Farmland);
    }
    return atlasCoordinate(terrainCell(terrain, variation), uv);
}

}  // namespace zalvek
