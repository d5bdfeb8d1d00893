#pragma once

#include "Countries.hpp"
#include "MapFixtures.hpp"

#include <string>
#include <vector>

namespace zalvek::testing {

// A world map drawn as text, one string per row in storage columns: an upper-case letter is
// land of country letter - 'A', a lower-case letter water of that country, '.' unowned land and
// '~' unowned water. Every owned field gets a small square polygon around its centre, so the
// polygon phase gives exactly the drawn fields to their countries.
struct PictureWorld {
    Map map;
    Countries countries;
};

inline std::string terrainRow(const std::string& row) {
    std::string result;
    for (std::size_t start = 0; start < row.size();) {
        const auto water = [](char c) { return c == '~' || (c >= 'a' && c <= 'z'); };
        std::size_t end = start;
        while (end < row.size() && water(row[end]) == water(row[start])) {
            ++end;
        }
        result += water(row[start]) ? 'w' : 'p';
        result += std::to_string(end - start);
        start = end;
    }
    return result;
}

inline CountryPolygon rectangle(double x0, double y0, double x1, double y1) {
    return {{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, {x0, y0}, {x1, y1}};
}

inline PictureWorld pictureWorld(const std::vector<std::string>& picture, int countryCount) {
    const int width = static_cast<int>(picture.front().size());
    const int height = static_cast<int>(picture.size());
    std::string rows = "[";
    for (const std::string& row : picture) {
        rows += (rows.size() > 1 ? ",\"" : "\"") + terrainRow(row) + "\"";
    }
    PictureWorld world{mapFrom(worldDocument(width, height, rows + "]")), {}};
    for (int k = 0; k < countryCount; ++k) {
        const std::string id(1, static_cast<char>('A' + k));
        world.countries.entries.push_back({id, id, {}, "country", id});
    }
    const double halfWidth = 90.0 / width;
    const double halfHeight = 45.0 / height;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const char c = picture[row][column];
            if (c == '.' || c == '~') {
                continue;
            }
            const int country = c >= 'a' ? c - 'a' : c - 'A';
            const Point centre = world.map.geography(world.map.hexAt(column, row));
            world.countries.entries[country].polygons.push_back(
                rectangle(centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth,
                          centre.y + halfHeight));
        }
    }
    return world;
}

}  // namespace zalvek::testing
