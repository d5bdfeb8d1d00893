// The detail lakes drawn over the terrain of a small world, read back pixel by pixel.
#include "../engine/GeoFixtures.hpp"
#include "Canvas.hpp"
#include "Client.hpp"
#include "drawing/TerrainDisplay.hpp"
#include "layers/MapLayers.hpp"
#include "TerrainFixtures.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zalvek {
namespace {

// Plain land with a few city fields in the middle of a detail lake that spans 80 degrees of
// longitude and 50 of latitude around (0, 0).
class ClientLakes : public ::testing::Test {
protected:
    // Declared before client so that it is destroyed after it: the client's terrain textures
    // belong to this renderer. probe() repeats the size 1280 by 850, so change both together.
    Canvas screen{1280, 850};
    Client client{testing::letterMap(rows(), true), {}};

    static std::vector<std::string> rows() {
        std::vector<std::string> result(12, std::string(24, 'p'));
        result[5][11] = result[5][12] = result[6][11] = 'c';
        return result;
    }

    void SetUp() override {
        client.terrainArt = TerrainArt::fromSurface(screen.renderer(), *testing::diagnosticAtlas());
        // The second area lacks the detail flag but covers nearly the whole world. If it were
        // drawn by mistake, pixels outside the lake would turn up as wrong.
        client.world.lakes = Seas::load(testing::writeFile("lakes.json", R"({"schema_version":1,"areas":[
            {"id":"s","name":"Grosser See","detail":true,"polygons":[[[[-40,-25],[40,-25],[40,25],[-40,25]]]]},
            {"id":"k","name":"Kein Detail","polygons":[[[[-170,-80],[170,-80],[170,80],[-170,80]]]]}]})"));
    }

    void clear() {
        // Opaque black reads back as 0, the value probe() expects wherever nothing was drawn.
        SDL_SetRenderDrawColor(screen.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(screen.renderer());
    }

    void view(double scale) {
        client.centerOn(worldOfGeography(client.world.map, {0, 0}), scale);
    }

    // Where a pixel's centre lies: 1 well inside the lake, -1 well outside, 0 near its shore.
    int side(int x, int y) const {
        const Point centre{x + 0.5, y + 0.5};
        const Point g = client.geographyOf(client.camera.toWorld(centre));
        // Two pixels further along both axes, turned into degrees, give the width of the uncertain
        // strip. At 0.1 degrees per pixel, for example, inside means a longitude below 39.8 and
        // outside one above 40.2.
        const Point step = client.geographyOf(client.camera.toWorld({centre.x + 2, centre.y + 2}));
        const double dx = std::abs(step.x - g.x);
        const double dy = std::abs(step.y - g.y);
        if (std::abs(g.x) < 40 - dx && std::abs(g.y) < 25 - dy) {
            return 1;
        }
        // Being past one edge is enough to be outside, while inside needs both axes.
        return std::abs(g.x) > 40 + dx || std::abs(g.y) > 25 + dy ? -1 : 0;
    }

    bool cityField(int x, int y) const {
        const std::optional<Hex> field = client.gameAt(client.camera.toWorld({x + 0.5, y + 0.5}));
        return field && client.gameMap().at(*field).terrain == Terrain::City;
    }

    // The lake and city totals guard against an empty result: wrong could also be 0 because no
    // such pixel was ever looked at.
    struct Count {
        int lake = 0;
        int city = 0;
        int wrong = 0;
    };

    // Checks every fourth pixel of the map area against the colours expected inside the lake
    // (on a city field and elsewhere) and outside it.
    Count probe(std::uint32_t inside, std::uint32_t insideCity) const {
        Count count;
        for (int y = Client::headerHeight; y < 850 - Client::footerHeight; y += 4) {
            for (int x = 0; x < 1280 - Client::panelWidth; x += 4) {
                const int where = side(x, y);
                if (where == 0) {
                    continue;
                }
                // City fields count only within the lake, since outside it the expected colour is
                // 0 for any terrain.
                const bool city = where > 0 && cityField(x, y);
                const std::uint32_t expected = where < 0 ? 0 : city ? insideCity : inside;
                count.lake += where > 0;
                count.city += city;
                count.wrong += screen.pixel(x, y) != expected;
            }
        }
        return count;
    }
};

TEST_F(ClientLakes, SolidFromScaleSevenTexturedPerFieldFromFourteenAndCityFieldsUntouched) {
    const std::uint32_t water = rgb(color(Terrain::Water));
    const std::uint32_t texturedWater = rgb(testing::diagnosticCellColor(static_cast<int>(Terrain::Water)));
    // The scales sit on both sides of each limit. Below 7 nothing is drawn; from 7 the lake is one
    // solid area that covers the city fields too; from 14 it is textured field by field and leaves
    // out city fields, which stay 0.
    const struct {
        double scale;
        std::uint32_t inside;
        std::uint32_t insideCity;
    } cases[] = {{6.9, 0, 0}, {7, water, water}, {13.9, water, water}, {14, texturedWater, 0}, {30, texturedWater, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        view(c.scale);
        clear();
        client.drawLakeDetails(screen.renderer());
        const Count count = probe(c.inside, c.insideCity);
        EXPECT_GT(count.lake, 100);
        EXPECT_EQ(count.wrong, 0);
        // Only from scale 14 does a city field expect another colour than its surroundings, so
        // only there must enough of them be hit.
        if (c.scale >= 14) {
            EXPECT_GT(count.city, 10) << "the probe reaches city fields";
        }
    }
}

TEST_F(ClientLakes, CacheIsRedrawnOnlyWhenViewOrGenerationChangeOrItIsDropped) {
    const std::uint32_t water = rgb(color(Terrain::Water));
    // Scale 8 lies in the solid range, so the middle pixel is water even if a city field lies
    // under it.
    view(8);
    const Point middle = client.mapCenter();
    const auto shown = [&] {
        // Wiping the screen first means that the pixel can only come from this call.
        clear();
        client.renderLakeDetails(screen.renderer());
        return screen.pixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    };
    EXPECT_EQ(shown(), water);
    const Seas drawn = client.world.lakes;
    // The lakes vanish without the view or the generation changing, so water still on the screen
    // proves that the cached picture was reused.
    client.world.lakes = Seas();
    EXPECT_EQ(shown(), water) << "unchanged view";
    ++client.mapGeneration;
    EXPECT_EQ(shown(), 0u) << "new generation";
    client.world.lakes = drawn;
    // The lakes are back, yet the empty picture stays: an empty result is cached like any other.
    EXPECT_EQ(shown(), 0u) << "unchanged again";
    // Even a shift of less than a pixel makes the cached picture stale.
    client.camera.y += 0.25;
    EXPECT_EQ(shown(), water) << "moved a quarter pixel";
    client.world.lakes = Seas();
    // View and generation are unchanged here, so only the explicit drop can cause the redraw.
    client.layers->lakeDetails.dropCache();
    EXPECT_EQ(shown(), 0u) << "dropped cache";
}

}  // namespace
}  // namespace zalvek
