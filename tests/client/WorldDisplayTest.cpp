// What the display of the bundled world shows a geographer: country focus on the main territory,
// named urban fields, every border, the search over all named places, rivers by their size.
#include "Canvas.hpp"
#include "Client.hpp"
#include "drawing/PixelColors.hpp"
#include "drawing/RiverLines.hpp"
#include "MainTerritory.hpp"
#include "startup/WorldStartup.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zalvek {
namespace {

const std::filesystem::path data = ZALVEK_DATA_DIR;

class WorldDisplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        screen = std::make_unique<Canvas>(1280, 850);
        StartupSteps steps;
        Client::StartOptions options;
        options.dataDirectory = data;
        options.mapPath = data / dataFile(Load::map);
        client = startClient(screen->renderer(), options, steps);
    }
    static void TearDownTestSuite() {
        client.reset();
        screen.reset();
    }

    // Whether the geographic point lies in the map area in some world copy.
    static bool inView(Point geography) {
        const Point s = client->camera.toScreen(worldOfGeography(client->world.map, geography));
        const double period = client->world.map.period() * client->camera.scale * client->camera.horizontalScale;
        return client->onMap(s) || client->onMap({s.x + period, s.y}) || client->onMap({s.x - period, s.y});
    }

    // Puts the mouse on the world point, in a view centred on it at that scale.
    static void hoverWorld(Point world, double scale) {
        client->centerOn(world, scale);
        client->mouse = client->camera.toScreen(world);
        client->updateHover();
    }

    static std::size_t cityNamed(const std::string& name) {
        for (std::size_t i = 0; i < client->world.cities.size(); ++i) {
            if (client->world.cities[i].name == name) {
                return i;
            }
        }
        ADD_FAILURE() << name;
        return 0;
    }

    static inline std::unique_ptr<Canvas> screen;
    static inline std::unique_ptr<Client> client;
};

TEST_F(WorldDisplay, CountryFocusFitsTheMainTerritoryAndTheBorderKeepsEveryPart) {
    const struct {
        const char* code;
        Point shown;    // the capital
        Point far;      // an overseas part left out of the view, still in the border
        double degrees;  // the view spans at most this many degrees of longitude
    } cases[] = {
        {"NOR", {10.75, 59.91}, {3.35, -54.42}, 60},    // Bouvet Island
        {"FRA", {2.35, 48.86}, {-53.0, 4.0}, 30},       // French Guiana
        {"NLD", {4.90, 52.37}, {-68.27, 12.15}, 15},    // Bonaire
        {"FRA", {2.35, 48.86}, {55.5, -21.1}, 30},      // Reunion
        {"CHL", {-70.65, -33.45}, {-109.35, -27.12}, 80},  // Easter Island: the view is as high as Chile
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        client->focusCountry(c.code);
        EXPECT_TRUE(inView(c.shown));
        EXPECT_FALSE(inView(c.far));
        const double left = client->geographyOf(client->camera.toWorld({0, 400})).x;
        const double right = client->geographyOf(client->camera.toWorld({1009, 400})).x;
        EXPECT_LT(std::fmod(right - left + 360, 360), c.degrees);
        bool bordered = false;
        for (const std::vector<Point>& line : client->linesOf(*client->selectedCountry)) {
            for (const Point& p : line) {
                const Point g = client->geographyOf(p);
                bordered = bordered || (std::abs(g.x - c.far.x) < 2 && std::abs(g.y - c.far.y) < 2);
            }
        }
        EXPECT_TRUE(bordered) << "the far part keeps its border";
    }
}

TEST(MainTerritory, BoxDistancesAcrossGapsOverlapsAndTheDateLine) {
    const struct {
        Point lowA, highA, lowB, highB;
        double km;
    } cases[] = {
        {{0, 0}, {1, 1}, {0.5, 0.5}, {2, 2}, 0},           // overlapping
        {{0, 0}, {1, 1}, {2, 0}, {3, 1}, 111.2},           // one degree apart on the equator
        {{0, 10}, {1, 11}, {0, 12}, {1, 13}, 111.2},       // one degree of latitude apart
        {{179, 60}, {180, 61}, {-180, 60}, {-179, 61}, 0},  // touching across the date line
        {{178, 0}, {179, 1}, {-179, 0}, {-178, 1}, 222.4},  // two degrees across it
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(boxDistance(c.lowA, c.highA, c.lowB, c.highB), c.km, 0.5);
    }
}

TEST_F(WorldDisplay, UrbanFieldsNameTheCityOfTheirArea) {
    const Map& map = client->world.map;
    const int width = map.width();
    const auto fieldOfKey = [&](unsigned key) {
        const int row = static_cast<int>(key / static_cast<unsigned>(width));
        return map.hexAt(static_cast<int>(key % static_cast<unsigned>(width)), row);
    };
    for (const char* name : {"Wien", "Paris", "Muenchen", "Kairo", "Chicago"}) {
        SCOPED_TRACE(name);
        const std::size_t city = cityNamed(name);
        int named = 0;
        int fields = 0;
        for (const auto& [key, centre] : client->world.urbanAreas.cells()) {
            if (centre < 0 || client->world.urbanCityIndices[static_cast<std::size_t>(centre)] != city ||
                map.at(fieldOfKey(key)).terrain != Terrain::City) {
                continue;
            }
            hoverWorld(hexToWorld(fieldOfKey(key)), 18);
            if (client->hoveredCity) {
                continue;  // the city's own marker
            }
            ++fields;
            named += client->hoveredUrbanCity == city;
        }
        EXPECT_GT(fields, 0);
        EXPECT_EQ(named, fields);
    }
    // An urban field of an area without a centre stays unnamed.
    int unnamed = 0;
    int checked = 0;
    for (const auto& [key, centre] : client->world.urbanAreas.cells()) {
        if (centre >= 0 || map.at(fieldOfKey(key)).terrain != Terrain::City || checked == 20) {
            continue;
        }
        hoverWorld(hexToWorld(fieldOfKey(key)), 18);
        if (!client->hoveredCity && client->gameMap().at(*client->gameAt(client->camera.toWorld(client->mouse))).terrain ==
                                        Terrain::City) {
            ++checked;
            unnamed += !client->hoveredUrbanCity;
        }
    }
    EXPECT_EQ(checked, 20);
    EXPECT_EQ(unnamed, checked);
}

// The ribbon under the geographic point in a view centred on it: its river and width in pixels.
std::optional<RiverGraphics::Choice> ribbonAt(Client& client, Point geography, double scale) {
    client.focusGeography(geography, scale);
    return client.riverGraphics().hit(client.camera.toScreen(worldOfGeography(client.world.map, geography)), false);
}

TEST_F(WorldDisplay, LargeRiversKeepAWidthByTheirClassAtEveryZoom) {
    // Ribbons from zoom 2 on.
    const struct {
        const char* river;
        Point geography;
        double scale;
        double least;  // pixels
        double most;
    } ribbons[] = {
        {"Donau", {16.47, 48.18}, 4, 3, 100},        // the operation zoom, below Vienna
        {"Donau", {16.47, 48.18}, 2, 3, 100},        // the farthest ribbon zoom
        {"Mississippi", {-91.15, 33.0}, 2, 3, 100},
        {"Rhein", {7.60, 47.56}, 4, 2, 100},
        {"Donau", {16.47, 48.18}, 30, 8, 100},       // real width at close zoom
    };
    for (const auto& c : ribbons) {
        SCOPED_TRACE(::testing::Message() << c.river << " at " << c.scale);
        const std::optional<RiverGraphics::Choice> ribbon = ribbonAt(*client, c.geography, c.scale);
        ASSERT_TRUE(ribbon.has_value());
        EXPECT_EQ(client->world.riverNames.at(ribbon->source).value_or(""), c.river);
        EXPECT_GE(ribbon->width, c.least);
        EXPECT_LE(ribbon->width, c.most);
    }
    EXPECT_LT(riverWidthPixels(1, 4), 1.5) << "a brook stays thin";

    // The overview below zoom 2, at the 200 km scale bar: every raster row through the
    // Mississippi crosses it with at least two pixels of the widest class's colour, a small
    // river's colour with lines of one pixel.
    client->focusGeography({-91.15, 33.0}, 1);
    screen->clear();
    client->renderOverview(screen->renderer(), true);
    const Point centre = client->camera.toScreen(worldOfGeography(client->world.map, {-91.15, 33.0}));
    const auto rgbOf = [](std::uint32_t value) {
        return rgb({static_cast<Uint8>(value >> 16), static_cast<Uint8>(value >> 8), static_cast<Uint8>(value), 255});
    };
    const std::uint32_t wide = rgbOf(riverPixel(wideRiverClass));
    int rows = 0;
    for (int y = static_cast<int>(centre.y) - 60; y <= static_cast<int>(centre.y) + 60; ++y) {
        int longest = 0;
        for (int x = static_cast<int>(centre.x) - 30, run = 0; x <= static_cast<int>(centre.x) + 30; ++x) {
            run = screen->pixel(x, y) == wide ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > 0) {
            ++rows;
            EXPECT_GE(longest, 2) << "row " << y;
        }
    }
    EXPECT_GT(rows, 60) << "the river runs through the view";
}

}  // namespace
}  // namespace zalvek
