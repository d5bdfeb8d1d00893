#include "Canvas.hpp"
#include "drawing/CityFootprint.hpp"
#include "drawing/RiverGeometry.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "drawing/TerrainIcons.hpp"
#include "TerrainFixtures.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::letterMap;

// Which atlas cell an atlas coordinate falls into.
int cellAt(const SDL_Vertex& v) {
    return static_cast<int>(v.tex_coord.y * 3) * 4 + static_cast<int>(v.tex_coord.x * 4);
}

// The cell-local coordinate of an atlas coordinate.
Point cellLocal(const SDL_Vertex& v) {
    return {v.tex_coord.x * 4 - std::floor(v.tex_coord.x * 4), v.tex_coord.y * 3 - std::floor(v.tex_coord.y * 3)};
}

std::array<Point, 6> screenHex(Point center, double sx, double sy) {
    std::array<Point, 6> result = corners(Hex{0, 0});
    for (Point& c : result) {
        c = {center.x + c.x * sx, center.y + c.y * sy};
    }
    return result;
}

TEST(FieldLandTerrain, WaterFieldsTakeTheMostCommonLandNeighbour) {
    // Field (1, 1) is the centre; (0, 0) and (2, 2) are no neighbours of it on the axial layout
    // and must not vote.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        Terrain expected;
    };
    const std::vector<Case> cases = {
        {"three forest beat two plain", {"mff", "pwf", "pwm"}, Terrain::Forest},
        {"a tie goes to the lower terrain", {"mff", "pwc", "pwm"}, Terrain::Plain},
        {"a tie between forest and hills", {"mff", "hwc", "hwm"}, Terrain::Forest},
        {"water and city neighbours only", {"mww", "cwc", "wwm"}, Terrain::Plain},
        {"a city field is plain land", {"fff", "fcf", "fff"}, Terrain::Plain},
        {"a land field keeps its terrain", {"fff", "fhf", "fff"}, Terrain::Hills},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fieldLandTerrain(letterMap(c.rows, false), Hex{1, 1}), c.expected) << c.name;
    }
}

TEST(FieldLandTerrain, PiecesShowWaterOnlyWhereTheDetailedMapHasWater) {
    EXPECT_EQ(fieldPieceTerrain(Terrain::Forest, Terrain::Water), Terrain::Water);
    EXPECT_EQ(fieldPieceTerrain(Terrain::Forest, Terrain::Desert), Terrain::Forest);
    EXPECT_EQ(fieldPieceTerrain(Terrain::Forest, Terrain::City), Terrain::Forest);
}

TEST(TerrainAtlasCoordinates, ForestAlternatesWithCellElevenByVariation) {
    for (std::uint32_t variation = 0; variation < 9; ++variation) {
        TerrainIcons icons(nullptr);
        icons.add(Terrain::Forest, {50, 50}, 30, variation);
        const int expected = variation % 3 == 1 ? 11 : 1;
        for (const SDL_Vertex& v : icons.batch()) {
            EXPECT_EQ(cellAt(v), expected) << "variation " << variation;
        }
    }
}

TEST(TerrainAtlasCoordinates, OnlyFarmlandIsMirrored) {
    // Corner 1 lies right of the centre; mirrored, its texture coordinate lies left of it.
    const auto cornerU = [](Terrain terrain, std::uint32_t variation) {
        TerrainIcons icons(nullptr);
        icons.add(terrain, {50, 50}, 30, variation);
        return cellLocal(icons.batch()[2]).x;
    };
    EXPECT_LT(cornerU(Terrain::Farmland, 0x10), 0.5);
    EXPECT_GT(cornerU(Terrain::Farmland, 0x00), 0.5);
    EXPECT_GT(cornerU(Terrain::Hills, 0x10), 0.5);
    // Hills still get the shrunken and shifted window: variation 0 shifts both axes by -0.015.
    TerrainIcons hills(nullptr);
    hills.add(Terrain::Hills, {50, 50}, 30, 0);
    EXPECT_NEAR(cellLocal(hills.batch()[0]).x, 0.485, 1e-6);
    EXPECT_NEAR(cellLocal(hills.batch()[0]).y, 0.485, 1e-6);
}

TEST(TerrainAtlasCoordinates, TilesStayClearOfTheCellBorder) {
    // Linear filtering must not reach a neighbouring cell, for round and squeezed hexagons.
    for (const auto& [sx, sy] : std::vector<std::pair<double, double>>{{20, 20}, {20, 9}, {7, 30}}) {
        for (int terrain = 0; terrain < terrainCount; ++terrain) {
            for (std::uint32_t variation : {0u, 0x10u, 0x1110u, 0x2210u, 0xFFFFFFFFu, 0x12345678u}) {
                TerrainIcons icons(nullptr);
                icons.addTile(static_cast<Terrain>(terrain), screenHex({40, 40}, sx, sy), variation);
                for (const SDL_Vertex& v : icons.batch()) {
                    const Point uv = cellLocal(v);
                    EXPECT_GE(uv.x, 0.11 - 1e-6);
                    EXPECT_LE(uv.x, 0.89 + 1e-6);
                    EXPECT_GE(uv.y, 0.11 - 1e-6);
                    EXPECT_LE(uv.y, 0.89 + 1e-6);
                }
            }
        }
    }
}

TEST(TerrainIcons, AreaPiecesContinueTheTextureOfTheWholeHexagon) {
    const std::array<Point, 6> hex = screenHex({100, 80}, 24, 18);
    TerrainIcons tile(nullptr);
    tile.addTile(Terrain::Farmland, hex, 0x2311);
    TerrainIcons piece(nullptr);
    piece.addTerrainArea(Terrain::Farmland, hex, {hex[0], hex[1], hex[2], {100, 80}}, 0x2311);
    ASSERT_EQ(piece.batch().size(), 4u);
    EXPECT_EQ(piece.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(piece.batch()[i].tex_coord.x, tile.batch()[i + 1].tex_coord.x);
        EXPECT_FLOAT_EQ(piece.batch()[i].tex_coord.y, tile.batch()[i + 1].tex_coord.y);
    }
    EXPECT_FLOAT_EQ(piece.batch()[3].tex_coord.x, tile.batch()[0].tex_coord.x);

    TerrainIcons degenerate(nullptr);
    degenerate.addTerrainArea(Terrain::Plain, hex, {hex[0], hex[1]}, 0);
    degenerate.addTerrainArea(Terrain::Plain, hex, {hex[0], hex[1], hex[1], hex[0]}, 0);
    EXPECT_TRUE(degenerate.batch().empty());
    EXPECT_TRUE(degenerate.triangles().empty());
}

TEST(TerrainIcons, PiecesDropThePointsThatClippingRepeats) {
    // A polygon vertex on a mask edge comes out of the clip twice; the fan must not get a
    // degenerate triangle from it.
    const std::array<Point, 6> hex = screenHex({100, 80}, 24, 18);
    const std::vector<Point> mask(hex.begin(), hex.end());
    const std::vector<Point> piece = clipCityPolygon({{100, 80}, hex[0], {90, 50}}, mask);
    int repeats = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
        const Point next = piece[(i + 1) % piece.size()];
        repeats += piece[i].x == next.x && piece[i].y == next.y;
    }
    ASSERT_GT(repeats, 0) << "the clip repeats the corner on the mask";
    TerrainIcons icons(nullptr);
    icons.addTerrainArea(Terrain::Plain, hex, piece, 0);
    const std::vector<SDL_Vertex>& v = icons.batch();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const SDL_Vertex& next = v[(i + 1) % v.size()];
        EXPECT_FALSE(v[i].position.x == next.position.x && v[i].position.y == next.position.y) << i;
    }
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(icons.triangles().size(), 3 * (v.size() - 2));
}

TEST(TerrainIcons, TransitionStripFadesInwardAndSoftensSharedCorners) {
    const std::array<Point, 6> receiving = screenHex({100, 100}, 20, 20);
    const std::array<Point, 6> donating = screenHex({100 + sqrt3 * 20, 100}, 20, 20);
    TerrainIcons strip(nullptr);
    strip.addTransition(Terrain::Plain, receiving, donating, 1, 0, true, true);
    const std::vector<SDL_Vertex>& v = strip.batch();
    ASSERT_EQ(v.size(), 32u);  // 4 segments x 2 bands x 4 vertices
    EXPECT_EQ(strip.triangles().size(), 48u);
    // Segment 0, band 0: P and Q on the edge, then their inset copies.
    EXPECT_EQ(v[0].color.a, 85);
    EXPECT_EQ(v[1].color.a, 128);
    EXPECT_EQ(v[2].color.a, 32);
    EXPECT_EQ(v[3].color.a, 21);
    EXPECT_NEAR(v[0].position.x, receiving[1].x, 1e-4);
    EXPECT_NEAR(v[0].position.y, receiving[1].y, 1e-4);
    // Band 1 ends transparent 24 % of the way to the centre.
    EXPECT_EQ(v[6].color.a, 0);
    EXPECT_NEAR(v[6].position.x, receiving[1].x + (100 - receiving[1].x) * 0.24 +
                                     (receiving[2].x - receiving[1].x) * 0.25 * 0.76, 1e-3);
    // The last segment's far corner is the one shared with the edge after it.
    EXPECT_EQ(v[24 + 1].color.a, 85);
    EXPECT_EQ(v[16 + 1].color.a, 128);
    // The strip is textured from the donor's window: its edge points sit on the donor's left
    // side, so their cell-local u is left of the centre.
    EXPECT_LT(cellLocal(v[0]).x, 0.5);
}

TEST(TerrainIcons, DrawsTheAtlasCellOfEachTerrain) {
    Canvas canvas(120, 80);
    const auto atlas = testing::diagnosticAtlas();
    const Texture texture(SDL_CreateTextureFromSurface(canvas.renderer(), atlas.get()));
    ASSERT_TRUE(texture);
    TerrainIcons icons(texture.get());
    icons.add(Terrain::Desert, {30, 40}, 40, 0);
    icons.add(Terrain::Forest, {90, 40}, 40, 1);
    icons.draw(canvas.renderer());
    EXPECT_EQ(canvas.pixel(30, 40), rgb(testing::diagnosticCellColor(8)));
    EXPECT_EQ(canvas.pixel(90, 40), rgb(testing::diagnosticCellColor(11)));
    EXPECT_FALSE(canvas.lit(60, 5));

    TerrainIcons empty(nullptr);
    EXPECT_NO_THROW(empty.draw(nullptr));
}

TEST(TerrainArt, LoadsOnlyAFullSizeAtlasWithAlpha) {
    Canvas canvas(8, 8);
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("zalvek-terrain-art-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    const std::filesystem::path file = directory / "atlas.bmp";
    const auto save = [&](const testing::SurfacePtr& surface) {
        ASSERT_EQ(SDL_SaveBMP(surface.get(), file.string().c_str()), 0) << SDL_GetError();
    };
    std::filesystem::remove(file);
    EXPECT_THROW(TerrainArt::load(canvas.renderer(), file), std::runtime_error);

    const std::string invalid = file.string() + ": Ungueltiger Gelaendeatlas oder fehlende Transparenz";
    const auto message = [&]() -> std::string {
        try {
            TerrainArt::load(canvas.renderer(), file);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "";
    };
    save(testing::diagnosticAtlas(1024, 767));
    EXPECT_EQ(message(), invalid);
    save(testing::diagnosticAtlas(1024, 768, SDL_PIXELFORMAT_RGB888));
    EXPECT_EQ(message(), invalid);
    save(testing::diagnosticAtlas());
    EXPECT_NE(TerrainArt::load(canvas.renderer(), file).get(), nullptr);
    std::filesystem::remove_all(directory);
}

TEST(ClipCityPolygon, KeepsThePartInsideAConvexMask) {
    const std::vector<Point> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const auto area = [](const std::vector<Point>& p) {
        double sum = 0;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const Point a = p[i];
            const Point b = p[(i + 1) % p.size()];
            sum += a.x * b.y - b.x * a.y;
        }
        return std::abs(sum) / 2;
    };
    struct Case {
        const char* name;
        std::vector<Point> polygon;
        double area;
    };
    const std::vector<Case> cases = {
        {"inside", {{2, 2}, {4, 2}, {4, 4}}, 2},
        {"half over the right edge", {{5, 0}, {15, 0}, {15, 10}, {5, 10}}, 50},
        {"over a corner", {{8, 8}, {12, 8}, {12, 12}, {8, 12}}, 4},
        {"outside", {{20, 20}, {30, 20}, {30, 30}}, 0},
        {"covering the mask", {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}}, 100},
    };
    for (const Case& c : cases) {
        // The mask runs so that its inside lies on the non-negative side of every edge.
        EXPECT_NEAR(area(clipCityPolygon(c.polygon, square)), c.area, 1e-9) << c.name;
    }
    EXPECT_TRUE(clipCityPolygon({{20, 20}, {30, 20}, {30, 30}}, square).empty());
}

TEST(SeamDonors, OnlySameTerrainNeighboursOfNonCityFieldsLendSeams) {
    const Map map = letterMap({"ffff", "fffh", "ffff", "pcpp"}, true);
    // Storage column 1 of row 1 is surrounded by forest.
    int donors = 0;
    for (const auto& d : seamDonors(map, map.hexAt(1, 1), Terrain::Forest)) {
        donors += d.has_value();
    }
    EXPECT_EQ(donors, 6);
    // The city field gets no seams at all.
    for (const auto& d : seamDonors(map, map.hexAt(1, 3), Terrain::City)) {
        EXPECT_FALSE(d);
    }
    // The hills field has no hills neighbour.
    for (const auto& d : seamDonors(map, map.hexAt(3, 1), Terrain::Hills)) {
        EXPECT_FALSE(d);
    }
    // Across the wrap seam: the east neighbour of storage column 3 in row 0 is column 0.
    const auto east = seamDonors(map, map.hexAt(3, 0), Terrain::Forest)[1];
    ASSERT_TRUE(east);
    EXPECT_EQ(*east, map.hexAt(0, 0));
}

TEST(RiverBoundary, IsTheSharedHexagonEdgeAlsoAcrossTheSeam) {
    const Map map = letterMap({"pppp", "pppp"}, true);
    const RiverSegment east = riverBoundary(map, {Hex{0, 0}, Hex{1, 0}});
    const std::array<Point, 6> c = corners(Hex{0, 0});
    EXPECT_NEAR(east.a.x, c[1].x, 1e-12);
    EXPECT_NEAR(east.a.y, c[1].y, 1e-12);
    EXPECT_NEAR(east.b.x, c[2].x, 1e-12);
    EXPECT_NEAR(east.b.y, c[2].y, 1e-12);

    // Storage column 3 and column 0 of row 0 meet at the seam, left of field (0, 0).
    const RiverSegment seam = riverBoundary(map, {Hex{0, 0}, Hex{3, 0}});
    EXPECT_NEAR(std::hypot(seam.b.x - seam.a.x, seam.b.y - seam.a.y), 1.0, 1e-12);
    EXPECT_NEAR((seam.a.x + seam.b.x) / 2, -sqrt3 / 2, 1e-12);
}

}  // namespace
}  // namespace zalvek
