// Checks the generated default world in data/ with the program's loaders: the places the
// battles and the interaction checks rely on must exist where the real ones are.
#include "Army.hpp"
#include "Battle.hpp"
#include "BridgeNames.hpp"
#include "Cities.hpp"
#include "Countries.hpp"
#include "Hex.hpp"
#include "Map.hpp"
#include "RiverNames.hpp"
#include "Seas.hpp"
#include "UrbanAreas.hpp"
#include "WorldProjection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zalvek {
namespace {

const std::filesystem::path dataDir = ZALVEK_DATA_DIR;

// The country code that ends a city id ("wien-at", "san-jose-us-3621849"), in capitals.
std::string countryCode(std::string id) {
    const auto last = id.rfind('-');
    if (last != std::string::npos && last + 1 < id.size() &&
        std::all_of(id.begin() + static_cast<std::ptrdiff_t>(last) + 1, id.end(),
                    [](char c) { return std::isdigit(c); })) {
        id.resize(last);
    }
    const auto dash = id.rfind('-');
    std::string code = dash == std::string::npos ? "" : id.substr(dash + 1);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

class WorldData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        map_ = new Map(Map::load(dataDir / "world.json"));
        urban_ = new UrbanAreas(UrbanAreas::load(dataDir / "urban.json"));
        cities_ = new std::vector<City>(loadCities(dataDir / "cities.json"));
        // The client's city list: the urban centres merged in by id, then the parameters.
        std::unordered_map<std::string, std::size_t> byId;
        for (std::size_t i = 0; i < cities_->size(); ++i) {
            byId.emplace((*cities_)[i].id, i);
        }
        for (const City& centre : urban_->cities()) {
            const auto [it, added] = byId.emplace(centre.id, cities_->size());
            if (added) {
                cities_->push_back(centre);
            } else {
                const int tier = (*cities_)[it->second].tier;
                (*cities_)[it->second] = centre;
                (*cities_)[it->second].tier = tier;
            }
        }
        applyCityParameters(*cities_, dataDir / "city-parameters.json");
        ownFields_ = new std::vector<std::vector<Hex>>(urban_->cities().size());
        for (const auto& [key, owner] : urban_->cells()) {
            if (owner >= 0) {
                (*ownFields_)[static_cast<std::size_t>(owner)].push_back(
                    map_->hexAt(static_cast<int>(key % static_cast<unsigned>(map_->width())),
                                static_cast<int>(key / static_cast<unsigned>(map_->width()))));
            }
        }
    }
    static void TearDownTestSuite() {
        delete map_;
        delete urban_;
        delete cities_;
        delete ownFields_;
    }

    // The field the client anchors urban centre `index` to: its own city field nearest to its
    // geographic position, within 2 fields of it (4 when that position is water).
    static std::optional<Hex> anchorOf(std::size_t index) {
        const City& centre = urban_->cities()[index];
        const Hex home = map_->hexAtGeography(centre.geography);
        const int reach = map_->at(home).terrain == Terrain::Water ? 4 : 2;
        const Point exact = worldOfGeography(*map_, centre.geography);
        std::optional<Hex> best;
        double bestScore = 0;
        for (const Hex field : (*ownFields_)[index]) {
            if (map_->at(field).terrain != Terrain::City || separation(*map_, field, home) > reach) {
                continue;
            }
            const Point centreWorld = hexToWorld(field);
            const double dx = std::remainder(centreWorld.x - exact.x, map_->period());
            const double score = dx * dx + (centreWorld.y - exact.y) * (centreWorld.y - exact.y);
            if (!best || score < bestScore) {
                best = field;
                bestScore = score;
            }
        }
        return best;
    }

    static std::optional<std::size_t> centreNamed(const std::string& name) {
        const auto& centres = urban_->cities();
        const auto found = std::find_if(centres.begin(), centres.end(),
                                        [&](const City& c) { return c.name == name; });
        if (found == centres.end()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(found - centres.begin());
    }

    // Share of the land fields between the geographic corners lo and hi that have `terrain`.
    static double landShare(Point lo, Point hi, Terrain terrain) {
        const Hex first = map_->hexAtGeography({lo.x, hi.y});
        const Hex last = map_->hexAtGeography({hi.x, lo.y});
        int land = 0;
        int matching = 0;
        for (int row = first.r; row <= last.r; ++row) {
            for (int column = map_->column(first); column <= map_->column(last); ++column) {
                const Terrain here = map_->at(map_->hexAt(column, row)).terrain;
                land += here != Terrain::Water;
                matching += here == terrain;
            }
        }
        return land == 0 ? 0.0 : static_cast<double>(matching) / land;
    }

    static std::size_t riverIndex(const RiverEdge* edge) {
        return static_cast<std::size_t>(edge - map_->rivers().data());
    }

    // River edges within `radius` fields of a geographic position.
    static std::vector<const RiverEdge*> riversNear(Point geography, int radius) {
        const Hex centre = map_->hexAtGeography(geography);
        std::vector<const RiverEdge*> found;
        for (int dr = -radius; dr <= radius; ++dr) {
            for (int dq = -radius; dq <= radius; ++dq) {
                const auto a = map_->canonical(Hex{centre.q + dq, centre.r + dr});
                if (!a) {
                    continue;
                }
                for (Hex b : map_->adjacent(*a)) {
                    const RiverEdge* edge = map_->riverEdge(*a, b);
                    if (edge && std::find(found.begin(), found.end(), edge) == found.end()) {
                        found.push_back(edge);
                    }
                }
            }
        }
        return found;
    }

    static Map* map_;
    static UrbanAreas* urban_;
    static std::vector<City>* cities_;
    static std::vector<std::vector<Hex>>* ownFields_;  // per urban centre: its fields
};

Map* WorldData::map_ = nullptr;
UrbanAreas* WorldData::urban_ = nullptr;
std::vector<City>* WorldData::cities_ = nullptr;
std::vector<std::vector<Hex>>* WorldData::ownFields_ = nullptr;

TEST_F(WorldData, IsTheCompactWrappingWorldOfTheFullSize) {
    EXPECT_EQ(map_->width(), 8192);
    EXPECT_EQ(map_->height(), 3906);
    EXPECT_TRUE(map_->isWorld());
    EXPECT_TRUE(map_->wraps());
    EXPECT_GT(map_->rivers().size(), 100000u);
}

TEST_F(WorldData, RealPlacesHaveTheirTerrain) {
    struct Place {
        const char* what;
        Point geography;
        Terrain terrain;
    };
    const Place places[] = {
        {"Atlantik", {-30.0, 35.0}, Terrain::Water},
        {"Plattensee", {17.75, 46.85}, Terrain::Water},
        {"Bodensee", {9.40, 47.60}, Terrain::Water},
        {"Arlberg", {10.2, 47.13}, Terrain::Mountain},
        {"K2", {76.51, 35.88}, Terrain::Mountain},
        {"Pasterze", {12.69, 47.07}, Terrain::Ice},
        {"Sahara", {0.0, 27.0}, Terrain::Desert},
        {"Rub al-Chali", {50.0, 20.0}, Terrain::Desert},
        {"Marchfeld", {16.6, 48.25}, Terrain::Farmland},
        {"Groenland", {-40.0, 72.0}, Terrain::Ice},
        {"Amazonas", {-62.0, -5.0}, Terrain::Forest},
        {"Sibirische Taiga", {100.0, 60.0}, Terrain::Forest},
        {"Wien", {16.37, 48.21}, Terrain::City},
    };
    for (const Place& place : places) {
        EXPECT_EQ(map_->at(map_->hexAtGeography(place.geography)).terrain, place.terrain) << place.what;
    }
}

// The colour texture paints land below sea level like water; the Caspian Depression is dry
// steppe and semi-desert, with wetland only in the Volga and Ural deltas.
TEST_F(WorldData, CaspianDepressionIsNoWetland) {
    const Point lo{45.0, 45.0};
    const Point hi{53.0, 49.0};
    EXPECT_LT(landShare(lo, hi, Terrain::Wetland), 0.2);
    EXPECT_GT(
        landShare(lo, hi, Terrain::Plain) + landShare(lo, hi, Terrain::Scrub) + landShare(lo, hi, Terrain::Desert),
        0.5);
}

// Climate isolines used as hard class boundaries drew straight east-west edges (the Sahel at
// 17.3 N, Quebec at 54.5 N). Rows two apart line up field by field; over 300 fields of land
// cover in both, no cover class may change its share by 30 points or more.
TEST_F(WorldData, LandCoverBoundariesAreNoStraightEastWestLines) {
    constexpr int window = 300;
    constexpr double jump = 0.30;
    const Terrain classes[] = {Terrain::Plain,   Terrain::Forest, Terrain::Farmland,
                               Terrain::Wetland, Terrain::Desert, Terrain::Scrub};
    constexpr int count = static_cast<int>(std::size(classes));
    const int width = map_->width();
    // Per row and column: running counts of the cover fields and of each class before it.
    const auto prefixes = [&](int row) {
        std::vector<std::array<int, count + 1>> sums(static_cast<std::size_t>(width) + 1);
        for (int column = 0; column < width; ++column) {
            auto next = sums[static_cast<std::size_t>(column)];
            const Terrain here = map_->at(map_->hexAt(column, row)).terrain;
            for (int k = 0; k < count; ++k) {
                if (here == classes[k]) {
                    ++next[static_cast<std::size_t>(k)];
                    ++next[count];
                }
            }
            sums[static_cast<std::size_t>(column) + 1] = next;
        }
        return sums;
    };
    std::vector<std::vector<std::array<int, count + 1>>> rows;
    for (int row = 0; row < 2 && row < map_->height(); ++row) rows.push_back(prefixes(row));
    int edges = 0;
    for (int row = 0; row + 2 < map_->height(); ++row) {
        rows.push_back(prefixes(row + 2));
        const auto& upper = rows[rows.size() - 3];
        const auto& lower = rows.back();
        int lastReported = -window;
        for (int start = 0; start + window <= width; ++start) {
            const auto in = [&](const auto& sums, int k) {
                return sums[static_cast<std::size_t>(start + window)][static_cast<std::size_t>(k)] -
                       sums[static_cast<std::size_t>(start)][static_cast<std::size_t>(k)];
            };
            const int coverUpper = in(upper, count);
            const int coverLower = in(lower, count);
            if (coverUpper < 0.8 * window || coverLower < 0.8 * window) continue;
            for (int k = 0; k < count; ++k) {
                const double change = std::abs(static_cast<double>(in(upper, k)) / coverUpper -
                                               static_cast<double>(in(lower, k)) / coverLower);
                if (change >= jump && start - lastReported >= window) {
                    lastReported = start;
                    const Point where = map_->geography(map_->hexAt(start + window / 2, row));
                    if (++edges <= 5) {
                        ADD_FAILURE() << terrainId(classes[k]) << " springt um " << change << " bei " << where.x
                                      << "," << where.y;
                    }
                }
            }
        }
    }
    EXPECT_EQ(edges, 0);
}

// The land mask once counted the nodes on the date line as land wherever an island polygon is
// cut there, which drew a line of land one field wide north of Taveuni (Fiji).
TEST_F(WorldData, NoLineOfLandRunsAlongTheDateLine) {
    int run = 0;
    int longest = 0;
    for (int row = 0; row < map_->height(); ++row) {
        const int column = row % 2 == 1 ? map_->width() - 1 : 0;  // the field centred nearest 180 degrees
        const auto water = [&](int c) {
            return map_->at(map_->hexAt((c + map_->width()) % map_->width(), row)).terrain == Terrain::Water;
        };
        run = !water(column) && water(column - 1) && water(column + 1) ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    EXPECT_LE(longest, 3);
}

// The Nile is lined by its valley of farmland from Aswan to Cairo, not by scattered specks.
TEST_F(WorldData, NileValleyIsFarmlandFromAswanToCairo) {
    const RiverNames names = RiverNames::load(*map_, dataDir / "river-names.json");
    int edges = 0;
    int watered = 0;
    for (std::size_t i = 0; i < map_->rivers().size(); ++i) {
        const RiverEdge& edge = map_->rivers()[i];
        const double latitude = map_->geography(edge.a).y;
        if (names.at(i) != "Nil" || latitude < 24.2 || latitude > 30.0) continue;
        ++edges;
        const auto farmed = [&](Hex h) {
            const Terrain t = map_->at(h).terrain;
            return t == Terrain::Farmland || t == Terrain::City || t == Terrain::Water;
        };
        watered += farmed(edge.a) || farmed(edge.b);
    }
    ASSERT_GT(edges, 200);
    EXPECT_GT(watered, 0.9 * edges);
}

// A strait or fjord narrower than a field fell between the shoreline samples: the Sognefjord was a
// string of separate pieces of water, the Dardanelles were cut, the Bosporus had no water at all,
// and Sicily and Fyn were joined to the land beside them. Each must be one chain of Water fields
// from end to end that stays in the box around it, so that no other water can stand in for it.
TEST_F(WorldData, NarrowStraitsAndFjordsAreConnectedWater) {
    struct Channel {
        const char* what;
        Point from;  // mouth, or the sea at one end
        Point to;    // inner end, or the sea at the other end
        Point lo;    // south-west corner of the box
        Point hi;    // north-east corner
    };
    const Channel channels[] = {
        {"Sognefjord bis Aardalsfjord", {5.05, 61.08}, {7.65, 61.22}, {4.7, 60.9}, {7.75, 61.5}},
        {"Sognefjord bis Lustrafjord", {5.05, 61.08}, {7.45, 61.40}, {4.7, 60.9}, {7.75, 61.5}},
        {"Sognefjord bis Aurlandsfjord", {5.05, 61.08}, {7.16, 60.945}, {4.7, 60.9}, {7.75, 61.5}},
        {"Bosporus vom Schwarzen Meer zum Marmarameer", {29.15, 41.28}, {28.98, 40.98}, {28.9, 40.9}, {29.3, 41.35}},
        {"Dardanellen vom Marmarameer zur Aegaeis", {27.3, 40.6}, {26.05, 40.0}, {26.0, 39.9}, {27.6, 40.75}},
        // Straits that part an island from the mainland: closed, the island was joined to it.
        {"Strasse von Messina", {15.62, 38.33}, {15.55, 38.02}, {15.45, 37.95}, {15.75, 38.36}},
        {"Kleiner Belt", {9.90, 55.62}, {9.75, 55.20}, {9.55, 55.15}, {10.0, 55.66}},
    };
    const auto water = [](Hex h) { return map_->at(h).terrain == Terrain::Water; };
    for (const Channel& channel : channels) {
        SCOPED_TRACE(channel.what);
        const Hex from = map_->hexAtGeography(channel.from);
        const Hex to = map_->hexAtGeography(channel.to);
        ASSERT_TRUE(water(from));
        ASSERT_TRUE(water(to));
        const auto inBox = [&](Hex h) {
            const Point p = map_->geography(h);
            return p.x >= channel.lo.x && p.x <= channel.hi.x && p.y >= channel.lo.y && p.y <= channel.hi.y;
        };
        std::set<std::pair<int, int>> seen{{map_->column(from), from.r}};
        std::vector<Hex> frontier{from};
        bool reached = false;
        while (!frontier.empty() && !reached) {
            const Hex at = frontier.back();
            frontier.pop_back();
            for (const Hex next : map_->adjacent(at)) {
                if (water(next) && inBox(next) && seen.insert({map_->column(next), next.r}).second) {
                    reached = reached || (map_->column(next) == map_->column(to) && next.r == to.r);
                    frontier.push_back(next);
                }
            }
        }
        EXPECT_TRUE(reached) << seen.size() << " Wasserfelder vom Anfang aus erreichbar";
    }
}

TEST_F(WorldData, NamedTownsAreCitiesOnLandInTheirOwnFields) {
    for (const char* name : {"Wien", "Stockerau", "Gaenserndorf", "Graz", "Siofok", "Zamardi"}) {
        const auto centre = centreNamed(name);
        ASSERT_TRUE(centre) << name;
        const auto anchor = anchorOf(*centre);
        ASSERT_TRUE(anchor) << name;
        EXPECT_EQ(map_->at(*anchor).terrain, Terrain::City) << name;
        const unsigned key = static_cast<unsigned>(anchor->r * map_->width() + map_->column(*anchor));
        EXPECT_EQ(urban_->cells().at(key), static_cast<int>(*centre)) << name;
    }
    const auto wien = std::find_if(cities_->begin(), cities_->end(),
                                   [](const City& c) { return c.name == "Wien"; });
    ASSERT_NE(wien, cities_->end());
    EXPECT_TRUE(wien->capital);
    EXPECT_EQ(wien->tier, 0);
    EXPECT_EQ(wien->sizeClass, 4);
}

TEST_F(WorldData, AnchoredCitiesShareNoGameField) {
    // The regular grid the client plays on has at most one column more and about 1.8 rows per
    // row of the map, so anchors in different rows never meet on it. Two anchors side by side
    // in one row can, when the grid's field edge runs between them; so can a shared field.
    std::unordered_map<long long, std::size_t> owners;
    std::size_t anchored = 0;
    const auto keyOf = [&](int column, int row) {
        return static_cast<long long>(row) * map_->width() + (column + map_->width()) % map_->width();
    };
    for (std::size_t i = 0; i < urban_->cities().size(); ++i) {
        if (const auto anchor = anchorOf(i)) {
            ++anchored;
            const auto [it, added] = owners.emplace(keyOf(map_->column(*anchor), anchor->r), i);
            EXPECT_TRUE(added) << urban_->cities()[i].name << " und " << urban_->cities()[it->second].name;
        }
    }
    for (const auto& [key, index] : owners) {
        const int row = static_cast<int>(key / map_->width());
        const int column = static_cast<int>(key % map_->width());
        const auto east = owners.find(keyOf(column + 1, row));
        EXPECT_TRUE(east == owners.end())
            << urban_->cities()[index].name << " neben " << urban_->cities()[east->second].name;
    }
    EXPECT_GT(anchored, 1000u);
}

// The hovered city's own position decides the country the panel names. A country code names
// the country where most of its cities lie; every city lies there, except one in a disputed
// area (a settlement of the West Bank), which lies in the country that holds the land.
TEST_F(WorldData, CitiesAndUrbanCentresLieInTheirOwnCountry) {
    const Countries countries = Countries::load(dataDir / "countries.json");
    const auto countryAt = [&](Point p) {
        const auto index = countries.at(p);
        return index ? countries.entries[*index].id : std::string();
    };
    std::vector<City> places = loadCities(dataDir / "cities.json");
    places.insert(places.end(), urban_->cities().begin(), urban_->cities().end());
    std::map<std::string, std::map<std::string, int>> votes;
    std::vector<std::string> found;
    for (const City& city : places) {
        found.push_back(countryAt(city.geography));
        ++votes[countryCode(city.id)][found.back()];
    }
    int outside = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const std::string code = countryCode(places[i].id);
        const auto& tally = votes[code];
        const std::string own = std::max_element(tally.begin(), tally.end(), [](const auto& a, const auto& b) {
                                    return a.second < b.second;
                                })->first;
        const bool disputed = countries.disputedAt(places[i].geography).has_value();
        if (code.size() != 2 || found[i].empty() || own.empty() || (found[i] != own && !disputed)) {
            ++outside;
            ADD_FAILURE() << places[i].name << " (" << places[i].id << ") lies in '" << found[i] << "', not in " << own;
        }
    }
    EXPECT_EQ(outside, 0);
}

TEST_F(WorldData, CapitalsAndLargeCitiesHaveACityFieldOfTheirOwn) {
    const auto keyOf = [&](Hex h) { return static_cast<long long>(h.r) * map_->width() + map_->column(h); };
    std::unordered_map<std::string, Hex> anchors;
    for (std::size_t i = 0; i < urban_->cities().size(); ++i) {
        if (const auto anchor = anchorOf(i)) anchors.emplace(urban_->cities()[i].id, *anchor);
    }
    const std::vector<City> listed = loadCities(dataDir / "cities.json");
    std::unordered_map<long long, City> majorFields;
    for (const City& city : listed) {
        if (!city.capital && city.population < 500000) continue;
        const auto anchor = anchors.find(city.id);
        if (anchor == anchors.end()) {
            ADD_FAILURE() << city.name << " hat kein eigenes Stadtfeld";
        } else {
            majorFields.emplace(keyOf(anchor->second), city);
        }
    }
    // A district that GeoNames lists beside its city would stand on the city's field (a town
    // across a border river may).
    for (const City& city : listed) {
        const auto major = majorFields.find(keyOf(map_->hexAtGeography(city.geography)));
        if (!anchors.count(city.id) && major != majorFields.end() &&
            countryCode(city.id) == countryCode(major->second.id)) {
            ADD_FAILURE() << city.name << " steht auf dem Stadtfeld von " << major->second.name;
        }
    }
    // GeoNames entries that are no cities of the size they are listed with.
    for (const char* bogus : {"Camayenne", "Budta", "Malingao", "Yono"}) {
        EXPECT_TRUE(std::none_of(listed.begin(), listed.end(), [&](const City& c) { return c.name == bogus; }))
            << bogus;
    }
}

// city-parameters.json is read on every map, cities.json only on world maps: the parameters
// must name urban centres, and a city that is none carries its own in cities.json.
TEST_F(WorldData, CityParametersApplyOnEveryMapAndReachEveryCity) {
    std::vector<City> centresOnly = urban_->cities();
    EXPECT_NO_THROW(applyCityParameters(centresOnly, dataDir / "city-parameters.json"));
    const auto sizeClassOf = [](std::int64_t population) {
        return population < 50000 ? 1 : population < 250000 ? 2 : population < 1000000 ? 3 : 4;
    };
    int wrong = 0;
    for (const City& city : *cities_) {
        if (city.sizeClass != sizeClassOf(city.population) && ++wrong <= 5) {
            ADD_FAILURE() << city.id << ": Groessenklasse " << city.sizeClass << " bei " << city.population;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(WorldData, CitiesRiversAndLakesCarryTheNamesOfAGermanAtlas) {
    std::set<std::string> cities, rivers, lakes;
    for (const City& city : loadCities(dataDir / "cities.json")) cities.insert(city.name);
    const RiverNames riverNames = RiverNames::load(*map_, dataDir / "river-names.json");
    for (std::size_t i = 0; i < map_->rivers().size(); ++i) {
        if (const auto name = riverNames.at(i)) rivers.insert(*name);
    }
    const Seas lakeAreas = Seas::load(dataDir / "lakes.json");
    for (const Country& lake : lakeAreas.areas()) lakes.insert(lake.name);
    const struct {
        const std::set<std::string>* names;
        const char* german;
        const char* source;
    } cases[] = {
        {&cities, "Genf", "Geneve"},
        {&cities, "Danzig", "Gdansk"},
        {&cities, "Bruegge", "Brugge"},
        {&cities, "Kapstadt", "Cape Town"},
        {&cities, "Tripolis", nullptr},  // Tripoli in Lebanon keeps its name
        {&cities, "Hongkong", "Hong Kong"},
        {&cities, "Taschkent", "Tashkent"},
        {&cities, "Nischni Nowgorod", "Nizhniy Novgorod"},
        {&cities, "Wolgograd", "Volgograd"},
        {&cities, "Kasan", "Kazan"},
        {&cities, "Jekaterinburg", "Yekaterinburg"},
        {&cities, "Nowosibirsk", "Novosibirsk"},
        {&cities, "Rostow am Don", "Rostov-na-Donu"},
        {&cities, "Khartum", "Khartoum"},
        {&cities, "Addis Abeba", "Addis Ababa"},
        {&cities, "Mekka", "Mecca"},
        {&cities, "Dschidda", "Jeddah"},
        {&cities, "Ho-Chi-Minh-Stadt", "Ho Chi Minh City"},
        {&cities, "Pjoengjang", "Pyongyang"},
        {&cities, "Basra", "Basrah"},
        {&cities, "Mossul", "Mosul"},
        {&cities, "Breslau", "Wroclaw"},
        {&cities, "Posen", "Poznan"},
        {&cities, "Saragossa", "Zaragoza"},
        {&cities, "New York", "New York City"},
        {&cities, "Toljatti", "Tolyatti"},
        {&cities, "Karatschi", "Karachi"},
        {&cities, "Peschawar", "Peshawar"},
        {&cities, "Dschibuti", "Djibouti"},
        {&cities, "Duala", "Douala"},
        {&cities, "Windhuk", "Windhoek"},
        {&cities, "Luxemburg", "Luxembourg"},
        // Russian and Ukrainian names below the exonym table: the German transliteration.
        {&cities, "Sewastopol", "Sevastopol"},
        {&cities, "Kertsch", "Kerch"},
        {&cities, "Tscherkassy", "Cherkasy"},
        {&cities, "Chmelnyzkyj", "Khmelnytskyi"},
        {&cities, "Winnyzja", "Vinnytsia"},
        {&cities, "Machatschkala", "Makhachkala"},
        {&cities, "Jakutsk", "Yakutsk"},
        {&cities, "Nischni Tagil", "Nizhny Tagil"},
        // An elided article or preposition stays a word of its own.
        {&cities, "Reggio nell Emilia", "Reggio nellEmilia"},
        {&cities, "L Hospitalet de Llobregat", "LHospitalet de Llobregat"},
        {&cities, "Santa Barbara d Oeste", "Santa Barbara dOeste"},
        {&cities, "Aarhus", "Arhus"},  // the Danish a with ring is aa
        {&rivers, "Rosette-Arm", "Rosetta Branch"},
        {&rivers, "Soroksarer Donau", "Soroksari Duna"},
        {&rivers, "Ismailia-Kanal", "Ismailiya Canal"},
        {&rivers, "Suezkanal", "Suez Canal"},
        {&rivers, "Schatt al-Arab", "Shatt al Arab"},
        {&rivers, "Saluen", "Salween"},
        {&rivers, "Godavari", "Godaevari"},  // the source writes a macron as an umlaut
        {&rivers, "Roter Fluss", "Hong"},
        {&rivers, "Oranje", "Orange"},
        {&rivers, "Olenjok", "Olenek"},  // the source writes Olenek with a diaeresis
        {&rivers, "Benue", "Benoue"},
        {&rivers, "Rovuma", "Ruvuma"},
        {&rivers, "Maas", nullptr},  // a narrow river, kept for its name
        {&rivers, "Mosel", nullptr},
        {&rivers, "Tiber", "Tevere"},
        {&lakes, "Titicacasee", "Lago Titicaca"},
        {&lakes, "Tschadsee", "Lake Chad"},
        {&lakes, "Aralsee", "Aral Sea"},
        {&lakes, "Paeijaenne", "Pijnne"},  // the source lost the umlauts
        {&lakes, "Vierwaldstaettersee", "Vierwaldstttersee"},  // the same source, lost letters
        {&lakes, "Storsjoen", "Storsjn"},
        {&lakes, "Mjoern", "Mjrn"},
        {&lakes, "Nassersee", "Lake Nasser"},
        {&lakes, "Kuibyschewer Stausee", "Samara Reservoir"},
        {&lakes, "Victoriasee", "Viktoriasee"},
        {&lakes, "Genfer See", "Genfersee"},
        {&lakes, "Ilmensee", "Lake Il'Men'"},
        {&lakes, "Iseosee", "Lago d' Iseo"},
        {&lakes, "Torrenssee", "Lake Torrens"},
        {&lakes, "Winnipegosissee", "Lake Winnipegosis"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.names->count(c.german)) << c.german;
        if (c.source != nullptr) {
            EXPECT_FALSE(c.names->count(c.source)) << c.source;
        }
    }
}

// The map font draws letters, digits and a few marks, and leaves any other character blank:
// a question mark or an accented letter left in a source name would show as a gap.
TEST_F(WorldData, PlaceNamesUseOnlyCharactersTheMapFontDraws) {
    std::vector<std::string> names;
    for (const City& city : loadCities(dataDir / "cities.json")) names.push_back(city.name);
    for (const City& centre : urban_->cities()) names.push_back(centre.name);
    const RiverNames riverNames = RiverNames::load(*map_, dataDir / "river-names.json");
    for (std::size_t i = 0; i < map_->rivers().size(); ++i) {
        if (const auto name = riverNames.at(i)) names.push_back(*name);
    }
    for (const char* file : {"lakes.json", "seas.json"}) {
        const Seas areas = Seas::load(dataDir / file);
        for (const Country& area : areas.areas()) names.push_back(area.name);
    }
    const auto drawable = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view(" -.,'()").find(c) != std::string_view::npos;
    };
    std::set<std::string> wrong;
    for (const std::string& name : names) {
        if (!std::all_of(name.begin(), name.end(), drawable)) wrong.insert(name);
    }
    for (const std::string& name : wrong) ADD_FAILURE() << "Zeichen ausserhalb der Kartenschrift: " << name;
}

TEST_F(WorldData, MajorRiversCarryTheirGermanNamesWhereTheyFlow) {
    const RiverNames names = RiverNames::load(*map_, dataDir / "river-names.json");
    struct Reach {
        const char* river;
        Point geography;
    };
    for (const Reach& reach : {Reach{"Donau", {16.40, 48.22}}, Reach{"Donau", {19.05, 47.50}},
                               Reach{"March", {16.97, 48.19}}, Reach{"Rhein", {7.59, 47.56}}}) {
        const auto near = riversNear(reach.geography, 2);
        const bool found = std::any_of(near.begin(), near.end(), [&](const RiverEdge* edge) {
            return names.at(riverIndex(edge)) == reach.river;
        });
        EXPECT_TRUE(found) << reach.river << " bei " << reach.geography.x << "," << reach.geography.y;
    }
}

// At the world view an atlas shows the large rivers only: a narrow river without a name is
// kept only around the default battle (whole, when it reaches within 300 km of its centre).
TEST_F(WorldData, SmallUnnamedRiversAreKeptOnlyAroundTheDefaultBattle) {
    const Army army = Army::load(*map_, dataDir / "units.json");
    const Battle battle = Battle::load(*map_, army, dataDir / "battles.json");
    Point centre{0, 0};
    for (const Objective& objective : battle.objectives()) {
        const Point p = map_->geography(objective.position);
        centre = {centre.x + p.x / battle.objectives().size(), centre.y + p.y / battle.objectives().size()};
    }
    const auto kilometres = [&](Point p) {
        constexpr double radians = 3.14159265358979323846 / 180;
        const double half = std::pow(std::sin((p.y - centre.y) * radians / 2), 2) +
                            std::cos(p.y * radians) * std::cos(centre.y * radians) *
                                std::pow(std::sin((p.x - centre.x) * radians / 2), 2);
        return 2 * 6371.0 * std::asin(std::sqrt(half));
    };
    const RiverNames names = RiverNames::load(*map_, dataDir / "river-names.json");
    std::size_t narrow = 0;
    std::size_t farAway = 0;
    for (std::size_t i = 0; i < map_->rivers().size(); ++i) {
        const RiverEdge& edge = map_->rivers()[i];
        if (edge.widthClass != 1) continue;
        ++narrow;
        const Point where = map_->geography(edge.a);
        if (!names.at(i) && kilometres(where) > 450 && ++farAway <= 5) {
            ADD_FAILURE() << "kleiner Fluss ohne Namen bei " << where.x << "," << where.y;
        }
    }
    EXPECT_EQ(farAway, 0u);
    // The wide rivers carry the world view: narrow edges are a small share of all.
    EXPECT_LT(narrow * 20, map_->rivers().size());
}

TEST_F(WorldData, ViennaDanubeBridgesAreNamedBridgesOnLand) {
    const BridgeNames bridges = BridgeNames::load(*map_, dataDir / "world.json");
    std::set<std::string> names;
    for (const RiverEdge* edge : riversNear({16.40, 48.22}, 3)) {
        if (edge->bridge) {
            EXPECT_NE(map_->at(edge->a).terrain, Terrain::Water);
            EXPECT_NE(map_->at(edge->b).terrain, Terrain::Water);
            const auto& named = bridges.at(riverIndex(edge));
            names.insert(named.begin(), named.end());
        }
    }
    for (const char* bridge : {"Reichsbruecke", "Nordbruecke", "Praterbruecke"}) {
        EXPECT_TRUE(names.count(bridge)) << bridge;
    }
}

TEST_F(WorldData, UnitsAndObjectivesAroundViennaStandOnPassableLand) {
    const Army army = Army::load(*map_, dataDir / "units.json");
    const Battle battle = Battle::load(*map_, army, dataDir / "battles.json");
    ASSERT_FALSE(army.units().empty());
    for (const Unit& unit : army.units()) {
        EXPECT_GE(Army::terrainCost(army.type(unit), map_->at(unit.position)), 0) << unit.name;
        EXPECT_GT(army.reachable(*map_, unit.id).size(), 1u) << unit.name << " kann nicht ziehen";
    }
    for (const Objective& objective : battle.objectives()) {
        EXPECT_NE(map_->at(objective.position).terrain, Terrain::Water) << objective.name;
    }
}

// Lake and sea names come from several sources; letters Unicode cannot split into a base
// letter and an accent (o with a stroke) and characters a source could not encode ("?")
// must not leave gaps or marks in the name.
TEST_F(WorldData, WaterNamesAreWholeWordsInPlainAscii) {
    std::set<std::string> names;
    for (const char* file : {"seas.json", "lakes.json"}) {
        const Seas seas = Seas::load(dataDir / file);
        for (const Country& area : seas.areas()) {
            names.insert(area.name);
            EXPECT_TRUE(std::all_of(area.name.begin(), area.name.end(),
                                    [](char c) { return c >= ' ' && c <= '~' && c != '?'; }))
                << file << ": " << area.name;
        }
    }
    EXPECT_TRUE(names.count("Rossvatnet"));
    EXPECT_FALSE(names.count("Rssvatnet"));
}

}  // namespace
}  // namespace zalvek
