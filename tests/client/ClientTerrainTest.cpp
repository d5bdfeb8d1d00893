/*
 * Checks the client's terrain layer, tile cursor, field highlight and minimap by drawing into
 * software canvases and reading single pixels back. The diagnostic atlas gives each tile cell one
 * flat colour, so a pixel tells which cell was drawn there. Cache tests swap the map without
 * raising its generation: the old colour proves a reused picture, the new one a redraw. Equality
 * tests draw the same view a second way, on another canvas or with another thread count, and count
 * the pixels that differ. Where a fast path may decline a view, a counter also demands that it ran
 * often enough for the comparison to mean something.
 */
#include "Canvas.hpp"
#include "Client.hpp"
#include "ClientFixtures.hpp"
#include "drawing/Font.hpp"
#include "drawing/OverviewRaster.hpp"
#include "drawing/PixelColors.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "layers/MapLayers.hpp"
#include "TerrainFixtures.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using testing::letterMap;

// The parentheses select the count-and-fill constructors, so ('p', 40, 30) gives 30 rows of 40
// letters each. Neither size may be negative, since both are converted to an unsigned count.
std::vector<std::string> uniformRows(char letter, int width, int height) {
    return std::vector<std::string>(height, std::string(width, letter));
}

// Adds one for every lit pixel of the whole canvas, so a caller needs a canvas that holds nothing
// but the drawing it wants to measure.
int litPixels(const Canvas& canvas) {
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            count += canvas.lit(x, y);
        }
    }
    return count;
}

// A client on a 1280 x 850 software canvas with the diagnostic atlas of flat cell colours.
class ClientTerrain : public ::testing::Test {
protected:
    // Declared before the clients on purpose: members are destroyed in reverse order, so the
    // clients and their textures go before the renderer those textures belong to.
    Canvas frame{1280, 850};

    // The clients live as long as the test.
    Client& client(Map map) {
        // The vector owns pointers, not clients, so a reference handed out earlier stays valid
        // when a later call makes the vector grow. A test may therefore call this in a loop and
        // keep what it got.
        Client& made = *clients.emplace_back(std::make_unique<Client>(std::move(map), std::vector<City>{}));
        // Textures belong to the renderer that made them. A client from here can draw its tiles
        // only into this frame; a test that compares two canvases builds the second client by hand
        // with an atlas of its own.
        made.terrainArt = TerrainArt::fromSurface(frame.renderer(), *testing::diagnosticAtlas());
        return made;
    }
    std::vector<std::unique_ptr<Client>> clients;

    // The cast cuts the fraction off instead of rounding, so 100.9 reads column 100. Callers that
    // need the nearest pixel pass the rounded coordinate plus 0.5.
    std::uint32_t at(Point screen) const {
        return frame.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
};

TEST_F(ClientTerrain, CacheIsRedrawnOnlyWhenCameraSizeOrGenerationChange) {
    // The probe shows which map the cached picture was drawn from; swapping the map without
    // raising the generation must not show through.
    const Map plain = letterMap(uniformRows('p', 40, 30), false);
    // Both maps have the same size and a single terrain, so a swap changes nothing but the colour,
    // and any point on the map can serve as the probe.
    const Map forest = letterMap(uniformRows('f', 40, 30), false);
    Client& c = client(plain);
    ASSERT_LT(c.camera.scale, 14) << "flat colours expected";
    const Point probe = c.mapCenter();
    // Renders through the cache and reads the probe. The probe keeps the screen position computed
    // at the start, although the steps below move the camera and change the width.
    const auto shown = [&] {
        c.renderTerrain(frame.renderer());
        return at(probe);
    };
    const std::uint32_t plainColor = rgb(color(Terrain::Plain));
    const std::uint32_t forestColor = rgb(color(Terrain::Forest));
    EXPECT_EQ(shown(), plainColor);
    // From here on each step first swaps in the map that is not in the cached picture. Only then
    // can a redraw be told from a reused picture by its colour.
    c.world.map = forest;
    EXPECT_EQ(shown(), plainColor) << "unchanged frame";
    ++c.mapGeneration;
    EXPECT_EQ(shown(), forestColor) << "new generation";
    c.world.map = plain;
    c.camera.x += 0.25;
    EXPECT_EQ(shown(), plainColor) << "camera moved a quarter pixel";
    c.world.map = forest;
    // The factor changes the stretch by one part in ten million, far less than a pixel. The cache
    // has to compare the exact value; a comparison with a tolerance would keep the forest map from
    // showing.
    c.camera.verticalScale *= 1.0000001;
    EXPECT_EQ(shown(), forestColor) << "vertical stretch changed";
    c.world.map = plain;
    // Only the client's idea of its width changes, the canvas stays 1280 wide. The size must
    // therefore be part of what the cache compares.
    c.width = 1300;
    EXPECT_EQ(shown(), plainColor) << "window resized";
    c.world.map = forest;
    // The redraw after the resize has to store its new state. If the old width stayed remembered,
    // this frame would be drawn again and show forest.
    EXPECT_EQ(shown(), plainColor) << "unchanged again";
}

TEST_F(ClientTerrain, DroppedCacheIsDrawnAnewFromTheMap) {
    // Each case keeps its picture in another cache of the layer: the texture of other maps, the
    // overview raster below zoom 2, the detail terrain composed on the CPU. A map swapped without
    // a new generation shows only once the cache is dropped.
    struct Case {
        // Handed to letterMap as its second argument, it selects between a world map and another
        // map, and with the scale decides which of the caches the case reaches.
        bool world;
        double scale;
        char swapped;
        std::uint32_t expected;
    };
    for (const Case& k : {Case{false, 10, 'f', rgb(color(Terrain::Forest))},
                          Case{true, 1, 'w', rgb(color(Terrain::Water))},
                          Case{true, 70.4, 'w', rgb(testing::diagnosticCellColor(static_cast<int>(Terrain::Water)))}}) {
        Client& c = client(letterMap(uniformRows('p', 60, 40), k.world));
        TerrainLayer& layer = c.layers->terrain;
        c.centerOn(hexToWorld({20, 20}), k.scale);
        const Point probe = c.mapCenter();
        c.renderTerrain(frame.renderer());
        const std::uint32_t before = at(probe);
        // The raster key may match the current view only if the detail terrain is visible. This
        // confirms that a case uses the cache it is meant for before the swap below relies on it.
        ASSERT_EQ(layer.rasterKey() == c.currentKey(c.camera), c.terrainDetailsVisible()) << "scale " << k.scale;
        c.world.map = letterMap(uniformRows(k.swapped, 60, 40), k.world);
        c.renderTerrain(frame.renderer());
        EXPECT_EQ(at(probe), before) << "scale " << k.scale << ", kept";
        // Dropping must empty the overview pixels and reset the raster key to its default as well;
        // a key left in place could still match the unchanged camera and bring the old picture
        // back.
        layer.dropCache();
        EXPECT_TRUE(layer.overviewPixels().empty()) << "scale " << k.scale;
        EXPECT_TRUE(layer.rasterKey() == CacheKey{}) << "scale " << k.scale;
        c.renderTerrain(frame.renderer());
        EXPECT_EQ(at(probe), k.expected) << "scale " << k.scale << ", dropped";
    }
}

// The loops take column and row directly as q and r. At scale 10 all fifteen fields must be flat;
// at 20 only the two cities, at (3,0) and (2,1), stay flat, and the others show the cell chosen by
// terrain and field.
TEST_F(ClientTerrain, OtherMapsShowTilesFromDetailZoomAndCitiesFlat) {
    Client& c = client(letterMap({"pfhcd", "afcwm", "ispbh"}, false));
    for (const double scale : {10.0, 20.0}) {
        c.centerOn(hexToWorld({2, 1}), scale);
        c.drawTerrain(frame.renderer());
        for (int r = 0; r < 3; ++r) {
            for (int q = 0; q < 5; ++q) {
                const Hex h{q, r};
                const Terrain terrain = c.world.map.at(h).terrain;
                // The variation is computed from the field's coordinates, so neighbouring fields
                // of one terrain may expect different cells. Leaving it out here would make the
                // expected colour wrong for some of them.
                const std::uint32_t expected =
                    scale < 14 || terrain == Terrain::City
                        ? rgb(color(terrain))
                        : rgb(testing::diagnosticCellColor(terrainCell(terrain, terrainVariation(h))));
                EXPECT_EQ(at(c.camera.toScreen(hexToWorld(h))), expected) << "scale " << scale << " field " << q
                                                                          << "," << r;
            }
        }
    }
}

TEST_F(ClientTerrain, WorldFieldsShowTheirLandTerrainWithDetailedWaterCut) {
    // The detailed map has water in its left half; the game grid above it has its own terrain.
    Client& c = client(letterMap({"wwwwpppp", "wwwwpppp", "wwwwpppp", "wwwwpppp"}, true));
    // The grid has 7 columns over the 8 of the detailed map, so their fields do not coincide.
    // Column 2 of the grid lies over the water half and columns 5 and 6 over the land half.
    c.world.regularMap = letterMap({"fffffff", "fcffhhf", "ffwfffw", "ffffffh"}, true);
    // Goes through the game camera, because grid fields are placed in the game map's own
    // coordinates and not in those of the detailed map that centerOn uses.
    const auto centre = [&](int column, int row) {
        return c.gameCamera().toScreen(hexToWorld(c.gameMap().hexAt(column, row)));
    };
    const auto cell = [&](int column, int row, Terrain terrain) {
        return rgb(
            testing::diagnosticCellColor(terrainCell(terrain, terrainVariation(c.gameMap().hexAt(column, row)))));
    };
    // Below the detail zoom only the overview raster shows.
    c.centerOn(hexToWorld({4, 2}), 10);
    c.drawTerrain(frame.renderer());
    EXPECT_EQ(at(centre(5, 1)), rgb(color(Terrain::Hills)));

    c.centerOn(hexToWorld({4, 2}), 30);
    c.drawTerrain(frame.renderer());
    // The four fields cover the different rules. (5,1) is hills over land and keeps its tile;
    // (2,0) is forest, but the detailed water below wins; (1,1) is a city over water and gets the
    // plain tile; (6,2) is water in the grid over detailed land and takes forest from around it.
    EXPECT_EQ(at(centre(5, 1)), cell(5, 1, Terrain::Hills)) << "land piece";
    EXPECT_EQ(at(centre(2, 0)), cell(2, 0, Terrain::Water)) << "forest over detailed water";
    EXPECT_EQ(at(centre(1, 1)), cell(1, 1, Terrain::Plain)) << "a city shows no water";
    EXPECT_EQ(at(centre(6, 2)), cell(6, 2, Terrain::Forest)) << "grid water takes its neighbours' land";
}

// A world whose terrain, water included, changes from field to field.
std::vector<std::string> patchworkRows(int width, int height) {
    // Water stands in three of the twelve places, so about a quarter of the fields become water
    // and coasts are frequent. There is no city letter.
    const std::string letters = "pfhwmasdibww";
    std::vector<std::string> rows(height, std::string(width, 'p'));
    unsigned seed = 3;
    for (std::string& row : rows) {
        for (char& field : row) {
            // The unsigned product wraps around by definition, so the fixed seed gives the same
            // world on every run. The index comes from the upper bits because the low bits of such
            // a generator repeat after short periods. The first step turns 3 into 3310558080;
            // shifted by 16 that is 50515, and modulo 12 it is 7, the letter 'd'.
            seed = seed * 1103515245u + 12345u;
            field = letters[(seed >> 16) % letters.size()];
        }
    }
    return rows;
}

TEST_F(ClientTerrain, DetailTerrainShiftedByPansEqualsAFullRedraw) {
    const Map world = letterMap(patchworkRows(60, 40), true);
    // At the lower zoom most views of this world have pieces the renderer draws as rectangles,
    // so its own cached layer is shifted; at the higher one the picture composed on the CPU is.
    struct Case {
        double scale;
        bool composed;
    };
    for (const Case& c : {Case{23.7, false}, Case{70.4, true}}) {
        Client& panned = client(world);
        // The truth client needs its own canvas and atlas. It is declared after the canvas, so it
        // is destroyed before the renderer its textures depend on.
        Canvas truthFrame{1280, 850};
        Client truth(world, {});
        truth.terrainArt = TerrainArt::fromSurface(truthFrame.renderer(), *testing::diagnosticAtlas());
        panned.centerOn(hexToWorld({20, 20}), c.scale);
        ASSERT_TRUE(panned.terrainDetailsVisible());
        panned.camera.x += 0.37;  // a fractional start, as after zooming
        panned.renderTerrain(frame.renderer());
        const SDL_Rect area = panned.viewport();
        // Whole pixels only, so the old picture can be moved without resampling while the
        // fractional start is kept. The list covers both directions, single axes, diagonals and
        // one long jump. The pans add up: after the first two the camera stands at +3, -4 from its
        // start.
        const std::vector<std::pair<int, int>> pans = {{8, 3}, {-5, -7}, {0, 4}, {13, 0}, {-1, 1}, {-700, 2}};
        std::size_t composedPans = 0;
        for (const auto& [dx, dy] : pans) {
            panned.camera.x += dx;
            panned.camera.y += dy;
            panned.renderTerrain(frame.renderer());
            // The raster key equals the current view only when the CPU picture was brought up to
            // date for it, so this counts the pans that took that path.
            composedPans += panned.layers->terrain.rasterKey() == panned.currentKey(panned.camera);
            truth.camera = panned.camera;
            // Without the drop the truth client would shift its own cached picture too, and both
            // sides could share the same error.
            truth.layers->terrain.dropCache();
            truth.renderTerrain(truthFrame.renderer());
            std::size_t differing = 0;
            for (int y = area.y; y < area.y + area.h; ++y) {
                for (int x = area.x; x < area.x + area.w; ++x) {
                    differing += frame.pixel(x, y) != truthFrame.pixel(x, y);
                }
            }
            EXPECT_EQ(differing, 0u) << "scale " << c.scale << ", after the pan by " << dx << ", " << dy;
        }
        // These bounds keep the two cases apart: at 70.4 all six pans must use the composed
        // picture, at 23.7 at most one may. Otherwise both could test the same path unnoticed.
        if (c.composed) {
            EXPECT_EQ(composedPans, pans.size()) << "scale " << c.scale;
        } else {
            EXPECT_LE(composedPans, 1u) << "scale " << c.scale;
        }

        // The kept part really is the old picture: a map swapped without a new generation shows
        // only in the strip the pan uncovers.
        const std::uint32_t before = frame.pixel(area.w / 2, area.y + area.h / 2);
        panned.world.map = letterMap(std::vector<std::string>(40, std::string(60, 'w')), true);
        // A growing camera.x moves the picture to the right. The pixel from the middle must now be
        // found 6 columns further on, while columns 0 to 5 are uncovered and drawn from the water
        // map; column 2 lies inside that strip.
        panned.camera.x += 6;
        panned.renderTerrain(frame.renderer());
        EXPECT_EQ(frame.pixel(area.w / 2 + 6, area.y + area.h / 2), before) << "scale " << c.scale;
        EXPECT_EQ(frame.pixel(2, area.y + area.h / 2),
                  rgb(testing::diagnosticCellColor(static_cast<int>(Terrain::Water))))
            << "scale " << c.scale;
    }
}

TEST_F(ClientTerrain, DetailTerrainComposedOnTheCpuEqualsTheRenderersDrawing) {
    const Map world = letterMap(patchworkRows(60, 40), true);
    Client& composed = client(world);
    Canvas truthFrame{1280, 850};
    Client truth(world, {});
    truth.terrainArt = TerrainArt::fromSurface(truthFrame.renderer(), *testing::diagnosticAtlas());
    // Views whose pieces the renderer would partly draw as rectangles are left to the renderer.
    int onTheCpu = 0;
    // Seven scales, all above the detail zoom of 14, times five centres give 35 views. The centres
    // include one beyond the left seam, at q -3, and the first and last rows, where the view
    // reaches past the map.
    for (const double scale : {14.3, 17.0, 23.7, 31.2, 47.5, 61.3, 85.0}) {
        for (const Hex centre : {Hex{20, 20}, Hex{7, 31}, Hex{-3, 12}, Hex{20, 0}, Hex{20, 39}}) {
            composed.centerOn(hexToWorld(centre), scale);
            composed.camera.x += 0.41;
            composed.renderTerrain(frame.renderer());
            onTheCpu += composed.layers->terrain.rasterKey() == composed.currentKey(composed.camera);
            truth.camera = composed.camera;
            const SDL_Rect area = truth.viewport();
            sdlCheck(SDL_RenderSetClipRect(truthFrame.renderer(), &area));
            // Calls the drawing itself instead of renderTerrain, so no cache takes part. The clip
            // set before it limits the drawing to the viewport, the same area that is compared.
            truth.drawTerrain(truthFrame.renderer());
            std::size_t differing = 0;
            for (int y = area.y; y < area.y + area.h; ++y) {
                for (int x = area.x; x < area.x + area.w; ++x) {
                    differing += frame.pixel(x, y) != truthFrame.pixel(x, y);
                }
            }
            EXPECT_EQ(differing, 0u) << "scale " << scale << " at " << centre.q << "," << centre.r;
        }
    }
    // If every view were left to the renderer, the comparison above would pass without testing the
    // composition at all.
    EXPECT_GE(onTheCpu, 5);
}

TEST_F(ClientTerrain, PiecesComposedInBandsOnThreadsEqualOneThread) {
    Client& c = client(letterMap(patchworkRows(60, 40), true));
    // SDL_Rect is a plain C struct without a comparison operator, so the fields are compared one
    // by one.
    const auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    int composed = 0;
    for (const double scale : {14.3, 23.7, 47.5, 85.0}) {
        // The last centre shows the map's lower edge, which leaves holes.
        for (const Hex centre : {Hex{20, 20}, Hex{-3, 12}, Hex{20, 39}}) {
            c.centerOn(hexToWorld(centre), scale);
            c.camera.x += 0.41;
            // Besides the whole area, the regions are the strips a pan by 9 and -4 uncovers: 9
            // columns at the left over the full height, and the 4 bottom rows without those
            // columns, so the strips meet but do not overlap.
            const SDL_Rect area = c.viewport();
            // The whole area and a pan's strips.
            for (const SDL_Rect& region : {area, SDL_Rect{area.x, area.y, 9, area.h},
                                           SDL_Rect{area.x + 9, area.y + area.h - 4, area.w - 9, 4}}) {
                // The buffer always has the size of the whole area, even for a strip. Filling it
                // with 7 gives pixels that are not composed a known value, so holes and everything
                // outside the region can be compared too.
                std::vector<std::uint32_t> one(static_cast<std::size_t>(area.w) * area.h, 7);
                const std::optional<SDL_Rect> oneHoles = c.layers->terrain.composeFieldPieces(c, one, region, 1);
                // The bottom strip has only 4 rows, so 5 and 8 threads also cover the case of more
                // threads than rows.
                for (const unsigned threads : {2u, 5u, 8u}) {
                    std::vector<std::uint32_t> several(one.size(), 7);
                    const std::optional<SDL_Rect> holes =
                        c.layers->terrain.composeFieldPieces(c, several, region, threads);
                    // Whether a view can be composed must not depend on the thread count. This has
                    // to stop the test on a mismatch, because the next check reads both optionals.
                    ASSERT_EQ(holes.has_value(), oneHoles.has_value())
                        << "scale " << scale << ", " << threads << " threads";
                    if (holes) {
                        EXPECT_TRUE(same(*holes, *oneHoles)) << "scale " << scale << ", " << threads << " threads";
                        EXPECT_EQ(several, one) << "scale " << scale << ", " << threads << " threads";
                    }
                }
                // Only a composed whole area counts towards the minimum at the end; strips alone
                // would not show that full views take this path.
                composed += oneHoles.has_value() && region.w == area.w && region.h == area.h;
                // Row 39 is the last of the 40 rows, so a region of full height reaches below the
                // map and must report holes. The 4-row strip is left out of this check.
                if (oneHoles && centre.r == 39 && region.h == area.h) {
                    EXPECT_GT(oneHoles->h, 0) << "scale " << scale;
                }
            }
        }
    }
    EXPECT_GE(composed, 4) << "views the renderer draws as triangles only";
}

TEST_F(ClientTerrain, TileCursorIsAnOutlineFromZoomFourElseACross) {
    Client& c = client(letterMap(uniformRows('p', 30, 20), false));
    const Point field = hexToWorld({10, 10});
    struct Case {
        double scale;
        bool onMap;
        int minimum;
        int maximum;
    };
    for (const Case& k : std::vector<Case>{{3, true, 9, 9}, {20, true, 100, 300}, {20, false, 0, 0}}) {
        // Each case gets a fresh canvas, since litPixels would otherwise count the cursor of the
        // case before.
        Canvas cursor(1280, 850);
        c.centerOn(field, k.scale);
        c.mouse = k.onMap ? c.camera.toScreen(field) : Point{1200, 300};
        c.renderTileCursor(cursor.renderer());
        const int lit = litPixels(cursor);
        EXPECT_GE(lit, k.minimum) << "scale " << k.scale;
        EXPECT_LE(lit, k.maximum) << "scale " << k.scale;
        if (lit > 0) {
            const Point m = c.camera.toScreen(field);
            // Below zoom 4 the cross has exactly 9 pixels, a centre and four arms of two, so the
            // pixel 2 to the right must be lit. From zoom 4 on the centre itself must stay dark,
            // which tells an outline from a filled field.
            EXPECT_EQ(cursor.pixel(static_cast<int>(m.x) + (k.scale < 4 ? 2 : 0), static_cast<int>(m.y)),
                      k.scale < 4 ? rgb({159, 222, 235, 255}) : 0u);
        }
    }
}

TEST_F(ClientTerrain, HighlightMarksEveryVisibleCopyOfTheWorld) {
    Client& c = client(letterMap(uniformRows('p', 12, 8), true));
    const Map& grid = c.gameMap();
    const Hex field = grid.hexAt(0, 4);
    c.centerOn(c.gameWorld(field), 5);
    c.highlight(frame.renderer(), field, gold);
    int copies = 0;
    // Copies of a field lie one grid width apart in q. The range of 20 to each side is generous,
    // and the condition below keeps only copies at least 3 pixels inside the viewport, because the
    // probe sits 3 pixels right of the centre.
    for (int k = -20; k <= 20; ++k) {
        const Point s = c.gameCamera().toScreen(hexToWorld({field.q + grid.width() * k, field.r}));
        if (s.x >= 3 && s.x < c.viewport().w - 3) {
            EXPECT_EQ(frame.pixel(static_cast<int>(std::lround(s.x)) + 3, static_cast<int>(std::lround(s.y))),
                      rgb(gold))
                << "copy " << k;
            ++copies;
        }
    }
    // Guards against a loop that finds no copy in view and so checks nothing.
    EXPECT_GE(copies, 3);
}

TEST_F(ClientTerrain, MinimapOutlinesTheViewAcrossTheSeamAndAtLeastTwoPixels) {
    // Wide enough that the view at the highest zoom covers less than a minimap pixel.
    Client& c = client(testing::plainWorld(1200, 600));
    const SDL_Rect area = c.layout().minimap;
    // Counts gold pixels over the full minimap height in columns x0 up to but not including x1.
    const auto goldIn = [&area](const Canvas& canvas, int x0, int x1) {
        int count = 0;
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = x0; x < x1; ++x) {
                count += canvas.pixel(x, y) == rgb(gold);
            }
        }
        return count;
    };
    // The minimap texture belongs to the renderer it was made with, so both views use one canvas.
    const auto draw = [&](Point centre, double scale) {
        // Both views share the canvas, so it is cleared first; gold left from the first outline
        // would be counted in the second.
        sdlCheck(SDL_SetRenderDrawColor(frame.renderer(), 0, 0, 0, 255));
        sdlCheck(SDL_RenderClear(frame.renderer()));
        c.centerOn(centre, scale);
        c.renderMini(frame.renderer());
    };
    draw({1000, 450}, 85);
    EXPECT_EQ(goldIn(frame, area.x, area.x + area.w), 4) << "a 2 x 2 outline";
    // Centred on the seam, the view outline is split between both minimap edges.
    draw({0, 450}, 0.2);
    // With the centre at x 0, half of the view lies beyond the seam. Its upright edges and parts
    // of the outline must show in the outermost two columns on both sides.
    EXPECT_GT(goldIn(frame, area.x, area.x + 2), 10);
    EXPECT_GT(goldIn(frame, area.x + area.w - 2, area.x + area.w), 10);
    EXPECT_EQ(frame.pixel(area.x + area.w / 2, area.y + area.h / 2), rgb(color(Terrain::Plain)));
}

TEST_F(ClientTerrain, MinimapMarksUnitsBySideAndSelection) {
    Client& c = client(testing::plainWorld(48, 24));
    std::istringstream units(
        R"({"schema_version":1,"types":[{"id":"pz","name":"Panzer","class":"tank","movement":6,"road_cost":1,)"
        R"("attack_soft":7,"attack_hard":6,"defense":6,"range":1,"ammo":8,"costs":{"plain":1,"forest":2,)"
        R"("hills":2,"mountain":null,"city":1,"water":null,"farmland":1,"wetland":3,"desert":1,"ice":3,)"
        R"("scrub":1}}],"world_units":[)"
        R"({"id":1,"side":0,"type":"pz","name":"Blau","longitude":-100,"latitude":30},)"
        R"({"id":2,"side":1,"type":"pz","name":"Rot","longitude":40,"latitude":-20},)"
        R"({"id":3,"side":0,"type":"pz","name":"Blau Zwei","longitude":120,"latitude":50}]})");
    c.world.army = Army::load(c.gameMap(), units);
    c.selectedUnit = 3;
    c.renderMini(frame.renderer());
    const WorldOverview g = c.miniGeometry();
    // The first number is the index in the army's unit list, not the id. Index 2 is unit 3, which
    // belongs to side 0 but is selected, so gold must replace its side's blue.
    const std::vector<std::pair<int, SDL_Color>> expected = {
        {0, {76, 157, 227, 255}}, {1, {211, 96, 82, 255}}, {2, gold}};
    for (const auto& [index, colour] : expected) {
        const Point m = g.toMini(c.gameWorld(c.world.army.units()[index].position));
        // Checks a block of 3 x 3 pixels around the position, so a mark of a single pixel would
        // fail.
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                EXPECT_EQ(frame.pixel(static_cast<int>(m.x) + dx, static_cast<int>(m.y) + dy), rgb(colour))
                    << "unit " << index;
            }
        }
    }
}

TEST_F(ClientTerrain, OverviewKeepsRiversOutOfTheReusedRaster) {
    Client& c = client(letterMap(uniformRows('p', 24, 12), true, R"([{"a":{"q":3,"r":4},"b":{"q":4,"r":4}}])"));
    c.centerOn(hexToWorld({4, 4}), 6);
    const RiverSegment river = riverBoundary(c.world.map, c.world.map.rivers()[0]);
    const Point middle = c.camera.toScreen({(river.a.x + river.b.x) / 2, (river.a.y + river.b.y) / 2});
    c.renderOverview(frame.renderer(), true);
    // Rounding and adding 0.5 makes the truncation in at() land on the nearest pixel: 100.7
    // becomes 101.5 and reads column 101.
    EXPECT_EQ(at({std::round(middle.x) + 0.5, std::round(middle.y) + 0.5}), rgb({78, 145, 181, 255}));
    // The river seen on screen must be drawn over the raster. Inside it, the river would be moved
    // along with the reused pixels and would remain when rivers are switched off.
    for (const std::uint32_t p : c.layers->terrain.overviewPixels()) {
        ASSERT_NE(p, riverPixel(1));
    }

    // A pan by whole pixels lets the raster be reused; the result must still equal one computed
    // from scratch for the new camera.
    c.camera.x += 8;
    c.camera.y += 3;
    c.renderOverview(frame.renderer(), true);
    const SDL_Rect area = c.viewport();
    EXPECT_EQ(c.layers->terrain.overviewPixels(),
              overviewRaster({c.world.map, c.gameMap(), c.camera, c.gameCamera(), area}));
    c.renderOverview(frame.renderer(), false);
    // The river's middle has moved with the pan by 8 and 3, hence 8.5 and 3.5. With rivers off,
    // the plain colour must appear at the very place where the river was.
    EXPECT_EQ(at({std::round(middle.x) + 8.5, std::round(middle.y) + 3.5}), rgb(color(Terrain::Plain)));
}

}  // namespace
}  // namespace zalvek
