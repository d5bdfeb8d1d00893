#include "CityFixtures.hpp"
#include "drawing/CityAnchors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace zalvek {
namespace {

using nlohmann::json;
using testing::letterMap;
using testing::WorldPicture;

// An urban grid with one centre per geographic position, and the fields [row, column, owner].
UrbanAreas urbanAreas(int width, int height, const std::vector<Point>& centres, const json& fields) {
    json cities = json::array();
    for (std::size_t i = 0; i < centres.size(); ++i) {
        cities.push_back(testing::centreAt("zentrum-" + std::to_string(i), "Zentrum " + std::to_string(i), centres[i]));
    }
    return testing::urbanAreasOf(width, height, cities, fields);
}

json fieldOf(const Map& map, Hex h, int owner) { return json::array({h.r, map.column(h), owner}); }

TEST(CityTileAnchors, ChooseTheNearestCityFieldOfTheUrbanArea) {
    struct Case {
        const char* name;
        Hex centre;                                // the field at the centre's exact position
        bool onWater;                              // that field is water
        std::vector<std::pair<Hex, char>> fields;  // the centre's urban fields and their terrain
        std::optional<Hex> anchor;
    };
    const Case cases[] = {
        {"the centre's own city field", {4, 4}, false, {{{4, 4}, 'c'}, {{5, 4}, 'c'}}, Hex{4, 4}},
        {"a nearer urban field that is not a city field is passed over", {4, 4}, false,
         {{{4, 4}, 'p'}, {{5, 4}, 'c'}}, Hex{5, 4}},
        {"two fields away on land", {4, 4}, false, {{{6, 4}, 'c'}}, Hex{6, 4}},
        {"three fields away on land is too far", {4, 4}, false, {{{7, 4}, 'c'}}, std::nullopt},
        {"four fields away from a centre in the water", {4, 4}, true, {{{8, 4}, 'c'}}, Hex{8, 4}},
        {"five fields away from a centre in the water is too far", {3, 4}, true, {{{8, 4}, 'c'}}, std::nullopt},
        {"the neighbour across the wrap", {-2, 4}, false, {{{9, 4}, 'c'}}, Hex{9, 4}},
    };
    for (const Case& c : cases) {
        WorldPicture picture(12, 8, 'p');
        picture.set(c.centre, c.onWater ? 'w' : 'p');
        json fields = json::array();
        for (const auto& [field, terrain] : c.fields) {
            picture.set(field, terrain);
        }
        const Map map = picture.world();
        for (const auto& [field, terrain] : c.fields) {
            fields.push_back(fieldOf(map, field, 0));
        }
        const UrbanAreas areas = urbanAreas(12, 8, {map.geography(c.centre)}, fields);
        EXPECT_EQ(cityTileAnchors(map, areas), (std::vector<std::optional<Hex>>{c.anchor})) << c.name;
    }
}

TEST(CityTileAnchors, EquallyNearFieldsGoToTheSmallerStorageKeyAndEachCentreGetsItsOwn) {
    // Fields (5, 3) and (4, 5) lie at x = 6.5 sqrt 3, half a field left of the exact position
    // (x = 7 sqrt 3 on row 4's centre line) and 1.5 above and below it; the upper one has the
    // smaller key. Centre 1 sits on its own city field, and an urban field without a centre
    // (owner -1) is no candidate.
    WorldPicture picture(12, 8, 'p');
    picture.set({5, 3}, 'c').set({4, 5}, 'c').set({1, 2}, 'c').set({2, 2}, 'c');
    const Map map = picture.world();
    const Point between{30, -11.25};
    const json fields = json::array({fieldOf(map, {4, 5}, 0), fieldOf(map, {5, 3}, 0), fieldOf(map, {1, 2}, 1),
                                     fieldOf(map, {2, 2}, -1)});
    const UrbanAreas areas = urbanAreas(12, 8, {between, map.geography({1, 2})}, fields);
    EXPECT_EQ(cityTileAnchors(map, areas), (std::vector<std::optional<Hex>>{Hex{5, 3}, Hex{1, 2}}));
}

TEST(CityTileAnchors, NeedAWorldMapWithAnUrbanGridOfItsSize) {
    WorldPicture picture(12, 8, 'p');
    picture.set({3, 3}, 'c');
    const Map world = picture.world();
    const json fields = json::array({fieldOf(world, {3, 3}, 0)});
    const std::vector<std::optional<Hex>> none(1);
    EXPECT_EQ(cityTileAnchors(world, urbanAreas(13, 8, {world.geography({3, 3})}, fields)), none);
    EXPECT_EQ(cityTileAnchors(world, urbanAreas(12, 9, {world.geography({3, 3})}, fields)), none);
    EXPECT_EQ(cityTileAnchors(letterMap(picture.rows, false), urbanAreas(12, 8, {world.geography({3, 3})}, fields)),
              none);
    EXPECT_EQ(cityTileAnchors(world, urbanAreas(12, 8, {world.geography({3, 3})}, fields)),
              (std::vector<std::optional<Hex>>{Hex{3, 3}}));
}

TEST(CityShorePoint, IsTheNearestLandFieldAndACityFieldOnlyWithoutOtherLand) {
    // The position is the centre of water field (4, 3). Fields (3, 4) and (4, 2) lie at the same
    // distance from it; (3, 4) comes first in the scan (dq outer, dr inner, ascending).
    const Hex water{4, 3};
    struct Case {
        const char* name;
        std::vector<std::pair<Hex, char>> land;
        std::optional<Hex> shore;
    };
    const Case cases[] = {
        {"open water", {}, std::nullopt},
        {"a tie goes to the first field in scan order", {{{4, 2}, 'p'}, {{3, 4}, 'f'}}, Hex{3, 4}},
        {"the later field of the tie alone", {{{4, 2}, 'p'}}, Hex{4, 2}},
        {"nearer land wins", {{{6, 3}, 'p'}, {{5, 3}, 'h'}}, Hex{5, 3}},
        {"land beyond two fields is too far", {{{7, 3}, 'p'}}, std::nullopt},
        {"other land beats a nearer city field", {{{5, 3}, 'c'}, {{6, 3}, 'p'}}, Hex{6, 3}},
        {"a city field when there is no other land", {{{5, 3}, 'c'}}, Hex{5, 3}},
    };
    for (const Case& c : cases) {
        WorldPicture picture(10, 8, 'w');
        for (const auto& [field, terrain] : c.land) {
            picture.set(field, terrain);
        }
        const Map map = picture.world();
        const std::optional<Point> shore = cityShorePoint(map, hexToWorld(water));
        ASSERT_EQ(shore.has_value(), c.shore.has_value()) << c.name;
        if (shore) {
            EXPECT_EQ(worldToHex(*shore), *c.shore) << c.name;
            EXPECT_DOUBLE_EQ(shore->x, hexToWorld(*c.shore).x) << c.name;
        }
    }
    WorldPicture land(10, 8, 'p');
    EXPECT_FALSE(cityShorePoint(land.world(), hexToWorld(water))) << "a position on land stays where it is";
}

TEST(CityShorePoint, LandAcrossTheWrapIsTakenBesideThePosition) {
    // Field (-1, 3) is the first storage column of row 3; its western neighbour is stored in
    // the last column, a whole world width away.
    WorldPicture picture(10, 8, 'w');
    picture.set({-2, 3}, 'p');
    const std::optional<Point> shore = cityShorePoint(picture.world(), hexToWorld({-1, 3}));
    ASSERT_TRUE(shore);
    EXPECT_DOUBLE_EQ(shore->x, hexToWorld({-2, 3}).x);
    EXPECT_DOUBLE_EQ(shore->y, hexToWorld({-2, 3}).y);
}

}  // namespace
}  // namespace zalvek
