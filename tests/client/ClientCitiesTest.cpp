/*
 * Checks how a Client places, labels, draws and picks its cities. Most tests call make() for a
 * fresh client and view() for a known camera, then read cityPlacements(), draw into the canvas and
 * compare pixels, or send mouse and key events. The client must exist before view() or the lookup
 * helpers are used, since they dereference it unchecked. Tests with urban centres build the client
 * themselves, because the centres have to be merged before placeCities() gives each city its
 * position.
 */
#include "Canvas.hpp"
#include "CityFixtures.hpp"
#include "ClientFixtures.hpp"
#include "layers/MapLayers.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using nlohmann::json;
using testing::namedCity;
using testing::plainWorld;
using testing::WorldPicture;

// Pixels are compared for exact equality with these colours, so a changed shade in the drawing
// code has to be changed here too.
constexpr SDL_Color shadow{19, 31, 34, 255};
constexpr SDL_Color capitalColor{232, 204, 136, 255};

// Cities on a world of one field per degree, drawn into a 1280 x 850 canvas with flat-colour
// marker atlases. The views stretch the map so that a degree of longitude takes 2 x scale
// pixels.
class ClientCities : public ::testing::Test {
protected:
    // Declared before the client so that it is destroyed after it: the client's atlases are loaded
    // with this canvas's renderer.
    Canvas screen{1280, 850};
    std::optional<Client> world;

    // Replaces the whole client, so camera, selection, hover and visibility from an earlier call
    // are gone and view() has to be called again. The canvas stays and keeps its old pixels until
    // clear().
    Client& make(std::vector<City> cities, Map map = plainWorld(360, 180)) {
        world.emplace(std::move(map), std::move(cities));
        testing::loadMarkerAtlases(world->cityGraphics, screen.renderer());
        world->placeCities();
        return *world;
    }

    // Fields are sqrt3 world units wide and rows 1.5 apart, one per degree on the default map. A
    // degree of longitude thus takes sqrt3 x scale x 2 / sqrt3 pixels and one of latitude 1.5 x
    // scale: 12.2 and 9.15 at scale 6.1. The pan comes last because the camera's offset is in
    // pixels and depends on the scales.
    void view(double scale, Point geography) {
        world->camera.scale = scale;
        world->camera.horizontalScale = 2 / sqrt3;
        world->camera.verticalScale = 1;
        world->panTo(worldOfGeography(world->world.map, geography));
    }

    // The set folds repeated copies of a city into one name. At scale 0.29 the world is only 209
    // pixels wide and appears several times side by side.
    std::set<std::string> shown() const {
        std::set<std::string> names;
        for (const Client::CityPlacement& p : world->cityPlacements()) {
            names.insert(world->world.cities[p.index].name);
        }
        return names;
    }

    // Gives the first placement with this index, so it names a definite one only while a single
    // copy of the world is in view. Empty when the city is not shown.
    std::optional<Client::CityPlacement> placementOf(std::size_t index) const {
        for (const Client::CityPlacement& p : world->cityPlacements()) {
            if (p.index == index) {
                return p;
            }
        }
        return std::nullopt;
    }

    std::uint32_t pixel(int x, int y) const { return screen.pixel(x, y); }

    // Black again; a new canvas would take the atlases' renderer with it.
    void clear() {
        SDL_SetRenderDrawColor(screen.renderer(), 0, 0, 0, 255);
        SDL_RenderClear(screen.renderer());
    }
};

TEST_F(ClientCities, TiersAppearWithTheZoomAndTheSelectedCityAlwaysOnAWorldWiderThan200Pixels) {
    make({namedCity("Null", {0, 0}, 0), namedCity("Eins", {1, 0}, 1), namedCity("Zwei", {0, 1}, 2),
          namedCity("Drei", {1, 1}, 3)});
    struct Case {
        double scale;  // pixels per degree: twice the scale
        std::set<std::string> shown;
        int labelScale;
    };
    // The scales stand on both sides of each change: 0.27 and 0.29 for the world's 200 pixels, 2.4
    // and 2.6 for tier 1, 5.9 and 6.1 for the larger text, 6.1 and 7.1 for tier 2, 13.9 and 14 for
    // tier 3.
    const Case cases[] = {
        {0.27, {}, 1},  // the whole world 194 pixels wide
        {0.29, {"Null"}, 1},
        {2.4, {"Null"}, 1},
        {2.6, {"Null", "Eins"}, 1},
        {5.9, {"Null", "Eins"}, 1},
        {6.1, {"Null", "Eins"}, 2},
        {7.1, {"Null", "Eins", "Zwei"}, 2},
        {13.9, {"Null", "Eins", "Zwei"}, 2},
        {14, {"Null", "Eins", "Zwei", "Drei"}, 2},
    };
    for (const Case& c : cases) {
        view(c.scale, {0.5, 0.5});
        EXPECT_EQ(shown(), c.shown) << c.scale;
        // Eins has nothing to its right, so its label keeps the zoom's text scale.
        const std::optional<Client::CityPlacement> eins = placementOf(1);
        // In the first three cases Eins is not shown and there is nothing to check.
        if (eins) {
            EXPECT_EQ(eins->scale, c.labelScale) << c.scale;
            EXPECT_TRUE(eins->label) << c.scale;
        }
    }
    // Drei has tier 3 and would otherwise wait until scale 14; selected, it shows at 2.4, where
    // even tier 1 is still missing. Hiding the cities overrides the selection.
    world->selectedCity = 3;
    view(2.4, {0.5, 0.5});
    EXPECT_EQ(shown(), (std::set<std::string>{"Null", "Drei"}));
    world->citiesVisible = false;
    EXPECT_TRUE(world->cityPlacements().empty());
}

// A city just above the scale bar's box, whose first label place would reach into it, names
// itself elsewhere; one inside the box, where no place around it is clear, shows no label under
// the box. The box is drawn over the cities and would hide the label.
TEST_F(ClientCities, LabelsKeepClearOfTheScaleBar) {
    make({namedCity("Eckort", {0, 0}, 0)});
    view(8, {0, 0});
    // This first client only tells where the bar stands; the cases below put their city relative
    // to it.
    const std::optional<SDL_Rect> box = world->scaleBarBox();
    ASSERT_TRUE(box);
    const LabelRect bar{box->x, box->y, box->w, box->h};
    struct Case {
        Point at;
        bool labelled;
    };
    // At scale 8 the text scale is 2 and a label 14 pixels high. Centred on a marker 4 pixels
    // above the box it would reach 3 rows into it, so the first city needs another place.
    for (const Case c : {Case{{box->x + 12.0, box->y - 4.0}, true}, Case{{box->x + 60.0, box->y + 12.0}, false}}) {
        // The camera still has the view at scale 8 on (0, 0). The new client gets the same view,
        // so the city lands on this screen point again.
        const Point geography = geographyOfWorld(world->world.map, world->camera.toWorld(c.at));
        make({namedCity("Eckort", geography, 0)});
        view(8, {0, 0});
        const std::optional<Client::CityPlacement> p = placementOf(0);
        ASSERT_TRUE(p) << c.at.x << "," << c.at.y;
        EXPECT_EQ(p->label.has_value(), c.labelled) << c.at.x << "," << c.at.y;
        // Holds without a label as well, which is why the line above checks separately whether
        // there is one.
        EXPECT_FALSE(p->label && p->label->overlaps(bar)) << c.at.x << "," << c.at.y;
    }
}

// A unit beside a city, drawn over the city layer, keeps its box free of the city's label; the
// label takes its first place again once the unit has left.
TEST_F(ClientCities, LabelsKeepClearOfUnitsAndFollowThem) {
    Client& client = make({namedCity("Hof", {10, 5}, 0)});
    view(8, {10, 5});
    ASSERT_TRUE(client.unitsVisible());
    // The place with no unit around is the reference for both later comparisons.
    const std::optional<LabelRect> alone = placementOf(0)->label;
    ASSERT_TRUE(alone);
    const Hex city = *client.gameAt(client.cityWorld(0));
    // canonical() brings the eastern neighbour back onto the grid should it lie across the map's
    // seam.
    const Hex field = *client.gameMap().canonical({city.q + 1, city.r});
    client.world.army = testing::tanks(client.gameMap(), {{1, 0, "Blau", field}});
    const SDL_Rect box = unitBox(client.camera.toScreen(client.gameWorld(field)), client.unitSizing());
    const LabelRect unit{box.x, box.y, box.w, box.h};
    // Without this overlap the label would have no reason to move and the checks below would prove
    // nothing.
    ASSERT_TRUE(alone->overlaps(unit)) << "the first place reaches into the unit's box";
    // Nothing but the army has changed since the first call, neither camera nor city list, so
    // placements kept from before must notice the unit by themselves.
    const std::optional<LabelRect> beside = placementOf(0)->label;
    ASSERT_TRUE(beside);
    EXPECT_FALSE(beside->overlaps(unit));
    client.world.army = testing::tanks(client.gameMap(), {{1, 0, "Blau", {field.q + 6, field.r}}});
    EXPECT_EQ(placementOf(0)->label, alone);
}

TEST_F(ClientCities, SmallSquaresBelowTheDetailZoomShowCapitalsAndTheSelection) {
    struct Case {
        const char* name;
        bool capital;
        bool selected;
        SDL_Color centre;  // at the symbol centre and two pixels from it, three and four pixels out
        std::array<SDL_Color, 3> outward;
    };
    // A plain city is a filled square with a dark rim: its colour reaches two pixels out, then
    // shadow follows. A capital has a dark gap at two pixels and a coloured ring at three.
    // Selection changes the colour to gold and leaves the shape.
    const Case cases[] = {
        {"city", false, false, ink, {ink, shadow, shadow}},
        {"capital", true, false, capitalColor, {shadow, capitalColor, shadow}},
        {"selected capital", true, true, gold, {shadow, gold, shadow}},
        {"selected city", false, true, gold, {gold, shadow, shadow}},
    };
    for (const Case& c : cases) {
        make({namedCity("Ort", {0, 0}, 0, c.capital)});
        world->selectedCity = c.selected ? std::optional<std::size_t>(0) : std::nullopt;
        view(10, {0, 0});
        clear();
        world->renderCities(screen.renderer());
        const Client::CityPlacement p = world->cityPlacements().at(0);
        // A size of 0 stands for the small square; from the detail zoom on it is the width of the
        // atlas marker.
        ASSERT_EQ(p.symbolSize, 0);
        EXPECT_EQ(pixel(p.x, p.y), rgb(c.centre)) << c.name;
        // The samples run left and down, away from the label, whose first place is on the right.
        for (int step = 0; step < 3; ++step) {
            EXPECT_EQ(pixel(p.x - 2 - step, p.y), rgb(c.outward[step])) << c.name << " at " << 2 + step;
            EXPECT_EQ(pixel(p.x, p.y + 2 + step), rgb(c.outward[step])) << c.name << " at " << 2 + step;
        }
        // Four pixels on each side of the centre make 9, so the fifth is the first one outside.
        EXPECT_FALSE(screen.lit(p.x - 5, p.y)) << c.name << ": the square is 9 pixels wide";
    }
}

TEST_F(ClientCities, FromTheDetailZoomMarkersShowTheSizeClassOfTheirPopulation) {
    struct Case {
        std::int64_t population;
        int style;
    };
    // The pairs stand on both sides of the borders 20000, 100000 and 1000000, each of which
    // already belongs to the larger class. The last population does not fit into 32 bits.
    for (const Case c : {Case{0, 0}, Case{19999, 0}, Case{20000, 1}, Case{99999, 1}, Case{100000, 2},
                         Case{999999, 2}, Case{1000000, 3}, Case{10000000000, 3}}) {
        City city = namedCity("Ort", {0, 0}, 0);
        city.population = c.population;
        make({city});
        view(20, {0, 0});
        clear();
        world->renderCities(screen.renderer());
        const Client::CityPlacement p = world->cityPlacements().at(0);
        EXPECT_GT(p.symbolSize, 9);
        EXPECT_EQ(CityGraphics::sizeStyle(c.population), c.style);
        EXPECT_EQ(pixel(p.x, p.y), rgb(testing::sizeMarkerColors[c.style])) << c.population;
        // Half the size plus two leaves a pixel of tolerance for even sizes and rounding.
        EXPECT_FALSE(screen.lit(p.x - p.symbolSize / 2 - 2, p.y)) << "the marker is symbolSize wide";
    }
}

TEST_F(ClientCities, LabelsKeepClearOfEveryMarkerAndEveryOtherLabel) {
    std::vector<City> cities;
    for (int row = 0; row < 9; ++row) {
        for (int column = 0; column < 9; ++column) {
            // The names have 5 to 11 characters, so at text scale 2 the labels are 60 to 132
            // pixels wide while neighbouring cities stand only about 18 pixels apart across and 14
            // down.
            const std::string name = "Ort " + std::string(static_cast<std::size_t>(1 + (row * 9 + column) % 7), 'x');
            cities.push_back(namedCity(name, {column * 1.5, row * 1.5}, 0));
        }
    }
    make(cities);
    view(6.1, {6, 6});
    const std::vector<Client::CityPlacement> placements = world->cityPlacements();
    ASSERT_EQ(placements.size(), 81u);
    std::vector<LabelRect> labels;
    int small = 0;
    for (const Client::CityPlacement& p : placements) {
        if (p.label) {
            labels.push_back(*p.label);
            small += p.scale == 1;
        }
    }
    EXPECT_GT(labels.size(), 10u);
    EXPECT_LT(labels.size(), 81u) << "the grid is too dense for every label";
    EXPECT_GT(small, 0) << "some labels fit only at text scale 1";
    // Widening one of two rectangles by 3 pixels on each side turns the required gap into a plain
    // overlap test.
    const auto widened = [](LabelRect r) { return LabelRect{r.x - 3, r.y - 3, r.w + 6, r.h + 6}; };
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const LabelRect& l = labels[i];
        // The map area covers columns 0 to 1009 and rows 82 to 815; a label leaves two pixels free
        // at each edge.
        EXPECT_TRUE(l.x > 1 && l.y > 83 && l.x + l.w < 1009 && l.y + l.h < 815) << "label " << i;
        for (std::size_t j = 0; j < labels.size(); ++j) {
            EXPECT_TRUE(i == j || !widened(l).overlaps(labels[j])) << "labels " << i << " and " << j;
        }
        for (const Client::CityPlacement& p : placements) {
            // The city's own marker is included. It reaches 4 pixels from its centre, so a label
            // beside it starts at least 8 pixels away: 4 for the marker, 3 for the gap, then the
            // label.
            EXPECT_FALSE(widened(l).overlaps({p.x - 4, p.y - 4, 9, 9})) << "label " << i << " and a marker";
        }
    }
}

TEST_F(ClientCities, TheSelectedAndTheHoveredCityAlwaysGetTheirLabelFirst) {
    std::vector<City> cities;
    for (int i = 0; i < 25; ++i) {
        // The integer division runs before the factor, so the cities form a 5 x 5 grid with steps
        // of under 4 pixels. Index 12 is its middle and 7 the city one row away.
        cities.push_back(namedCity("Ort " + std::to_string(i), {i % 5 * 0.3, i / 5 * 0.3}, 0));
    }
    make(cities);
    view(6.1, {0.6, 0.6});
    // Shows that neither city gets a label by itself, so the labels below come from selection and
    // hover.
    ASSERT_FALSE(placementOf(12)->label) << "the middle of the cluster has no room";
    ASSERT_FALSE(placementOf(7)->label);
    world->selectedCity = 12;
    world->hoveredCity = 7;
    const std::vector<Client::CityPlacement> placements = world->cityPlacements();
    ASSERT_GE(placements.size(), 2u);
    // The list is in order of precedence: the selected city, then the hovered one, then the rest.
    EXPECT_EQ(placements[0].index, 12u);
    EXPECT_EQ(placements[1].index, 7u);
    for (const Client::CityPlacement& p : {placements[0], placements[1]}) {
        ASSERT_TRUE(p.label) << p.index;
        // The zoom alone would ask for text scale 2; in this crowd both labels end up at 1, 7
        // pixels high.
        EXPECT_EQ(p.scale, 1);
        EXPECT_EQ(p.label->h, 7);
    }
}

// A city list edited in place keeps its length, so only dropping the layer's caches brings a
// changed tier into the indexes the placements search.
TEST_F(ClientCities, DroppedLayerCachesForgetTheTierIndexes) {
    make({namedCity("Null", {0, 0}, 0), namedCity("Drei", {1, 1}, 3)});
    view(2.4, {0.5, 0.5});
    // Searches once while Drei still has tier 3, so that indexes with the old tier exist before
    // the change.
    ASSERT_EQ(shown(), (std::set<std::string>{"Null"}));
    world->world.cities[1].tier = 0;
    world->layers->dropCaches();
    EXPECT_EQ(shown(), (std::set<std::string>{"Null", "Drei"}));
}

TEST_F(ClientCities, KeptPlacementsAreMadeAgainWhenTheirViewHoverSelectionOrListChanges) {
    std::vector<City> cities;
    for (int i = 0; i < 30; ++i) {
        cities.push_back(namedCity("Ort " + std::to_string(i), {i % 6 * 0.3, i / 6 * 0.3}, i % 4));
    }
    make(cities);
    view(6.1, {0.6, 0.6});
    // Writes index, position, text scale and label corner of each placement in list order, so a
    // change in order shows as a difference too.
    const auto text = [&](const std::vector<Client::CityPlacement>& placements) {
        std::string all;
        for (const Client::CityPlacement& p : placements) {
            all += std::to_string(p.index) + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + "x" +
                   std::to_string(p.scale);
            if (p.label) {
                all += " " + std::to_string(p.label->x) + "," + std::to_string(p.label->y);
            }
            all += ";";
        }
        return all;
    };
    struct Step {
        const char* name;
        std::function<void(Client&)> change;
    };
    // Each change alters the placements, so a kept list that missed it would show.
    const Step steps[] = {
        {"pan", [](Client& c) { c.camera.x += 3; }},
        {"hover", [](Client& c) { c.hoveredCity = 12; }},
        {"select a city of a tier not shown", [](Client& c) { c.selectedCity = 7; }},
        {"hover another", [](Client& c) { c.hoveredCity = 18; }},
        {"zoom", [](Client& c) { c.zoom(2.5, c.mapCenter()); }},
        {"narrower window", [](Client& c) { c.width -= 500; }},
        {"hidden", [](Client& c) { c.citiesVisible = false; }},
        {"shown", [](Client& c) { c.citiesVisible = true; }},
        {"shorter list", [](Client& c) { c.world.cities.erase(c.world.cities.begin()); }},
    };
    // The steps build on each other: each starts from the state the last one left, and "shown"
    // needs "hidden" before it.
    for (const Step& step : steps) {
        // Besides giving the old text, this call makes sure that there is a kept list which the
        // change must invalidate.
        const std::string before = text(world->cityPlacements());
        step.change(*world);
        const std::string kept = text(world->cityPlacements());
        // Forces a new computation for the same state; the list returned before it has to be
        // equal, or it was out of date.
        world->layers->cities.forgetPlacements();
        EXPECT_EQ(kept, text(world->cityPlacements())) << step.name;
        // A step that altered nothing would pass the comparison above even with a stale list.
        EXPECT_NE(kept, before) << step.name;
    }
}

TEST_F(ClientCities, ALabelTooLongAtTextScaleTwoIsRetriedAtScaleOne) {
    // A character takes 6 pixels times the text scale. 30 characters at scale 2 are 360 pixels and
    // fit to the right of x = 300. 70 are 840: they pass the right edge at 1010, have no room on
    // the left, and centred would start below 0. At scale 1 they take 420 and fit.
    for (const std::size_t length : {30u, 70u}) {
        make({namedCity(std::string(length, 'A'), {0, 0}, 0)});
        view(6.1, {0, 0});
        world->camera.x -= 205;  // the city stands at x = 300
        const Client::CityPlacement p = world->cityPlacements().at(0);
        ASSERT_EQ(p.x, 300);
        ASSERT_TRUE(p.label) << length;
        const int expected = length == 30 ? 2 : 1;
        EXPECT_EQ(p.scale, expected) << length;
        EXPECT_EQ(p.label->w, static_cast<int>(length) * 6 * expected);
    }
}

// Labels grow with the interface as its text does: the zoom's text scale times the interface
// scale, and a label too long for that retried at the interface scale alone.
TEST_F(ClientCities, LabelsGrowWithTheInterfaceScale) {
    // With interface scale 2 the zoom's 2 becomes 4: 30 characters take 720 pixels and fit. 150
    // would take 3600, which from x = 300 runs past the 3840 pixels of the window, so they fall
    // back to 2 and take 1800.
    const struct {
        int uiScale;
        std::size_t length;
        int textScale;
    } cases[] = {{1, 30, 2}, {2, 30, 4}, {2, 150, 2}, {3, 10, 6}};
    for (const auto& c : cases) {
        make({namedCity(std::string(c.length, 'A'), {0, 0}, 0)});
        world->width = 3840;
        world->height = 2160;
        world->askedUiScale = c.uiScale;
        // Needs the window size and the asked scale first, and has to come before view(), which
        // centres on a map area that depends on them.
        world->chooseUiScale();
        view(6.1, {0, 0});
        // Moves the city to x = 300 wherever the centre of the map area lies at this interface
        // scale.
        world->camera.x -= world->camera.toScreen(world->cityWorld(0)).x - 300;
        const Client::CityPlacement p = world->cityPlacements().at(0);
        ASSERT_TRUE(p.label) << c.uiScale << " " << c.length;
        EXPECT_EQ(p.scale, c.textScale) << c.uiScale << " " << c.length;
        EXPECT_EQ(p.label->w, static_cast<int>(c.length) * 6 * c.textScale);
        EXPECT_EQ(p.label->h, 7 * c.textScale);
    }
}

TEST_F(ClientCities, PickingFindsLabelsMarkersAndTheNearestMarkerInEveryWorldCopy) {
    make({namedCity("Nord", {0, 0}, 0), namedCity("Sued", {0, -2.5}, 0)});
    for (const int copy : {0, 1, -1}) {
        view(4, {0, -1});
        // Shifts the view by whole world widths in pixels, so the cities on screen belong to the
        // next copy. At scale 4 a world is 2880 pixels wide, so just one copy is in view and
        // placementOf() is definite.
        world->camera.x -= copy * world->world.map.period() * world->camera.scale * world->camera.horizontalScale;
        const Client::CityPlacement nord = *placementOf(0);
        ASSERT_TRUE(nord.label);
        // 2.5 degrees x 1.5 x scale 4 are 15 pixels, which puts the border between the two markers
        // at 7.5: row 7 is nearer the upper one, row 8 the lower.
        ASSERT_EQ(placementOf(1)->y, nord.y + 15);
        struct Case {
            const char* name;
            Point at;
            std::optional<std::size_t> city;
        };
        // The label's far end lies about 30 pixels from the marker, so only the label itself can
        // explain a hit there.
        const Case cases[] = {
            {"the far end of the label", {nord.label->x + nord.label->w - 1.0, nord.label->y + 3.0}, 0},
            {"beside the marker", {nord.x + 3.0, nord.y + 3.0}, 0},
            {"nearer the upper marker", {static_cast<double>(nord.x), nord.y + 7.0}, 0},
            {"nearer the lower marker", {static_cast<double>(nord.x), nord.y + 8.0}, 1},
            {"nine pixels beside the lower marker", {nord.x - 9.0, nord.y + 15.0}, std::nullopt},
            {"open land", {nord.x + 40.0, nord.y - 40.0}, std::nullopt},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(world->cityAt(c.at), c.city) << c.name << " in copy " << copy;
        }
    }
}

// A world of 15 degrees per field with one urban centre on the city field (9, 6).
class AnchoredCity : public ClientCities {
protected:
    const Hex field{9, 6};

    // Builds the picture's world twice, once for the client and once to read the anchor's
    // geography and column. An anchor entry is row, column and index into the list of centres.
    // Merging appends Feldstadt as city 1 behind Ferne, and placeCities() has to follow so that it
    // sees the anchor.
    void SetUp() override {
        WorldPicture picture(24, 12, 'p');
        picture.set(field, 'c');
        const Map map = picture.world();
        world.emplace(picture.world(), std::vector<City>{namedCity("Ferne", {-120, -40}, 0)});
        world->world.urbanAreas =
            testing::urbanAreasOf(24, 12, json::array({testing::centreAt("feld", "Feldstadt", map.geography(field))}),
                                  json::array({json::array({field.r, map.column(field), 0})}));
        world->mergeUrbanCentres();
        world->placeCities();
    }
};

TEST_F(AnchoredCity, StandsOnTheGameFieldOfItsAnchorWhichPicksItEvenWhenItIsNotDrawn) {
    ASSERT_EQ(world->world.cities.size(), 2u);
    // The anchors run parallel to the city list; Ferne, which is no urban centre, has an empty
    // one.
    EXPECT_EQ(world->world.cityAnchors, (std::vector<std::optional<Hex>>{std::nullopt, field}));
    // The map's fields and the game's grid are different: the anchor is turned into a world point
    // first, and the city stands at the centre of the game field found there.
    const std::optional<Hex> game = world->gameAt(hexToWorld(field));
    ASSERT_TRUE(game);
    EXPECT_EQ(world->world.cityFields.size(), 1u);
    EXPECT_DOUBLE_EQ(world->cityWorld(1).x, world->gameWorld(*game).x);
    EXPECT_DOUBLE_EQ(world->cityWorld(1).y, world->gameWorld(*game).y);

    // Below the detail zoom the urban centre is not drawn, yet its field names it.
    world->camera.scale = 10;
    world->panTo(world->cityWorld(1));
    EXPECT_FALSE(shown().contains("Feldstadt"));
    const Point centre = world->camera.toScreen(world->cityWorld(1));
    EXPECT_EQ(world->cityAt(centre), 1u);
    // Two fields further east is no longer the city's field, so picking by field does not spread
    // to its surroundings.
    const Point beside = world->camera.toScreen(world->gameWorld({game->q + 2, game->r}));
    EXPECT_EQ(world->cityAt(beside), std::nullopt);
    // Hidden cities cannot be picked, not even through their field.
    world->citiesVisible = false;
    EXPECT_EQ(world->cityAt(centre), std::nullopt);
}

TEST_F(ClientCities, UrbanCentresReplaceCitiesOfTheirIdButKeepTheTierAndAppendNewOnes) {
    City old = namedCity("Altstadt", {10, 10}, 1);
    old.id = "b";
    old.population = 7;
    make({namedCity("Erste", {0, 0}, 2), old}, plainWorld(36, 18));
    json centres =
        json::array({testing::centreAt("b", "Neustadt", {11, 11}), testing::centreAt("c", "Dritte", {5, 5})});
    // Differs from the old city's 7, so the check below can tell whose population was kept.
    centres[0]["population"] = 5000;
    world->world.urbanAreas = testing::urbanAreasOf(36, 18, centres, json::array());
    world->mergeUrbanCentres();
    ASSERT_EQ(world->world.cities.size(), 3u);
    // Centre b takes over the entry of the city with the same id at index 1; c matches none and is
    // appended at 2 with tier 3. Indexes of existing cities therefore stay valid.
    EXPECT_EQ(world->world.urbanCityIndices, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(world->world.cities[1].name, "Neustadt");
    EXPECT_EQ(world->world.cities[1].population, 5000);
    EXPECT_DOUBLE_EQ(world->world.cities[1].geography.x, 11);
    EXPECT_EQ(world->world.cities[1].tier, 1) << "the city keeps its display priority";
    EXPECT_EQ(world->world.cities[2].name, "Dritte");
    EXPECT_EQ(world->world.cities[2].tier, 3);
    EXPECT_EQ(world->world.cities[0].name, "Erste");
}

TEST_F(ClientCities, TwoAnchorsOnOneGameFieldStopTheStart) {
    // On a tall, narrow world the regular grid's rows are far coarser than the map's, so fields of
    // neighbouring rows share a game field.
    struct Case {
        Hex a;
        Hex b;
        bool shared;
    };
    // The first pair lies in neighbouring rows 20 and 21, the second twenty rows apart.
    for (const Case c : {Case{{-8, 20}, {-9, 21}, true}, Case{{-4, 10}, {-14, 30}, false}}) {
        WorldPicture picture(4, 40, 'p');
        picture.set(c.a, 'c').set(c.b, 'c');
        const Map map = picture.world();
        world.emplace(picture.world(), std::vector<City>{});
        // Makes sure that the fields chosen really share a game field, or really do not, before
        // the error is judged.
        ASSERT_EQ(world->gameAt(hexToWorld(c.a)) == world->gameAt(hexToWorld(c.b)), c.shared);
        world->world.urbanAreas = testing::urbanAreasOf(
            4, 40,
            json::array({testing::centreAt("a", "Erste", map.geography(c.a)),
                         testing::centreAt("b", "Zweite", map.geography(c.b))}),
            json::array({json::array({c.a.r, map.column(c.a), 0}), json::array({c.b.r, map.column(c.b), 1})}));
        world->mergeUrbanCentres();
        // Merging accepts both centres; only placeCities() compares the fields and throws. "kein
        // Fehler" is the answer when nothing was thrown.
        EXPECT_EQ(testing::errorOf([&] { world->placeCities(); }),
                  c.shared ? "Mehrere Staedte auf einem Stadtfeld" : "kein Fehler");
    }
}

TEST_F(ClientCities, ACityInTheWaterStandsOnTheNearestLand) {
    WorldPicture picture(24, 12, 'w');
    picture.set({9, 6}, 'p');
    Map map = picture.world();
    // One field east of the land field, in the water.
    const Point sea = map.geography({10, 6});
    // The map is moved into the client, so the sea point had to be read from it beforehand.
    make({namedCity("Hafen", sea, 0)}, std::move(map));
    ASSERT_TRUE(world->world.cityShore.at(0));
    const Point shore = world->cityWorld(0);
    EXPECT_EQ(world->gameMap().at(*world->gameAt(shore)).terrain, Terrain::Plain);
    // Neighbouring field centres are sqrt3, about 1.73, world units apart, so less than 1 means
    // the land field and not the water field the city was given.
    EXPECT_LT(std::hypot(shore.x - hexToWorld({9, 6}).x, shore.y - hexToWorld({9, 6}).y), 1.0);
    world->camera.scale = 10;
    world->panTo(shore);
    const Point drawn = world->camera.toScreen(shore);
    const std::vector<Client::CityPlacement> copies = world->cityPlacements();
    // The world may appear more than once in the view, so the copy at the centre is searched for
    // by its rounded pixel and not taken from the front.
    EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [&](const Client::CityPlacement& p) {
        return p.x == std::lround(drawn.x) && p.y == std::lround(drawn.y);
    }));
}

TEST_F(ClientCities, ClickSelectsTheHoveredCityAndItsFieldAndCTogglesTheCities) {
    make({namedCity("Nord", {0, 0}, 0)});
    view(4, {0, 0});
    const Client::CityPlacement nord = *placementOf(0);
    const Point labelEnd{nord.label->x + nord.label->w - 1.0, nord.label->y + 0.0};
    // The pointer has to move first, because the click selects the city that is hovered.
    world->event(motionEvent(labelEnd));
    EXPECT_EQ(world->hoveredCity, 0u);
    world->event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, labelEnd));
    EXPECT_EQ(world->selectedCity, 0u);
    EXPECT_EQ(world->selected, world->gameAt(world->cityWorld(0))) << "the city's field, not the label's";

    world->event(keyEvent(SDLK_c));
    EXPECT_FALSE(world->citiesVisible);
    // Hiding drops both selection and hover, so no city that cannot be seen stays chosen.
    EXPECT_FALSE(world->selectedCity || world->hoveredCity);
    EXPECT_TRUE(world->cityPlacements().empty());
    world->event(keyEvent(SDLK_c));
    EXPECT_TRUE(world->citiesVisible);
    EXPECT_FALSE(world->selectedCity);
    // No mouse event came in between: the hover is worked out again from the last pointer
    // position, while the selection stays empty.
    EXPECT_EQ(world->hoveredCity, 0u) << "the mouse still rests on the label";

    world->event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {700, 300}));
    EXPECT_FALSE(world->selectedCity);
    // A click on open land clears the city but still selects the field under the pointer.
    EXPECT_EQ(world->selected, world->gameAt(world->camera.toWorld({700, 300})));
}

TEST_F(ClientCities, FocusFindsACityInAnyCaseAndCentresIt) {
    make({namedCity("Rom", {12.5, 41.9}, 0), namedCity("Wien", {16.37, 48.21}, 0)});
    // Focusing has to turn hidden cities on again, or the one found would not be visible.
    world->citiesVisible = false;
    world->focusCity("wIEN");
    EXPECT_EQ(world->selectedCity, 1u);
    EXPECT_TRUE(world->citiesVisible);
    EXPECT_EQ(world->camera.scale, 1.5);
    const Point centre = world->camera.toWorld(world->mapCenter());
    EXPECT_NEAR(centre.x, world->cityWorld(1).x, 1e-9);
    EXPECT_NEAR(centre.y, world->cityWorld(1).y, 1e-9);
    EXPECT_EQ(world->selected, world->gameAt(world->cityWorld(1)));
    EXPECT_TRUE(placementOf(1) && placementOf(1)->label) << "Vienna is shown with its name";

    // The message repeats the name in capitals, and a failed search leaves the earlier selection
    // alone.
    EXPECT_EQ(testing::errorOf([&] { world->focusCity("Atlantis"); }), "Stadt nicht gefunden: ATLANTIS");
    EXPECT_EQ(world->selectedCity, 1u);
    // On a map that is not a world the search fails even though the list holds the name.
    Client field(testing::plainField(8, 6, true), {namedCity("Wien", {16.37, 48.21}, 0)});
    EXPECT_EQ(testing::errorOf([&] { field.focusCity("Wien"); }), "Stadt nicht gefunden: WIEN");
}

TEST_F(ClientCities, OtherMapsMarkTheirCityFieldsAtTheDetailZoom) {
    Client field(testing::letterMap({"pppp", "pcpp", "pppp"}, false), {});
    testing::loadMarkerAtlases(field.cityGraphics, screen.renderer());
    // The scales stand on both sides of the detail zoom at 14; below it the city field stays as
    // black as clear() left it.
    for (const double scale : {20.0, 13.0}) {
        field.camera = Camera{300, 300, scale, 1, 1};
        clear();
        field.renderOperationCities(screen.renderer());
        const Point centre = field.camera.toScreen(hexToWorld({1, 1}));
        const Point plain = field.camera.toScreen(hexToWorld({3, 1}));
        EXPECT_EQ(screen.pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)),
                  scale >= 14 ? rgb(testing::singleMarkerColor) : 0u)
            << scale;
        EXPECT_FALSE(screen.lit(static_cast<int>(plain.x), static_cast<int>(plain.y)));
    }
    make({});
    view(20, {0, 0});
    world->renderOperationCities(screen.renderer());
    world->legendVisible = true;
    world->render(screen.renderer());
    const SDL_Point icon = world->layout().legendIcon;
    // The legend's rows count from 0, so four pitches down is the fifth row; icon holds the offset
    // of the first.
    EXPECT_EQ(pixel(icon.x, 4 * world->layout().legendPitch + icon.y), rgb(testing::singleMarkerColor))
        << "the legend's city icon";
}

}  // namespace
}  // namespace zalvek
