#include "raster/FieldRuns.hpp"
#include "TerrainFixtures.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zalvek {
namespace {

// A row of pixels whose centres lie at window x left + 0.5, left + 1.5, ...
struct RowCase {
    const char* name;
    Camera camera;
    int left;
};

// The world x of every pixel centre, as the overview computes it.
std::vector<double> columnsOf(const Camera& camera, int left, int width) {
    std::vector<double> columns(width);
    for (int x = 0; x < width; ++x) {
        columns[x] = (x + left + 0.5 - camera.x) / (camera.scale * camera.horizontalScale);
    }
    return columns;
}

TEST(FieldRuns, RunsGiveEveryPixelTheFieldOfItsOwnLookup) {
    constexpr int width = 300;
    // Cameras that put field edges on pixel centres: the vertical edge of field (0, 0) at
    // window x 20.5, and in the row at world y 0.75 the slanted edge of (0, 0) at 30.5.
    const std::vector<RowCase> cases = {
        {"zoom 2", {-20.25, 70.5, 2, 1, 1}, 0},
        {"zoom 4 stretched, pixel 0 away from the window edge", {-3.7, 11.2, 4, 0.83, 1.5}, 7},
        {"zoom 7 left of the origin", {1230.4, 40.7, 7, 0.9, 1.2}, 0},
        {"zoom 40", {-1000.6, -30.2, 40, 1, 1}, 0},
        {"vertical edge on a pixel centre", {20.5 - 2 * sqrt3, 0, 4, 1, 1}, 0},
        {"slanted edge on a pixel centre", {30.5 - sqrt3, 0, 4, 1, 1}, 0},
    };
    // Rows through field centres, through corners and across the zigzag between them.
    std::vector<double> rows;
    for (double y = -2.2; y < 4.6; y += 0.173) {
        rows.push_back(y);
    }
    for (const double y : {0.0, 0.5, 0.75, 1.0, 1.5, 2.0, -0.5, -1.0}) {
        rows.push_back(y);
    }
    for (const RowCase& c : cases) {
        const std::vector<double> columns = columnsOf(c.camera, c.left, width);
        for (const double y : rows) {
            // The whole row and a part of it, as a hole of a raster is filled.
            for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, width}, {13, 211}}) {
                const FieldRuns runs(c.camera, c.left, y);
                int next = from;
                std::size_t wrong = 0;
                runs.forEach(from, to, columns.data(), [&](int start, int end, Hex field) {
                    EXPECT_EQ(start, next) << c.name << ", row " << y;
                    EXPECT_LT(start, end) << c.name << ", row " << y;
                    for (int x = start; x < end; ++x) {
                        wrong += !(field == worldToHex({columns[x], y}));
                    }
                    next = end;
                });
                EXPECT_EQ(next, to) << c.name << ", row " << y;
                EXPECT_EQ(wrong, 0u) << c.name << ", row " << y << ", pixels " << from << " to " << to;
            }
        }
    }
}

TEST(FieldRuns, FieldTerrainFoldsAsTheMapAndFindsNoFieldOutside) {
    const Map world = testing::letterMap({"pfhm", "wasd", "ibpf"}, true);
    const Map flat = testing::letterMap({"pfhm", "wasd", "ibpf"}, false);
    const std::vector<Hex> fields = {{0, 0}, {3, 0}, {4, 0}, {-1, 0}, {-5, 1}, {9, 2}, {-13, 2},
                                     {-1, 2}, {2, -1}, {0, 3}, {400000, 1}, {-400000, 2}};
    for (const Map* map : {&world, &flat}) {
        for (const Hex f : fields) {
            const std::optional<Hex> folded = map->canonical(f);
            const std::optional<FieldTerrain> read = fieldTerrain(*map, f);
            ASSERT_EQ(read.has_value(), folded.has_value()) << f.q << "," << f.r;
            if (folded) {
                EXPECT_EQ(read->field, *folded) << f.q << "," << f.r;
                EXPECT_EQ(read->terrain, map->at(*folded).terrain) << f.q << "," << f.r;
            }
        }
    }
}

}  // namespace
}  // namespace zalvek
