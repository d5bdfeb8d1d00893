#pragma once

#include "../engine/GeoFixtures.hpp"
#include "Cities.hpp"
#include "drawing/CityGraphics.hpp"
#include "drawing/Font.hpp"
#include "TerrainFixtures.hpp"
#include "UrbanAreas.hpp"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace zalvek::testing {

inline City namedCity(const std::string& name, Point geography, int tier, bool capital = false) {
    City city;
    city.id = upper(name);
    city.name = name;
    city.geography = geography;
    city.tier = tier;
    city.capital = capital;
    return city;
}

// Rows of a world map drawn in letters, written by axial field: odd-r storage puts field (q, r)
// in column q + r / 2.
struct WorldPicture {
    std::vector<std::string> rows;

    WorldPicture(int width, int height, char fill) : rows(height, std::string(width, fill)) {}
    WorldPicture& set(Hex h, char letter) {
        const int width = static_cast<int>(rows[h.r].size());
        rows[h.r][((h.q + h.r / 2) % width + width) % width] = letter;
        return *this;
    }
    Map world() const { return letterMap(rows, true); }
};

// Urban areas read from a document of the given grid size, centres (city objects) and fields
// ([row, column, owner] each).
inline UrbanAreas urbanAreasOf(int width, int height, const nlohmann::json& centres, const nlohmann::json& fields) {
    const nlohmann::json document{{"schema_version", 1}, {"width", width},    {"height", height},
                                  {"cities", centres},   {"fields", fields}};
    return UrbanAreas::load(writeFile("urban.json", document.dump()));
}

inline nlohmann::json centreAt(const std::string& id, const std::string& name, Point geography) {
    return {{"id", id}, {"name", name}, {"longitude", geography.x}, {"latitude", geography.y}, {"capital", false}};
}

// Marker atlases of flat colours, so that a drawn marker tells which cell it came from.
inline constexpr SDL_Color singleMarkerColor{200, 40, 40, 255};
inline constexpr std::array<SDL_Color, 4> sizeMarkerColors{{
    {10, 200, 10, 255}, {20, 20, 210, 255}, {220, 220, 20, 255}, {30, 200, 200, 255}}};

// Writes the two flat-colour atlases as BMPs with alpha into the running test's directory and
// returns that directory.
inline std::filesystem::path writeMarkerAtlases() {
    const std::filesystem::path directory = testPath("markers");
    std::filesystem::create_directories(directory);
    const auto save = [&](int cells, const char* name, auto colorOf) {
        const SurfacePtr atlas(
            SDL_CreateRGBSurfaceWithFormat(0, cells * 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int cell = 0; cell < cells; ++cell) {
            const SDL_Color c = colorOf(cell);
            const SDL_Rect area{cell * 256, 0, 256, 256};
            SDL_FillRect(atlas.get(), &area, SDL_MapRGBA(atlas->format, c.r, c.g, c.b, c.a));
        }
        if (SDL_SaveBMP(atlas.get(), (directory / name).string().c_str()) != 0) {
            throw std::runtime_error(SDL_GetError());
        }
    };
    save(1, "marker.bmp", [](int) { return singleMarkerColor; });
    save(4, "sizes.bmp", [](int cell) { return sizeMarkerColors[cell]; });
    return directory;
}

inline void loadMarkerAtlases(CityGraphics& graphics, SDL_Renderer* renderer) {
    const std::filesystem::path directory = writeMarkerAtlases();
    graphics = CityGraphics::load(renderer, directory / "marker.bmp", directory / "sizes.bmp");
}

}  // namespace zalvek::testing
