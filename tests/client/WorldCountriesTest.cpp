// Countries, seas and lakes of the bundled world in a Client loaded the way the program starts.
#include "../engine/GeoFixtures.hpp"
#include "Canvas.hpp"
#include "Client.hpp"
#include "startup/WorldStartup.hpp"
#include "drawing/FrameColors.hpp"
#include "layers/MapLayers.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace zalvek {
namespace {

const std::filesystem::path data = ZALVEK_DATA_DIR;

// Each test calls start first: until then client is null, and id and hover would dereference it.
class WorldCountries : public ::testing::Test {
protected:
    // Declared before client and therefore destroyed after it, since the client is started with
    // this canvas's renderer.
    Canvas screen{1280, 850};
    std::unique_ptr<Client> client;

    void start(const std::string& country) {
        StartupSteps steps;
        Client::StartOptions options;
        options.dataDirectory = data;
        options.mapPath = data / dataFile(Load::map);
        options.country = country;
        client = startClient(screen.renderer(), options, steps);
    }

    // No country becomes an empty string, so the tables can write "" for the open sea.
    std::string id(std::optional<std::size_t> country) const {
        return country ? client->world.countries.entries[*country].id : "";
    }

    // Puts the mouse on the geographic point, in a view centred on it at that scale.
    void hover(Point geography, double scale) {
        // The camera has to be moved first, because toScreen depends on it; updateHover then works
        // from the new mouse position.
        client->focusGeography(geography, scale);
        client->mouse = client->camera.toScreen(worldOfGeography(client->world.map, geography));
        client->updateHover();
    }
};

// Country and water are looked up separately: the Attersee gives both AUT and a lake, the Nordsee
// a sea without a country, and the Swedish lake a heading without a name.
TEST_F(WorldCountries, HoverNamesCountriesSeasFjordsLakesAndRiverArms) {
    start("");
    const struct {
        const char* place;
        Point geography;
        const char* country;
        const char* heading;
        const char* water;
    } cases[] = {
        {"Wien", {16.3738, 48.2082}, "AUT", "", ""},
        {"Attersee", {13.545, 47.878}, "AUT", "SEE UNTER MAUS", "Attersee"},
        {"Neue Donau", {16.396, 48.256}, "AUT", "FLUSSARM UNTER MAUS", "Neue Donau"},
        {"Nordsee", {3.0, 56.0}, "", "MEER UNTER MAUS", "Nordsee"},
        {"Sognefjord, Norwegian marine water", {6.5, 61.15}, "NOR", "FJORD UNTER MAUS", "Sognefjord"},
        {"unnamed lake in Sweden", {13.4253, 59.977}, "SWE", "BINNENGEWAESSER", ""},
        {"Greenland's waters without a sea", {-35.2441, 83.5253}, "GRL", "GEWAESSER UNTER MAUS", ""},
        {"Chukotka east of the date line", {-175.0, 66.0}, "RUS", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        hover(c.geography, 18);
        EXPECT_EQ(id(client->hoveredCountry), c.country);
        EXPECT_EQ(client->waterHoverHeading(), c.heading);
        // A hovered lake takes precedence over a hovered sea; with neither, the name compared is
        // empty.
        EXPECT_EQ(client->hoveredLake ? *client->hoveredLake : client->hoveredSea.value_or(""), c.water);
    }
}

TEST_F(WorldCountries, CountriesAreFocusedByCodeWithTheirCaptions) {
    start("aut");
    ASSERT_EQ(id(client->selectedCountry), "AUT") << "--country applies at the end of the start";
    const struct {
        const char* code;
        const char* label;
        const char* status;
        bool flag;
    } cases[] = {
        {"aut", "LAND: Oesterreich", "", true},
        {"RUS", "LAND: Russland", "", true},
        {"AUS", "LAND: Australien", "", true},
        {"sah", "GEBIET: Westsahara", "STATUS UMSTRITTEN", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        client->focusCountry(c.code);
        EXPECT_EQ(client->countrySelectionLabel(), c.label);
        client->render(screen.renderer());
        EXPECT_TRUE(showsText(screen, 562, 34, c.label, gold, 1, frame::bar));
        // Tests the first character, so an empty status skips the check of the second text line.
        if (*c.status) {
            EXPECT_TRUE(showsText(screen, 562, 49, c.status, gold, 1, frame::bar));
        }
        // Compares two truth values: without a flag the pixel must differ from the frame colour,
        // so a frame drawn for a disputed area fails as well.
        EXPECT_EQ(screen.pixel(519, 23) == rgb(muted), c.flag) << "the flag's frame";
        EXPECT_EQ(client->layers->countryBorder.drawCalls(), 1u) << "the border is drawn";
        // The whole border lies in the map area, a country across the date line in one piece.
        const double period = client->world.map.period() * client->camera.scale * client->camera.horizontalScale;
        int outside = 0;
        for (const std::vector<Point>& line : client->linesOf(*client->selectedCountry)) {
            for (const Point& p : line) {
                const Point s = client->camera.toScreen(p);
                // A point counts as outside only if it and its copies one world width to the right
                // and left all miss the map area. That lets Russia's points beyond the date line
                // count as visible where their copy is drawn.
                outside += !client->onMap(s) && !client->onMap({s.x + period, s.y}) &&
                           !client->onMap({s.x - period, s.y});
            }
        }
        EXPECT_EQ(outside, 0);
    }
    EXPECT_EQ(testing::errorOf([&] { client->focusCountry("xyz"); }), "Land nicht gefunden: XYZ");
}

// The map area after the border mesh went to the software renderer with blending off, as the
// layer draws it: its strokes of fewer triangles, or every stroke's full fan.
std::vector<std::uint32_t> borderMeshPicture(const Client& client, Canvas& canvas, bool fans) {
    canvas.clear();
    const SDL_Rect area = client.viewport();
    SDL_RenderSetClipRect(canvas.renderer(), &area);
    SDL_SetRenderDrawBlendMode(canvas.renderer(), SDL_BLENDMODE_NONE);
    CountryBorderLayer& border = client.layers->countryBorder;
    // The mesh is rebuilt in the client's own layer, so vertices and indices of an earlier call
    // are gone afterwards. The country drawn is the client's selected or hovered one.
    border.buildMesh(client, true, nullptr, std::nullopt, fans);
    border.joinMesh();
    // An empty mesh has no data to pass to SDL; the picture is then just the cleared canvas.
    if (!border.vertices().empty()) {
        EXPECT_EQ(SDL_RenderGeometry(canvas.renderer(), nullptr, border.vertices().data(),
                                     static_cast<int>(border.vertices().size()), border.indices().data(),
                                     static_cast<int>(border.indices().size())),
                  0);
    }
    return canvas.pixels(area);
}

TEST_F(WorldCountries, BorderStrokesOfFewerTrianglesFillWhatTheirFullFansFill) {
    start("");
    // Selected and hovered countries, plain and dashed, at the frame benchmark's zooms around
    // Vienna and across the date line, each from a fractional camera position.
    const struct {
        const char* code;  // selected; empty for the country under the mouse
        Point geography;
        double scale;
    } views[] = {
        {"AUT", {16.3738, 48.2082}, 4},  {"AUT", {16.3738, 48.2082}, 18}, {"AUT", {16.3738, 48.2082}, 0.1},
        {"", {10.5, 51.0}, 4},            {"RUS", {179.9, 66.5}, 4},       {"FJI", {179.9, -16.8}, 18},
        {"SAH", {-13.0, 26.0}, 4},        {"", {-13.0, 24.5}, 1.5},
    };
    Canvas reference{1280, 850};
    CountryBorderLayer& border = client->layers->countryBorder;
    for (const auto& view : views) {
        SCOPED_TRACE(::testing::Message() << (*view.code ? view.code : "hovered") << " at " << view.scale);
        if (*view.code) {
            client->focusCountry(view.code);
            // The selection is kept across focusGeography and put back, so the view centres on the
            // table's point while the border is still that of the country named by the code.
            const std::optional<std::size_t> selected = client->selectedCountry;
            client->focusGeography(view.geography, view.scale);
            client->selectedCountry = selected;
        } else {
            hover(view.geography, view.scale);
            ASSERT_TRUE(client->hoveredCountry.has_value());
        }
        client->camera.x += 0.37;
        client->camera.y -= 0.61;
        const std::vector<std::uint32_t> fans = borderMeshPicture(*client, reference, true);
        // Has to be read before the next borderMeshPicture call, which replaces the indices with
        // those of the smaller mesh.
        const std::size_t fanTriangles = border.indices().size() / 3;
        // Guards the comparison below: two pictures without any border would also be equal.
        EXPECT_GT(std::count(fans.begin(), fans.end(), rgb(gold)), 100) << "the border is in view";
        // Compared with == inside EXPECT_TRUE so that a failure does not print two whole pictures
        // of pixel values.
        EXPECT_TRUE(borderMeshPicture(*client, screen, false) == fans);
        // Whole-number form of "less than two thirds": against 900 fan triangles, 599 pass (1797 <
        // 1800) and 600 do not.
        EXPECT_LT(border.indices().size() / 3 * 3, fanTriangles * 2) << "a third fewer triangles";
        // Drawn on the CPU, with mesh and raster on one thread or several.
        screen.clear();
        client->renderCountry(screen.renderer());
        EXPECT_TRUE(screen.pixels(client->viewport()) == fans);
        // A copy, because raster below fills the layer's pixels anew; one thread and three threads
        // are both measured against this same picture.
        const std::vector<std::uint32_t> pixels = border.pixels();
        for (const unsigned threads : {1u, 3u}) {
            ASSERT_TRUE(border.raster(*client, border.texture(), threads));
            EXPECT_TRUE(border.pixels() == pixels) << threads << " threads";
        }
    }
}

}  // namespace
}  // namespace zalvek
