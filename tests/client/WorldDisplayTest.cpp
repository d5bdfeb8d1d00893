// What the display of the bundled world shows a geographer: country focus on the main territory,
// named urban fields, every border, the search over all named places, rivers by their size.
#include "Canvas.hpp"
#include "Client.hpp"
#include "drawing/PixelColors.hpp"
#include "drawing/RiverLines.hpp"
#include "InputEvents.hpp"
#include "layers/MapLayers.hpp"
#include "panel/PlaceSearch.hpp"
#include "MainTerritory.hpp"
#include "startup/WorldStartup.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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
            const std::optional<Hex> game = client->gameAt(client->camera.toWorld(client->mouse));
            if (client->hoveredCity || !game || client->gameMap().at(*game).terrain != Terrain::City) {
                continue;  // the city's own marker, or a field that the game map does not show as urban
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
        const std::optional<Hex> game = client->gameAt(client->camera.toWorld(client->mouse));
        if (!client->hoveredCity && game && client->gameMap().at(*game).terrain == Terrain::City) {
            ++checked;
            unnamed += !client->hoveredUrbanCity;
        }
    }
    EXPECT_EQ(checked, 20);
    EXPECT_EQ(unnamed, checked);
}

TEST_F(WorldDisplay, SearchFindsEveryNamedPlaceByItsOtherNamesAndGoesThere) {
    const struct {
        const char* query;
        PlaceMatch::Kind kind;
        const char* shown;  // the first entry's text
        Point inView;       // after Enter
        double leastScale;  // the view is zoomed in at least this far
    } cases[] = {
        {"vienna", PlaceMatch::Kind::City, "STADT  Wien (Vienna)", {16.37, 48.21}, 1},
        {"sevastopol", PlaceMatch::Kind::City, "STADT  Sewastopol (Sevastopol)", {33.52, 44.6}, 1},
        {"moskva", PlaceMatch::Kind::City, "STADT  Moskau (Moskva)", {37.62, 55.75}, 1},
        {"munich", PlaceMatch::Kind::City, "STADT  Muenchen (Munich)", {11.58, 48.14}, 1},
        {"munchen", PlaceMatch::Kind::City, "STADT  Muenchen  1", {11.58, 48.14}, 1},  // umlaut without e
        {"zurich", PlaceMatch::Kind::City, "STADT  Zuerich", {8.54, 47.37}, 1},
        {"sao paulo", PlaceMatch::Kind::City, "STADT  Sao Paulo", {-46.6, -23.5}, 1},
        {"germany", PlaceMatch::Kind::Country, "LAND   Deutschland (Germany) - DEU", {10.0, 51.0}, 0.5},
        {"bodensee", PlaceMatch::Kind::Lake, "SEE    Bodensee", {9.4, 47.6}, 10},
        {"plattensee", PlaceMatch::Kind::Lake, "SEE    Plattensee", {17.7, 46.8}, 10},
        {"nordsee", PlaceMatch::Kind::Sea, "MEER   Nordsee", {3.0, 56.0}, 0.5},
        {"donau", PlaceMatch::Kind::River, "FLUSS  Donau", {19.05, 47.5}, 0.5},
        {"mississippi", PlaceMatch::Kind::River, "FLUSS  Mississippi", {-90.1, 35.0}, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        client->event(keyEvent(SDLK_f));
        for (const char* k = c.query; *k != '\0'; ++k) {
            client->event(keyEvent(static_cast<SDL_Keycode>(*k)));
        }
        ASSERT_FALSE(client->placeSearch.matches.empty());
        const PlaceMatch first = client->placeSearch.matches.front();
        EXPECT_EQ(first.kind, c.kind);
        EXPECT_EQ(client->placeMatchText(first).substr(0, std::string(c.shown).size()), c.shown);
        client->event(keyEvent(SDLK_RETURN));
        EXPECT_FALSE(client->placeSearch.open);
        EXPECT_TRUE(inView(c.inView));
        EXPECT_GE(client->camera.scale, c.leastScale);
    }
}

// The all-borders layer alone over black, in the map area.
std::vector<std::uint32_t> allBordersPicture(Client& client, Canvas& canvas) {
    canvas.clear();
    const SDL_Rect area = client.viewport();
    SDL_RenderSetClipRect(canvas.renderer(), &area);
    client.layers->allBorders.drawShown(client, LayerCanvas::of(canvas.renderer()));
    SDL_RenderSetClipRect(canvas.renderer(), nullptr);
    return canvas.pixels(area);
}

TEST_F(WorldDisplay, AllBordersRunBetweenEveryTwoCountriesDashedForDisputedAreas) {
    AllBordersLayer& layer = client->layers->allBorders;
    ASSERT_TRUE(client->allBordersVisible) << "on by default";
    const std::vector<BorderPiece>& pieces = layer.pieces(*client, 1e9);
    // The nearest border point to the geographic point, and whether its piece is dashed.
    const auto nearest = [&](Point geography) {
        double best = 1e30;
        bool dashed = false;
        const Point world = worldOfGeography(client->world.map, geography);
        for (const BorderPiece& piece : pieces) {
            for (const Point& p : piece.points) {
                const double d = std::hypot(std::remainder(p.x - world.x, client->world.map.period()), p.y - world.y);
                if (d < best) {
                    best = d;
                    dashed = piece.dashed;
                }
            }
        }
        return std::pair{best, dashed};
    };
    const struct {
        const char* place;
        Point geography;
        bool border;
        bool dashed;
    } cases[] = {
        {"Deutschland - Oesterreich am Inn", {13.03, 48.25}, true, false},
        {"Frankreich - Spanien in den Pyrenaeen", {0.65, 42.75}, true, false},
        {"USA - Kanada am 49. Breitengrad", {-100.0, 49.0}, true, false},
        {"Brasilien - Paraguay", {-54.6, -25.4}, true, false},
        {"Westsahara - Marokko", {-10.0, 27.67}, true, true},
        {"Krim - Ukraine bei Perekop", {33.7, 46.1}, true, true},
        {"Kosovo - Serbien", {21.05, 43.05}, true, true},
        {"Kueste der Bretagne", {-4.6, 48.4}, false, false},
        {"Mitte Frankreichs", {2.5, 46.5}, false, false},
    };
    const std::uint32_t line = rgb(allBordersColor);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const auto [distance, dashed] = nearest(c.geography);
        if (!c.border) {
            EXPECT_GT(distance, 10) << "no border within ten world units";
            continue;
        }
        EXPECT_LT(distance, 6);
        EXPECT_EQ(dashed, c.dashed);
        // Drawn at the operation zoom and from the farthest zoom on.
        for (const double scale : {4.0, 0.1}) {
            client->focusGeography(c.geography, scale);
            const std::vector<std::uint32_t> drawn = allBordersPicture(*client, *screen);
            EXPECT_GT(std::count(drawn.begin(), drawn.end(), line), scale > 1 ? 100 : 10) << scale;
        }
    }
}

TEST_F(WorldDisplay, AllBordersAreCachedBelowTheActiveBorderAndToggleWithK) {
    AllBordersLayer& layer = client->layers->allBorders;
    const auto ordered = client->layers->ordered();
    const auto at = [&](const MapLayer* wanted) { return std::find(ordered.begin(), ordered.end(), wanted); };
    EXPECT_EQ(at(&layer) + 1, at(&client->layers->countryBorder)) << "right below the golden border";

    client->focusGeography({13.0, 48.0}, 4);
    const std::vector<std::uint32_t> drawn = allBordersPicture(*client, *screen);
    EXPECT_EQ(layer.drawCalls(), 1u);
    EXPECT_TRUE(allBordersPicture(*client, *screen) == drawn);
    EXPECT_EQ(layer.drawCalls(), 0u) << "an unchanged view is not drawn again";
    // A pan by whole pixels moves the kept picture and draws the uncovered strips: the same
    // pixels as a fresh draw, dashes included.
    for (const Point& view : {Point{13.0, 48.0}, Point{-10.0, 27.67}}) {
        client->focusGeography(view, 4);
        allBordersPicture(*client, *screen);
        client->camera.x += 3;
        client->camera.y -= 2;
        const std::vector<std::uint32_t> moved = allBordersPicture(*client, *screen);
        EXPECT_GE(layer.drawCalls(), 1u) << "a moved view is drawn";
        layer.dropCache();
        EXPECT_TRUE(allBordersPicture(*client, *screen) == moved);
    }

    client->event(keyEvent(SDLK_k));
    EXPECT_FALSE(client->allBordersVisible);
    const std::vector<std::uint32_t> off = allBordersPicture(*client, *screen);
    EXPECT_EQ(std::count(off.begin(), off.end(), rgb(allBordersColor)), 0);
    client->event(keyEvent(SDLK_k));
    EXPECT_TRUE(client->allBordersVisible);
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
