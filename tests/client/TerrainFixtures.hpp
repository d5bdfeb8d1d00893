#pragma once

#include "Map.hpp"

#include <SDL.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zalvek::testing {

// A map drawn as text: one letter of "pfhmcwasdib" per field, rows top to bottom, fields in
// storage order. World maps are odd-r and wrap; other maps use the axial layout.
inline Map letterMap(const std::vector<std::string>& rows, bool world,
                     const std::string& riverEdges = "[]") {
    const std::string terrainIds[] = {"plain", "forest", "hills", "mountain", "city", "water",
                                      "farmland", "wetland", "desert", "ice", "scrub"};
    const std::string letters = "pfhmcwasdib";
    std::ostringstream document;
    document << R"({"schema_version":)" << (world ? 3 : 1) << R"(,"width":)" << rows.front().size()
             << R"(,"height":)" << rows.size() << R"(,"name":"Test",)";
    if (world) {
        document << R"("layout":"odd-r","wrap_horizontal":true,"kind":"world","terrain_rows":[)";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            document << (r ? "," : "") << '"';
            for (const char c : rows[r]) {
                document << c << 1;
            }
            document << '"';
        }
    } else {
        document << R"("tiles":[)";
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t q = 0; q < rows[r].size(); ++q) {
                document << (r || q ? "," : "") << R"({"q":)" << q << R"(,"r":)" << r << R"(,"terrain":")"
                         << terrainIds[letters.find(rows[r][q])] << "\"}";
            }
        }
    }
    document << R"(],"river_edges":)" << riverEdges << "}";
    std::istringstream input(document.str());
    return Map::load(input);
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A terrain atlas with one flat colour per cell: cell c is (10 c + 5, 200 - 10 c, 7 c, 255).
inline SDL_Color diagnosticCellColor(int cell) {
    return {Uint8(10 * cell + 5), Uint8(200 - 10 * cell), Uint8(7 * cell), 255};
}

inline SurfacePtr diagnosticAtlas(int width = 1024, int height = 768, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    SurfacePtr atlas(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
    for (int cell = 0; cell < 12; ++cell) {
        const SDL_Color c = diagnosticCellColor(cell);
        const SDL_Rect area{cell % 4 * width / 4, cell / 4 * height / 3, width / 4, height / 3};
        SDL_FillRect(atlas.get(), &area, SDL_MapRGBA(atlas->format, c.r, c.g, c.b, c.a));
    }
    return atlas;
}

}  // namespace zalvek::testing
