/*
 * Checks the place search at two levels: findPlaces() as a plain function, and the search field
 * driven by key events on a client. The function is run on small hand-made lists, where the full
 * order can be spelled out, and on the game's data files, where only the leading match and the
 * order by population are checked. A match holds just a kind and an index, so it can be read only
 * with the same lists that were searched.
 */
#include "ClientFixtures.hpp"
#include "panel/PlaceSearch.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using namespace testing;

// The name doubles as the id, so two cities of one name also share their id.
City city(const std::string& name, std::int64_t population) {
    City c;
    c.id = name;
    c.name = name;
    c.population = population;
    return c;
}

Country country(const std::string& id, const std::string& name) {
    Country c;
    c.id = id;
    c.name = name;
    return c;
}

// The "Land " prefix tells a country from a city in the expected lists; the kind decides which
// list the index belongs to.
std::vector<std::string> names(const std::vector<PlaceMatch>& found, const std::vector<City>& cities,
                               const std::vector<Country>& countries) {
    std::vector<std::string> result;
    for (const PlaceMatch& m : found) {
        result.push_back(m.kind == PlaceMatch::Kind::City ? cities[m.index].name : "Land " + countries[m.index].name);
    }
    return result;
}

TEST(PlaceSearch, BeginningsFirstCountriesBeforeCitiesThenByPopulation) {
    const std::vector<City> cities = {city("Darwin", 140000), city("Wien", 1900000), city("Wiener Neustadt", 47000),
                                      city("Winnipeg", 630000), city("Wien", 2000), city("Gwinn", 2000)};
    const std::vector<Country> countries = {country("AUT", "Oesterreich"), country("WLF", "Wallis und Futuna"),
                                            country("DEU", "Deutschland")};
    struct Case {
        const char* query;
        std::size_t limit;
        std::vector<std::string> expected;
    };
    // For "wi" the three names that begin with it come first by population, then Darwin and Gwinn,
    // which only contain it. The Wien of 2000 people is not listed beside the larger one. "aut"
    // finds Oesterreich by its id, as the name does not contain it, and an empty query finds
    // nothing.
    const Case cases[] = {
        {"wi", 8, {"Wien", "Winnipeg", "Wiener Neustadt", "Darwin", "Gwinn"}},
        {"WI", 2, {"Wien", "Winnipeg"}},
        {"oester", 8, {"Land Oesterreich"}},
        {"aut", 8, {"Land Oesterreich"}},
        {"d", 8, {"Land Deutschland", "Darwin", "Land Wallis und Futuna", "Wiener Neustadt"}},
        {"", 8, {}},
        {"xyz", 8, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(names(findPlaces(c.query, cities, countries, c.limit), cities, countries), c.expected) << c.query;
    }
}

TEST(PlaceSearch, RealWorldListsForWiAndOester) {
    const std::vector<City> cities = loadCities(std::filesystem::path(ZALVEK_DATA_DIR) / "cities.json");
    const Countries countries = Countries::load(std::filesystem::path(ZALVEK_DATA_DIR) / "countries.json");
    const std::vector<PlaceMatch> wi = findPlaces("wi", cities, countries.entries, 8);
    // Stops the test here if the list is shorter, as the lines below index into it.
    ASSERT_EQ(wi.size(), 8u);
    EXPECT_EQ(cities[wi[0].index].name, "Wien");
    for (std::size_t i = 1; i < wi.size(); ++i) {
        EXPECT_GE(cities[wi[i - 1].index].population, cities[wi[i].index].population);
    }
    const std::vector<PlaceMatch> oester = findPlaces("oester", cities, countries.entries, 8);
    ASSERT_FALSE(oester.empty());
    EXPECT_EQ(oester[0].kind, PlaceMatch::Kind::Country);
    EXPECT_EQ(countries.entries[oester[0].index].id, "AUT");
}

class PlaceSearchInput : public ::testing::Test {
protected:
    void SetUp() override {
        client.world.cities = {city("Wien", 1900000), city("Winnipeg", 630000)};
        client.world.cities[0].geography = {16.37, 48.21};
        client.world.cities[1].geography = {-97.14, 49.9};
    }
    void type(const std::string& keys) {
        for (const char c : keys) {
            // SDL's key codes for lower-case letters equal their ASCII values, so the cast works
            // for queries in small letters.
            client.event(keyEvent(static_cast<SDL_Keycode>(c)));
        }
    }
    Client client{plainWorld(720, 360), {}};
};

// The steps build on each other: the city chosen in the first search must still be selected when
// the second is cancelled.
TEST_F(PlaceSearchInput, KeysGoToTheFieldUntilEnterOrEscape) {
    const Camera before = client.camera;
    client.event(keyEvent(SDLK_f));
    ASSERT_TRUE(client.placeSearch.open);
    type("wi");
    EXPECT_EQ(client.placeSearch.query, "wi");
    ASSERT_EQ(client.placeSearch.matches.size(), 2u);
    EXPECT_EQ(client.camera.x, before.x) << "W and A did not pan the map";
    client.event(keyEvent(SDLK_DOWN));
    EXPECT_EQ(client.placeSearch.chosen, 1u);
    client.event(keyEvent(SDLK_DOWN));
    EXPECT_EQ(client.placeSearch.chosen, 0u) << "the choice wraps round";
    // With two matches, Up from the first wraps to the second, so Enter takes Winnipeg and not
    // Wien, which a choice left at the start would give.
    client.event(keyEvent(SDLK_UP));
    client.event(keyEvent(SDLK_RETURN));
    EXPECT_FALSE(client.placeSearch.open);
    ASSERT_TRUE(client.selectedCity);
    EXPECT_EQ(client.world.cities[*client.selectedCity].name, "Winnipeg");

    client.event(keyEvent(SDLK_f));
    type("w");
    client.event(keyEvent(SDLK_BACKSPACE));
    EXPECT_EQ(client.placeSearch.query, "");
    client.event(keyEvent(SDLK_ESCAPE));
    EXPECT_FALSE(client.placeSearch.open);
    EXPECT_TRUE(client.selectedCity) << "Escape closes the field and clears nothing else";
    // The position is read again here, so that the comparison covers the A key alone and not the
    // searches before it.
    const double x = client.camera.x;
    client.event(keyEvent(SDLK_a));
    EXPECT_NE(client.camera.x, x) << "map keys work again";
}

}  // namespace
}  // namespace zalvek
