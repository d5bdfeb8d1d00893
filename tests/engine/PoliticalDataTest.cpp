// The committed world data, read with the program's own loaders: countries and disputed areas
// at real places, seas, fjords and lakes by name, and the national waters on the world map.
#include "Countries.hpp"
#include "Map.hpp"
#include "Seas.hpp"
#include "WaterTerritories.hpp"
#if __has_include("CountryGrid.hpp")
#include "CountryGrid.hpp"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zalvek {
namespace {

// Set before the test bodies run, and the loaders below first read it from inside those bodies, so
// it is already initialised when a file is opened.
const std::filesystem::path data = ZALVEK_DATA_DIR;

// Parsed on the first call and kept for the whole run. Pointers and indices that the tests take
// from it stay valid because nothing replaces or changes the loaded object.
const Countries& countries() {
    static const Countries loaded = Countries::load(data / "countries.json");
    return loaded;
}

const Seas& seas() {
    static const Seas loaded = Seas::load(data / "seas.json");
    return loaded;
}

// Uses the same class and loader as the seas. The tests also ask this catalogue about single map
// fields, which makes sense only on a map with the size given by gridWidth() and gridHeight().
const Seas& lakes() {
    static const Seas loaded = Seas::load(data / "lakes.json");
    return loaded;
}

// Linear search by code. The result points into the catalogue loaded by countries(), or is null
// for an unknown code, so callers assert on it before they read a member.
const Country* entry(const std::string& id) {
    const auto& entries = countries().entries;
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Country& c) { return c.id == id; });
    return found == entries.end() ? nullptr : &*found;
}

// Turns the index found by the polygon lookup into a code. A point in no country gives an empty
// string, so a failed comparison prints two readable codes instead of an index.
std::string countryAt(Point p) {
    const auto index = countries().at(p);
    return index ? countries().entries[*index].id : "";
}

TEST(PoliticalDataTest, RecognisedStatesOwnTheLandAndDisputedAreasAreLabelled) {
    // Each point is looked up in two separate layers, the countries and the disputed areas. Their
    // codes differ even for the same ground: Pristina has to give KOS as the country and KSV as
    // the disputed area.
    const struct {
        const char* place;
        Point position;
        const char* country;
        const char* disputed;  // "" for none
        const char* disputedStatus;
    } cases[] = {
        {"Wien", {16.3738, 48.2082}, "AUT", "", ""},
        {"Attersee", {13.545, 47.878}, "AUT", "", ""},
        {"Simferopol (Krim)", {34.10, 44.95}, "UKR", "KRM", "disputed"},
        {"Kyrenia (Nordzypern)", {33.32, 35.30}, "CYP", "NCY", "disputed"},
        {"Hargeisa (Somaliland)", {44.06, 9.56}, "SOM", "SOL", "disputed"},
        {"Golanhoehen", {35.75, 33.00}, "SYR", "GOL", "disputed"},
        {"Baikonur", {63.31, 45.92}, "KAZ", "BAI", "special"},
        {"Laayoune (Westsahara)", {-13.20, 27.15}, "SAH", "WSA", "disputed"},
        {"Aksai Chin", {79.50, 35.20}, "AKS", "AKC", "claim"},
        {"Abyei", {28.43, 9.60}, "ABY", "ABI", "special"},
        {"Pristina (Kosovo)", {21.16, 42.66}, "KOS", "KSV", "disputed"},
        {"Bir Tawil", {33.75, 21.87}, "BRT", "BTW", "special"},
        {"Halaib-Dreieck", {35.50, 22.50}, "EGY", "HAL", "claim"},
        {"Wadi Halfa", {31.35, 21.80}, "SDN", "", ""},
        {"Guantanamo-Bucht", {-75.13, 19.92}, "CUB", "GTB", "special"},
        {"Ostfalkland", {-58.5, -51.7}, "FLK", "MLV", "claim"},
        {"Spratly-Inseln", {114.3768, 9.6854}, "SPR", "SPI", "claim"},
        {"Chukotka east of the date line", {-175.0, 66.0}, "RUS", "", ""},
        {"Fiji west of the date line", {178.4, -18.0}, "FJI", "", ""},
        {"Antarctica near the pole", {0.0, -89.9}, "ATA", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(countryAt(c.position), c.country);
        // This index belongs to disputedAreas, not to entries; using it on the other list would
        // name an unrelated area.
        const auto disputed = countries().disputedAt(c.position);
        // The empty string stands for "no disputed area", so rows such as Wadi Halfa also check
        // that no claim reaches their point.
        EXPECT_EQ(disputed ? countries().disputedAreas[*disputed].id : "", c.disputed);
        // The status can be read only when an area was found. If one was expected and is missing,
        // the comparison above has already recorded the failure.
        if (disputed) {
            EXPECT_EQ(countries().disputedAreas[*disputed].status, c.disputedStatus);
        }
    }
}

TEST(PoliticalDataTest, CountriesHaveCodesStatusesAndAsciiGermanNames) {
    // A state and a disputed territory name themselves as sovereign, while a dependency names
    // another entry: GRL and FRO both have to give DNK.
    const struct {
        const char* id;
        const char* name;
        const char* status;
        const char* sovereign;
    } cases[] = {
        {"AUT", "Oesterreich", "country", "AUT"},   {"DEU", "Deutschland", "country", "DEU"},
        {"RUS", "Russland", "country", "RUS"},      {"GRL", "Groenland", "dependent", "DNK"},
        {"FRO", "Faeroeer", "dependent", "DNK"},    {"SAH", "Westsahara", "disputed", "SAH"},
        {"KOS", "Kosovo", "disputed", "KOS"},       {"BRT", "Bir Tawil", "disputed", "BRT"},
        {"ABY", "Abyei", "disputed", "ABY"},        {"AKS", "Aksai Chin", "disputed", "AKS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Country* country = entry(c.id);
        // Fatal, because the lines after it dereference the pointer.
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(country->name, c.name);
        EXPECT_EQ(country->status, c.status);
        EXPECT_EQ(country->sovereignId, c.sovereign);
        EXPECT_FALSE(country->polygons.empty());
    }
    // Walks pointers to the two lists rather than copies, so that the address can tell further
    // down which list an area came from.
    for (const auto* areas : {&countries().entries, &countries().disputedAreas}) {
        for (const Country& area : *areas) {
            EXPECT_EQ(area.id.size(), 3u) << area.id;
            // Accepts the character codes 32 to 126. The bytes of a UTF-8 umlaut fall outside that
            // range whether char is signed or not, so a name has to be spelled like "Oesterreich".
            EXPECT_TRUE(std::all_of(area.name.begin(), area.name.end(),
                                    [](char ch) { return ch >= 32 && ch < 127; }))
                << area.id;
            // The sovereign has to be found among the countries, and this is asked only of the
            // countries themselves. Disputed areas are checked for having an outline instead.
            if (areas == &countries().entries) {
                EXPECT_NE(entry(area.sovereignId), nullptr) << area.id;
            } else {
                EXPECT_FALSE(area.polygons.empty()) << area.id;
            }
        }
    }
}

// The member states of the United Nations, and the states outside it that the map shows as
// countries of their own.
const std::set<std::string>& unitedNations() {
    // Built once by a lambda that is called on the spot. The adjacent literals are joined without
    // a separator, so the blank at the end of each line keeps BRA and BRN from merging into one
    // code.
    static const std::set<std::string> members = [] {
        std::istringstream codes(
            "AFG ALB DZA AND AGO ATG ARG ARM AUS AUT AZE BHS BHR BGD BRB BLR BEL BLZ BEN BTN BOL BIH BWA BRA "
            "BRN BGR BFA BDI CPV KHM CMR CAN CAF TCD CHL CHN COL COM COG COD CRI CIV HRV CUB CYP CZE DNK DJI "
            "DMA DOM ECU EGY SLV GNQ ERI EST SWZ ETH FJI FIN FRA GAB GMB GEO DEU GHA GRC GRD GTM GIN GNB GUY "
            "HTI HND HUN ISL IND IDN IRN IRQ IRL ISR ITA JAM JPN JOR KAZ KEN KIR PRK KOR KWT KGZ LAO LVA LBN "
            "LSO LBR LBY LIE LTU LUX MDG MWI MYS MDV MLI MLT MHL MRT MUS MEX FSM MDA MCO MNG MNE MAR MOZ MMR "
            "NAM NRU NPL NLD NZL NIC NER NGA MKD NOR OMN PAK PLW PAN PNG PRY PER PHL POL PRT QAT ROU RUS RWA "
            "KNA LCA VCT WSM SMR STP SAU SEN SRB SYC SLE SGP SVK SVN SLB SOM ZAF SSD ESP LKA SDN SUR SWE CHE "
            "SYR TJK TZA THA TLS TGO TON TTO TUN TUR TKM TUV UGA UKR ARE GBR USA URY UZB VUT VEN VNM YEM ZMB "
            "ZWE");
        // The stream iterator splits at white space, and the empty braces become the end-of-stream
        // iterator that closes the range.
        return std::set<std::string>(std::istream_iterator<std::string>(codes), {});
    }();
    return members;
}

TEST(PoliticalDataTest, StatesAreCountriesAndDependenciesBelongToAState) {
    // A set drops duplicates, so a code typed twice or two codes run together would change the
    // size. Checking it first keeps a typing error in the list from passing as a fault of the
    // data.
    ASSERT_EQ(unitedNations().size(), 193u);
    const std::set<std::string> statesOutsideTheUnitedNations = {"PSE", "TWN", "VAT"};
    // First direction: each listed member must exist, be a country and be its own sovereign. The
    // loop after it goes the other way and catches entries that call themselves a country without
    // being on either list.
    for (const std::string& id : unitedNations()) {
        const Country* state = entry(id);
        ASSERT_NE(state, nullptr) << id;
        EXPECT_EQ(state->status, "country") << id;
        EXPECT_EQ(state->sovereignId, id);
    }
    for (const Country& area : countries().entries) {
        if (area.status == "country") {
            EXPECT_TRUE(unitedNations().count(area.id) || statesOutsideTheUnitedNations.count(area.id))
                << area.id << " is no state";
        } else if (area.status == "dependent") {
            // A dependency must point to an entry that is itself a country, so the chain is one
            // step long and cannot end in another dependency. Entries with the status "disputed"
            // pass through both branches unchecked.
            const Country* sovereign = entry(area.sovereignId);
            ASSERT_NE(sovereign, nullptr) << area.id;
            EXPECT_NE(sovereign->id, area.id);
            EXPECT_EQ(sovereign->status, "country") << area.id;
        }
    }
}

TEST(PoliticalDataTest, SeasAndFjordsAreNamedInGermanAtRealPositions) {
    // The points around the date line test the folding of longitudes: 180.5 is the same meridian
    // as -179.5 and has to give the same ocean.
    const struct {
        Point position;
        const char* name;
        bool localMarine;
    } cases[] = {
        {{19.0, 55.5}, "Ostsee", false},           {{3.0, 56.0}, "Nordsee", false},
        {{15.0, 43.0}, "Adriatisches Meer", false}, {{34.0, 43.0}, "Schwarzes Meer", false},
        {{-40.0, 30.0}, "Atlantischer Ozean", false}, {{-20.0, -30.0}, "Atlantischer Ozean", false},
        {{-150.0, 20.0}, "Pazifischer Ozean", false}, {{179.5, 5.0}, "Pazifischer Ozean", false},
        {{-179.5, 5.0}, "Pazifischer Ozean", false}, {{180.5, 5.0}, "Pazifischer Ozean", false},
        {{18.0, 34.0}, "Mittelmeer", false},        {{10.3, 63.5}, "Trondheimfjord", true},
        {{6.667, 61.184}, "Sognefjord", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(seas().at(c.position).value_or(""), c.name);
        // Asked by name, not by position, so the answer holds for all water that carries this
        // name.
        EXPECT_EQ(seas().isLocalMarine(c.name), c.localMarine);
    }
}

// Seas whose source name the patterns once translated only by half: German exonyms and water
// words (Sound, Channel, River, Bight) come from the name table.
TEST(PoliticalDataTest, SeasCarryTheirGermanNamesNotHalfEnglishOnes) {
    const struct {
        Point position;
        const char* name;
    } cases[] = {
        {{2.16, 40.21}, "Balearisches Meer"},     {{86.59, 14.53}, "Golf von Bengalen"},
        {{95.46, 11.06}, "Andamanensee"},         {{104.22, 1.35}, "Strasse von Singapur"},
        {{162.35, 55.75}, "Kamtschatkagolf"},     {{-114.67, 70.4}, "Prince-Albert-Sund"},
        {{40.32, -18.6}, "Strasse von Mosambik"}, {{3.39, 5.63}, "Bucht von Benin"},
        {{121.48, 31.51}, "Jangtsekiang"},        {{-50.75, -1.12}, "Amazonas"},
        {{-69.9, 47.68}, "Sankt-Lorenz-Strom"},
    };
    // A point without a sea becomes an empty string, which differs from each expected name and so
    // fails here instead of dereferencing an empty optional.
    for (const auto& c : cases) {
        EXPECT_EQ(seas().at(c.position).value_or(""), c.name);
    }
}

TEST(PoliticalDataTest, LakesAndRiverArmsAreFoundAndDrawnInDetail) {
    const struct {
        Point position;
        const char* name;
        bool riverArm;
    } cases[] = {
        {{17.823, 46.883}, "Plattensee", false},           {{9.336, 47.655}, "Bodensee", false},
        {{6.256, 46.358}, "Genfer See", false},            {{13.545, 47.878}, "Attersee", false},
        {{13.409, 47.747}, "Wolfgangsee", false},          {{13.385, 47.830}, "Mondsee", false},
        {{11.708, 47.467}, "Achensee", false},             {{13.593, 46.793}, "Millstaetter See", false},
        {{13.888, 47.641}, "Grundlsee", false},            {{13.663, 47.581}, "Hallstaetter See", false},
        {{14.139, 46.632}, "Woerthersee", false},          {{13.980, 46.695}, "Ossiacher See", false},
        {{13.928, 46.580}, "Faaker See", false},           {{13.363, 46.702}, "Weissensee", false},
        {{12.446, 62.312}, "Rogen", false},                {{16.433, 48.237}, "Alte Donau", true},
        {{16.405, 48.245}, "Neue Donau", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the position lookup. The following lines then use the name alone, for the river
        // arm flag and for the list of detail areas, so a water has to be known under one spelling
        // in all three.
        EXPECT_EQ(lakes().at(c.position).value_or(""), c.name);
        EXPECT_EQ(lakes().isRiverArm(c.name), c.riverArm);
        const auto& details = lakes().detailAreas();
        EXPECT_TRUE(std::any_of(details.begin(), details.end(), [&](const Country& a) { return a.name == c.name; }));
    }
    const auto& areas = lakes().areas();
    // Found by id, not by name, because the grid test for this lake picks it by the same id. The
    // name is compared afterwards to make sure that the id still belongs to it.
    const auto rogen = std::find_if(areas.begin(), areas.end(), [](const Country& a) { return a.id == "1159106783"; });
    ASSERT_NE(rogen, areas.end());
    EXPECT_EQ(rogen->name, "Rogen");
}

// Coastal waters a few kilometres off the shore: marine water of their country (Crimea's
// waters are claimed twice and go to the country that owns the land).
const struct {
    Point position;
    const char* country;
} coastalWaters[] = {
    {{8.00, 54.10}, "DEU"},   {{14.30, 45.00}, "HRV"},  {{23.90, 37.60}, "GRC"},
    {{-63.40, 44.50}, "CAN"}, {{139.40, 35.20}, "JPN"}, {{120.70, 14.30}, "PHL"},
    {{106.80, -5.95}, "IDN"}, {{4.90, 60.50}, "NOR"},   {{10.30, 63.50}, "NOR"},
    {{33.50, 44.40}, "UKR"},
};

// The world map of the data folder; the geography files are made for its grid.
const Map& world() {
    static const Map loaded = Map::load(data / "world.json");
    return loaded;
}

// Points inside a polygon by the even-odd rule: the midpoints between paired crossings of a
// few scan lines through its box.
std::vector<Point> innerPoints(const CountryPolygon& polygon) {
    std::vector<Point> points;
    constexpr int scanLines = 8;
    // Starts at 1 so that no line lies on the edge of the box. For a box from y = 0 to y = 8 the
    // lines are y = 1 to y = 7.
    for (int k = 1; k < scanLines; ++k) {
        const double y = polygon.minimum.y + (polygon.maximum.y - polygon.minimum.y) * k / scanLines;
        std::vector<double> crossings;
        for (const auto& ring : polygon.rings) {
            // j trails i by one vertex and starts at the last, which closes the ring. For an empty
            // ring j wraps round to a huge value, but the loop body does not run.
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                // The comparison is half open, so a line through a vertex where the outline passes
                // from one side to the other counts it once. Horizontal edges fail the test, which
                // also keeps the divisor below from being zero.
                if ((y < ring[j].y) != (y < ring[i].y)) {
                    crossings.push_back(ring[j].x +
                                        (ring[i].x - ring[j].x) * (y - ring[j].y) / (ring[i].y - ring[j].y));
                }
            }
        }
        std::sort(crossings.begin(), crossings.end());
        // The crossings of all rings are sorted together, so holes drop out of the pairs. An outer
        // ring cut at 2 and 10 with a hole cut at 4 and 6 gives 2, 4, 6, 10 and the midpoints 3
        // and 8. Writing i + 1 on the left avoids an underflow when there are no crossings.
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            points.push_back({(crossings[i] + crossings[i + 1]) / 2, y});
        }
    }
    return points;
}

// The first area containing a point names it, so an area listed after a larger one around it
// and without fields of its own could never be named on hover.
TEST(PoliticalDataTest, EveryWaterAreaIsNamedSomewhere) {
    std::set<std::string> namedFields;
    // Field names count only when the lake file was made for a map of this size. Otherwise the set
    // stays empty and an area has to be named through one of its inner points.
    if (lakes().gridWidth() == world().width() && lakes().gridHeight() == world().height()) {
        for (int row = 0; row < world().height(); ++row) {
            for (int column = 0; column < world().width(); ++column) {
                const Hex h = world().hexAt(column, row);
                if (const auto name = lakes().atHex(h, world().width(), world().height())) namedFields.insert(*name);
            }
        }
    }
    for (const Seas* catalogue : {&seas(), &lakes()}) {
        for (const Country& area : catalogue->areas()) {
            // The match is by name, not by id: areas that share a name vouch for each other, and a
            // field name from the lake file counts for both catalogues.
            bool named = namedFields.count(area.name) > 0;
            for (const CountryPolygon& polygon : area.polygons) {
                for (const Point p : innerPoints(polygon)) {
                    // Once a name is found, the short circuit spares the remaining lookups. An
                    // empty result compares unequal to any name, so a point in no area proves
                    // nothing.
                    named = named || catalogue->at(p) == area.name;
                }
            }
            EXPECT_TRUE(named) << area.id << " (" << area.name << ") is never named";
        }
    }
}

TEST(PoliticalDataTest, WaterTerritoriesFitTheWorldMap) {
    // The territories are stored by field, so they have no meaning on a map of another size. A
    // different world.json skips the test instead of failing it.
    if (lakes().gridWidth() != world().width() || lakes().gridHeight() != world().height()) {
        GTEST_SKIP() << "world.json is not the map the geography was generated for";
    }
    const WaterTerritories water = WaterTerritories::load(world(), countries(), data / "water-territories.json");
    const int w = world().width(), h = world().height();
    // Goes from a position to its field, from there to the owner's index in the country list, and
    // then to the code. Water without an owner gives an empty string.
    const auto ownerAt = [&](Point p) {
        const auto owner = water.atHex(world().hexAtGeography(p), w, h);
        return owner ? countries().entries[*owner].id : "";
    };
    for (const auto& c : coastalWaters) {
        SCOPED_TRACE(c.country);
        const Hex field = world().hexAtGeography(c.position);
        // Fatal, because the owner and marine checks below are about water. If the field were
        // land, they would report a wrong territory where the real cause is the terrain.
        ASSERT_EQ(world().at(field).terrain, Terrain::Water);
        EXPECT_EQ(ownerAt(c.position), c.country);
        EXPECT_TRUE(water.isMarineAtHex(field, w, h));
        EXPECT_FALSE(water.isInteriorAtHex(field, w, h));
    }
    // Open sea beyond the national waters belongs to nobody.
    for (const Point open : {Point{3.0, 56.0}, Point{-40.0, 30.0}, Point{179.9, 0.0}}) {
        EXPECT_EQ(ownerAt(open), "");
    }
}

// The full-resolution shoreline decides what is inland water: a lagoon behind a spit is inland
// water even under the coarse outline of a sea, while the Caspian, which that shoreline draws as
// a lake, and seas that the grid cuts off from the ocean stay seas.
TEST(PoliticalDataTest, LagoonsUnderASeaOutlineAreInlandWaterAndLandlockedSeasStaySeas) {
    if (lakes().gridWidth() != world().width() || lakes().gridHeight() != world().height()) {
        GTEST_SKIP() << "world.json is not the map the geography was generated for";
    }
    const WaterTerritories water = WaterTerritories::load(world(), countries(), data / "water-territories.json");
    const int w = world().width(), h = world().height();
    const struct {
        const char* place;
        Point position;
        const char* sea;  // the outline over the field
        bool inland;
    } cases[] = {
        {"Ringkoebing Fjord", {8.17, 55.97}, "Nordsee", true},
        {"Limfjord behind Thyboroen", {9.05, 56.89}, "Nordsee", true},
        {"Caspian Sea", {51.0, 42.0}, "Kaspisches Meer", false},
        {"Garabogaz bay of the Caspian", {53.5, 41.2}, "Garabogazbucht", false},
        {"Black Sea", {34.0, 43.0}, "Schwarzes Meer", false},
        {"Trondheimsfjord", {10.3, 63.5}, "Trondheimfjord", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        const Hex field = world().hexAtGeography(c.position);
        ASSERT_EQ(world().at(field).terrain, Terrain::Water);
        // Looks up the position that the map gives for the field, not the table's own point, so
        // that the outline and the field lists are asked about the same place.
        EXPECT_EQ(seas().at(world().geography(field)).value_or(""), c.sea);
        // The two lookups differ: containsHex() tells whether the field is inland water, and
        // atHex() which lake names it. A lagoon has to be inland without a name, and a sea neither
        // inland nor named.
        EXPECT_EQ(lakes().containsHex(field, w, h), c.inland);
        EXPECT_FALSE(lakes().atHex(field, w, h).has_value());
        // A lagoon must also lie outside the lake outlines and count as interior in the national
        // waters. The sea rows are not compared with that file.
        if (c.inland) {
            EXPECT_FALSE(lakes().at(world().geography(field)).has_value());
            EXPECT_TRUE(water.isInteriorAtHex(field, w, h));
            EXPECT_FALSE(water.isMarineAtHex(field, w, h));
        }
    }
}

// The hover asks both files whether water is inland: within national waters they agree, so that
// no field is unnamed inland water to one and marine to the other. (A detail lake smaller than a
// field lists the field it lies in, whatever its water.)
TEST(PoliticalDataTest, InlandWaterAndInteriorNationalWaterAreTheSameFields) {
    if (lakes().gridWidth() != world().width() || lakes().gridHeight() != world().height()) {
        GTEST_SKIP() << "world.json is not the map the geography was generated for";
    }
    const WaterTerritories water = WaterTerritories::load(world(), countries(), data / "water-territories.json");
    const int w = world().width(), h = world().height();
    int disagreeing = 0;
    for (int row = 0; row < h; ++row) {
        // Visits just the fields of the national waters, so inland water outside them is not
        // compared. A span excludes its end: from 10 to 13 it covers the columns 10, 11 and 12.
        for (const auto& span : water.waterSpans(row)) {
            for (int column = span.start; column < span.end; ++column) {
                const Hex field = world().hexAt(column, row);
                const bool interior = water.isInteriorAtHex(field, w, h);
                const bool inland = lakes().containsHex(field, w, h);
                const bool unnamedInland = inland && !lakes().atHex(field, w, h);
                // Interior water must be listed as inland. In the other direction only unnamed
                // inland water is held to the rule, since a named field may belong to a small
                // detail lake and still be marine.
                if ((interior && !inland) || (unnamedInland && (!interior || water.isMarineAtHex(field, w, h)))) {
                    // The first five fields are reported with their place. Later ones are just
                    // counted, so that a systematic mismatch does not flood the output, and the
                    // total is checked at the end.
                    if (++disagreeing <= 5) ADD_FAILURE() << "row " << row << " column " << column;
                }
            }
        }
    }
    EXPECT_EQ(disagreeing, 0);
}

#if __has_include("CountryGrid.hpp")

// Builds the national waters and the country grid once for the whole suite, because both cover the
// full map. The tests share them through the static pointers and read them without changing them.
struct PoliticalGridTest : ::testing::Test {
    static void SetUpTestSuite() {
        // Leaves both pointers null when the geography was made for a map of another size; SetUp()
        // reads that as the sign to skip.
        if (lakes().gridWidth() != world().width() || lakes().gridHeight() != world().height()) return;
        // The waters must exist before the grid, whose build takes them as input. Both objects
        // stay allocated for the rest of the run.
        water = new WaterTerritories(WaterTerritories::load(world(), countries(), data / "water-territories.json"));
        grid = new CountryGrid(CountryGrid::build(world(), countries(), water, {}));
        const auto& s = grid->statistics();
        // The figures are printed for the reader of the log; no test compares them, as the times
        // depend on the machine.
        std::cout << "country grid: polygons " << s.polygonMilliseconds << " ms, water and settlements "
                  << s.waterMilliseconds << " ms, enclosed gaps " << s.enclosedMilliseconds << " ms; fields: polygon "
                  << s.polygonFields << ", water " << s.waterFields << ", marine " << s.marineFields << ", land "
                  << s.landFields << ", enclosed " << s.enclosedFields << " in " << s.enclosedComponents
                  << " gaps, open " << s.openFields << " in " << s.openComponents << '\n';
    }
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so the tests may use grid and water
        // without checking for null.
        if (grid == nullptr) GTEST_SKIP() << "world.json is not the map the geography was generated for";
    }
    // Asks territory(), whereas ownerAt() below asks owner(). They are separate queries of the
    // grid, and the tests choose between them on purpose, so one cannot simply stand in for the
    // other.
    static std::string territoryAt(Point p) {
        const auto owner = grid->territory(world(), world().hexAtGeography(p));
        return owner ? countries().entries[*owner].id : "";
    }
    static std::string ownerAt(Hex h) {
        const auto owner = grid->owner(world(), h);
        return owner ? countries().entries[*owner].id : "";
    }
    // The id has to be in the lake catalogue, because the search result is dereferenced directly.
    static const Country& lake(const std::string& id) {
        const auto& areas = lakes().areas();
        return *std::find_if(areas.begin(), areas.end(), [&](const Country& a) { return a.id == id; });
    }
    static inline const WaterTerritories* water = nullptr;
    static inline const CountryGrid* grid = nullptr;
};

// The fields a lake lists in "hex_spans", read back through the lake catalogue.
std::vector<Hex> lakeFields(const Country& lake) {
    std::vector<Hex> fields;
    for (int row = 0; row < world().height(); ++row) {
        for (int column = 0; column < world().width(); ++column) {
            const Hex h = world().hexAt(column, row);
            if (lakes().atHex(h, world().width(), world().height()) == lake.name) fields.push_back(h);
        }
    }
    return fields;
}

TEST_F(PoliticalGridTest, AustriaOwnsViennaAndTheAtterseeWithoutABorderAcrossIt) {
    EXPECT_EQ(territoryAt({16.3738, 48.2082}), "AUT");
    const auto fields = lakeFields(lake("attersee"));
    // Without this, a lake that lists no fields would pass, since the loop below would have
    // nothing to check.
    ASSERT_FALSE(fields.empty());
    for (const Hex h : fields) {
        EXPECT_EQ(ownerAt(h), "AUT");
        EXPECT_TRUE(grid->territory(world(), h).has_value());
    }
}

TEST_F(PoliticalGridTest, InternalWatersKeepTheirCountry) {
    const struct {
        Point position;
        const char* country;
    } cases[] = {
        {{12.65, 53.43}, "DEU"}, {{-6.45, 54.62}, "GBR"},  {{13.50, 58.90}, "SWE"},  {{28.30, 61.30}, "FIN"},
        {{-97.5, 52.50}, "CAN"}, {{-112.5, 41.10}, "USA"}, {{31.50, 61.00}, "RUS"}, {{108.0, 53.50}, "RUS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        // Makes sure that the point hits water on this map. On a land field the owner could be
        // right without saying anything about internal waters.
        ASSERT_EQ(world().at(world().hexAtGeography(c.position)).terrain, Terrain::Water);
        EXPECT_EQ(territoryAt(c.position), c.country);
    }
}

TEST_F(PoliticalGridTest, RecognitionOrientedBordersPickTheExpectedCountry) {
    // These are ten points from the first test with the same expected codes. There they go through
    // the polygons, here through the finished grid, so a failure in this test alone points to the
    // grid.
    const struct {
        Point position;
        const char* country;
    } cases[] = {
        {{34.10, 44.95}, "UKR"}, {{33.32, 35.30}, "CYP"},  {{44.06, 9.56}, "SOM"},
        {{35.75, 33.00}, "SYR"}, {{63.31, 45.92}, "KAZ"},  {{-13.20, 27.15}, "SAH"},
        {{79.50, 35.20}, "AKS"}, {{28.43, 9.60}, "ABY"},   {{21.16, 42.66}, "KOS"},
        {{33.75, 21.87}, "BRT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(territoryAt(c.position), c.country);
    }
}

TEST_F(PoliticalGridTest, LandSupplementsAndCoastalWatersBelongToTheirCountry) {
    for (int row = 0; row < world().height(); ++row) {
        for (const auto& span : water->landSpans(row)) {
            for (int column = span.start; column < span.end; ++column) {
                // Any country will do here; what counts is that no field of the land supplement is
                // left without one. It stops at the first gap and names its row and column.
                ASSERT_TRUE(grid->territory(world(), world().hexAt(column, row)).has_value())
                    << "row " << row << " column " << column;
            }
        }
    }
    for (const auto& c : coastalWaters) {
        SCOPED_TRACE(c.country);
        const Hex h = world().hexAtGeography(c.position);
        EXPECT_EQ(ownerAt(h), c.country);
        // The owner comes from the grid, but the marine flag is read from the waters it was built
        // with, so a coastal field has to agree in both.
        EXPECT_TRUE(water->isMarineAtHex(h, world().width(), world().height()));
    }
}

TEST_F(PoliticalGridTest, TheSwedishBorderLakeRogenStaysSwedish) {
    const auto fields = lakeFields(lake("1159106783"));
    ASSERT_FALSE(fields.empty());
    // Each field is compared on its own, so a border drawn through the lake would fail even if
    // most of its fields were right.
    for (const Hex h : fields) EXPECT_EQ(ownerAt(h), "SWE");
}

TEST_F(PoliticalGridTest, NoEnclosedGapRemains) {
    // Asks the finished grid rather than the figures gathered while it was built, so a single
    // leftover hole is enough to fail.
    EXPECT_TRUE(grid->holes(world()).empty());
}

#endif

}  // namespace
}  // namespace zalvek
