/*
 * Checks how countries are rasterised onto the hexagon fields of a world map and how the finished
 * grid answers queries. Worlds come from pictures with one character per field or from polygons
 * set by hand. CountryGrid::build combines the polygons with optional water, marine and land spans
 * and with settlements, and it gives a gap enclosed by a single country to that country. The tests
 * read the result as raw cells by storage column and row, as owner or territory by Hex, as
 * counters and as outlines. Queries take the map again, and a map of another size gets an empty
 * answer.
 */
#include "CountryGrid.hpp"
#include "CountryGridFixtures.hpp"
#include "GeoFixtures.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

using testing::errorOf;
using testing::pictureWorld;
using testing::rectangle;

constexpr std::optional<std::size_t> none = std::nullopt;

// Leaves the thread count at the default of CountryGrid::build; the thread test calls that
// function directly to set it. A null water pointer means that no spans are applied.
CountryGrid build(const testing::PictureWorld& world, const WaterTerritories* water = nullptr,
                  std::span<const City> settlements = {}) {
    return CountryGrid::build(world.map, world.countries, water, settlements);
}

// Column and row are storage coordinates, which hexAt turns into the Hex that the queries take.
// The territory is an index into the country list, so 0 is A and 1 is B.
struct Probe {
    int column;
    int row;
    std::optional<std::size_t> territory;
};

struct EnclosedCase {
    const char* name;
    std::vector<std::string> picture;
    std::vector<Probe> probes;
    // Components are connected groups of unowned fields. A group of two fields given to its
    // country counts as 1 here and as 2 in enclosedFields; a group left unowned counts in
    // openComponents, and so does the sea around the countries.
    std::size_t enclosedComponents;
    std::size_t enclosedFields;
    std::size_t openComponents;
};

// GoogleTest finds this overload through the namespace of its argument. Without it a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const EnclosedCase& value, std::ostream* out) { *out << value.name; }

class EnclosedGaps : public ::testing::TestWithParam<EnclosedCase> {};

TEST_P(EnclosedGaps, GoOnlyToTheOneCountryAroundThem) {
    const EnclosedCase& c = GetParam();
    // The 2 is the number of countries, so both A and B exist even in pictures that show no B.
    const testing::PictureWorld world = pictureWorld(c.picture, 2);
    const CountryGrid grid = build(world);
    for (const Probe& probe : c.probes) {
        EXPECT_EQ(grid.territory(world.map, world.map.hexAt(probe.column, probe.row)), probe.territory)
            << probe.column << "," << probe.row;
    }
    EXPECT_EQ(grid.statistics().enclosedComponents, c.enclosedComponents);
    EXPECT_EQ(grid.statistics().enclosedFields, c.enclosedFields);
    EXPECT_EQ(grid.statistics().openComponents, c.openComponents);
    // Gaps that stay open, such as the lake between A and B, are not reported as holes.
    EXPECT_TRUE(grid.holes(world.map).empty());
}

// A gap is filled if all its neighbours belong to one country and it reaches neither the first nor
// the last row. The lake in the first picture has a water field and a land field, so it gives 1
// component with 2 fields, and the sea outside is the 1 open component. A lake between A and B
// stays open, as do the two notches at the polar rows, which with the sea make 3. In the date line
// cases columns 0 and 11 are neighbours, within a row or diagonally, so two single fields form one
// component.
INSTANTIATE_TEST_SUITE_P(
    Pictures, EnclosedGaps,
    ::testing::Values(
        EnclosedCase{"lakeInsideOneCountry",
                     {"~~~~~~~~~~~~", "~~AAAAA~~~~~", "~~AA~.A~~~~~", "~~AAAAA~~~~~", "~~~~~~~~~~~~",
                      "~~~~~~~~~~~~"},
                     {{4, 2, 0}, {5, 2, 0}, {7, 2, none}},
                     1, 2, 1},
        EnclosedCase{"lakeOnABorder",
                     {"~~~~~~~~~~~~", "~~AAABBB~~~~", "~~AA~~BB~~~~", "~~AAABBB~~~~", "~~~~~~~~~~~~",
                      "~~~~~~~~~~~~"},
                     {{4, 2, none}, {5, 2, none}},
                     0, 0, 2},
        EnclosedCase{"touchingThePolarRows",
                     {"~~~A~A~~~~~~", "~~~AAA~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~AAA~~~~~",
                      "~~~A~A~~~~~~"},
                     {{4, 0, none}, {4, 5, none}},
                     0, 0, 3},
        EnclosedCase{"joinedAcrossTheDateLineInOneRow",
                     {"AAAAAAAAAAAA", "AAAAAAAAAAAA", "~AAAAAAAAAA~", "AAAAAAAAAAAA", "~~~~~~~~~~~~",
                      "~~~~~~~~~~~~"},
                     {{0, 2, 0}, {11, 2, 0}},
                     1, 2, 1},
        EnclosedCase{"joinedAcrossTheDateLineBetweenRows",
                     {"AAAAAAAAAAAA", "AAAAAAAAAAA~", "~AAAAAAAAAAA", "AAAAAAAAAAAA", "~~~~~~~~~~~~",
                      "~~~~~~~~~~~~"},
                     {{11, 1, 0}, {0, 2, 0}},
                     1, 2, 1},
        EnclosedCase{"enclosedInletOfMixedOwners",
                     {"~~~~~~~~~~~~", "~AAAAAAAAA~~", "~AA~~~~BAA~~", "~AAAAAAAAA~~", "~~~~~~~~~~~~",
                      "~~~~~~~~~~~~"},
                     {{3, 2, none}, {8, 2, 0}},
                     0, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountryGrid, PolygonScanlinesHolesAndFileOrder) {
    // 8 x 4 fields of 45 x 45 degrees; row 0 centres at -180, -135, ..., row 1 shifted by 22.5.
    testing::PictureWorld world = pictureWorld({"~~~~~~~~", "~~~~~~~~", "~~~~~~~~", "~~~~~~~~"}, 2);
    CountryPolygon a = rectangle(-135, 0, 45, 90);
    // A further ring cuts a hole out of the first one. This one spans latitudes 50 to 80, so it
    // frees the centre at -90 in row 0 but touches no centre of row 1.
    a.rings.push_back(rectangle(-100, 50, -80, 80).rings[0]);
    // Overlaps the other rectangle from -45 to 0. Country 0 wins the shared fields because it
    // comes first in the list: column 3 in row 0 (-45) and in row 1 (-22.5).
    world.countries.entries[0].polygons = {rectangle(-45, 0, 0, 90)};
    world.countries.entries[1].polygons = {a};
    const CountryGrid grid = build(world);
    const std::uint16_t n = CountryGrid::noOwner;
    // Row 0: -135 on the left crossing is inside, 45 on the right crossing is not, the hole at -90
    // stays open, and -45 belongs to the country listed first.
    const std::vector<std::vector<std::uint16_t>> expected = {
        {n, 1, n, 0, 1, n, n, n}, {n, 1, 1, 0, 1, n, n, n}, {n, n, n, n, n, n, n, n}, {n, n, n, n, n, n, n, n}};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 8; ++column) {
            EXPECT_EQ(grid.cell(column, row), expected[row][column]) << column << "," << row;
        }
    }
    // Three fields in row 0 and four in row 1; a field covered by both countries counts once.
    EXPECT_EQ(grid.statistics().polygonFields, 7u);
    // First and last row with a field of the country, both inclusive.
    EXPECT_EQ(grid.rows(0), (std::array<int, 2>{0, 1}));
    // Column 8 is one past the width. Raw cells do not wrap around the date line, unlike owner,
    // which accepts a wrapped Hex.
    EXPECT_EQ(grid.cell(8, 0), n);
}

// The centre of column 0 in row 0 lies on the polygon's left side at -180 and still counts as
// inside, so no seam is left open at the date line: 5 x 3 gives 15 fields.
TEST(CountryGrid, WholeWorldPolygonCoversEveryField) {
    testing::PictureWorld world = pictureWorld({"~~~~~", "~~~~~", "~~~~~"}, 1);
    world.countries.entries[0].polygons = {rectangle(-180, -90, 180, 90)};
    const CountryGrid grid = build(world);
    EXPECT_EQ(grid.statistics().polygonFields, 15u);
    EXPECT_EQ(grid.rows(0), (std::array<int, 2>{0, 2}));
}

// Bands of rows on threads fill every row as one thread does: overlapping polygons across the
// band borders (the earlier country keeps a shared field), a slanted one, one with a hole and
// one across the whole width, with band borders falling inside each of them.
TEST(CountryGrid, ThreadsFillThePolygonsOfOneThread) {
    // 64 x 48 fields, so one field is 5.625 degrees wide and 3.75 degrees high. Two and three
    // threads can share 48 rows evenly, five cannot.
    testing::PictureWorld world = pictureWorld(std::vector<std::string>(48, std::string(64, '~')), 4);
    CountryPolygon holed = rectangle(-150, -60, -20, 70);
    holed.rings.push_back(rectangle(-120, -30, -60, 40).rings[0]);
    world.countries.entries[0].polygons = {holed, rectangle(100, -80, 170, -10)};
    world.countries.entries[1].polygons = {rectangle(-90, -85, 60, 20)};
    // A triangle written out member by member: its rings, then the minimum and maximum of its
    // bounding box. The box must match the corners by hand: x runs from -40 to 150 and y from -70
    // to 80.
    world.countries.entries[2].polygons = {{{{{-40, 80}, {150, 30}, {10, -70}}}, {-40, -70}, {150, 80}}};
    world.countries.entries[3].polygons = {rectangle(-180, -5, 180, 5)};
    const CountryGrid one = CountryGrid::build(world.map, world.countries, nullptr, {}, 1);
    // Guards the comparison below, which would prove little if the polygons covered next to
    // nothing of the 3072 fields.
    ASSERT_GT(one.statistics().polygonFields, 1000u);
    for (const unsigned threads : {2u, 3u, 5u}) {
        const CountryGrid many = CountryGrid::build(world.map, world.countries, nullptr, {}, threads);
        std::size_t differing = 0;
        for (int row = 0; row < one.height(); ++row) {
            for (int column = 0; column < one.width(); ++column) {
                // The comparison adds 0 or 1, so a broken band border shows up as one count per
                // thread number instead of a message for each field.
                differing += one.cell(column, row) != many.cell(column, row);
            }
        }
        EXPECT_EQ(differing, 0u) << threads << " threads";
        EXPECT_EQ(many.statistics().polygonFields, one.statistics().polygonFields) << threads << " threads";
        EXPECT_EQ(many.statistics().enclosedFields, one.statistics().enclosedFields) << threads << " threads";
    }
}

// Water of row 2: a water field of A's polygon, then unowned water, then unowned land; the
// files name the countries as ["A", "B"].
struct LayeredWorld : ::testing::Test {
    // Must stay declared before water: members are initialised in the order of their declaration,
    // and loading the water reads this map and its countries.
    testing::PictureWorld world = pictureWorld(
        {"~~~~~~~~~~~~", "~~~~~~~~~~~~", "AAa~~~...BB.", "~~~~~~~~~~~~", "~~~~~~~~~~~~", "~~~~~~~~~~~~"}, 2);
    // A span is row, first column, length and index into the file's own country list. In row 2 the
    // water span covers columns 2 to 5, the marine span 1 to 4 and the land spans 5 to 7 and 9.
    // The overlaps are deliberate, so that each layer meets fields it has to leave alone.
    WaterTerritories water = WaterTerritories::load(
        world.map, world.countries,
        testing::writeFile("water.json", R"({"schema_version":1,"width":12,"height":6,
            "countries":["A","B"],"spans":[[2,2,4,0]],"marine_spans":[[2,1,4,0],[3,0,2,0]],
            "land_spans":[[2,5,3,0],[2,9,1,0]]})"));
};

// Follows row 2 from left to right through the layers. A field with an owner keeps it, and the
// marine flag goes only to fields that the water span has assigned, here columns 3 and 4.
TEST_F(LayeredWorld, WaterSpansTakeOnlyUnownedWaterAndFlagOnlyTheirOwnFields) {
    const CountryGrid grid = build(world, &water);
    const std::uint16_t marine = CountryGrid::marineFlag;
    EXPECT_EQ(grid.cell(2, 2), 0);           // polygon water: kept, never flagged
    // A cell holds the country index with the marine flag combined into it, so a raw cell has to
    // be compared with both parts.
    EXPECT_EQ(grid.cell(3, 2), 0 | marine);  // assigned by the water layer and marine
    EXPECT_EQ(grid.cell(4, 2), 0 | marine);
    EXPECT_EQ(grid.cell(5, 2), 0);           // assigned, outside the marine spans
    EXPECT_EQ(grid.cell(6, 2), 0);           // land supplement of unowned land
    EXPECT_EQ(grid.cell(7, 2), 0);
    EXPECT_EQ(grid.cell(8, 2), CountryGrid::noOwner);  // beyond the land supplement
    EXPECT_EQ(grid.cell(9, 2), 1);           // a land span does not override an owner
    EXPECT_EQ(grid.cell(0, 3), CountryGrid::noOwner);  // marine span where nothing was assigned
    // Each assigned field is counted under one heading: column 5 as water, columns 3 and 4 as
    // marine, and columns 6 and 7 as land.
    EXPECT_EQ(grid.statistics().waterFields, 1u);
    EXPECT_EQ(grid.statistics().marineFields, 2u);
    EXPECT_EQ(grid.statistics().landFields, 2u);

    // The two queries differ on marine fields: owner drops the flag and names the country, while
    // territory answers none.
    const Hex marineField = world.map.hexAt(3, 2);
    EXPECT_EQ(grid.owner(world.map, marineField), 0u);
    EXPECT_EQ(grid.territory(world.map, marineField), none);
    // Adding the width of 12 to q goes once around the world and reaches the same field. Rows do
    // not wrap, so row 6 of a map with 6 rows has no owner.
    EXPECT_EQ(grid.owner(world.map, {marineField.q + 12, 2}), 0u);  // a wrapped copy
    EXPECT_EQ(grid.owner(world.map, {0, 6}), none);
}

// A settlement is matched to a country by its own position, not by the centre of its field. It
// then claims that field if the field is unowned or marine.
TEST_F(LayeredWorld, SettlementsTakeOnlyUnownedOrMarineFields) {
    // Each city lies off its field's centre inside a small polygon of A that covers no centre.
    const auto cityAt = [this](int column, int row) {
        // The offset of 6 degrees keeps the place within its field, which is 30 x 30 degrees on
        // this 12 x 6 map. The polygon reaches 1 degree to each side, so it stays clear of the
        // centre and the polygon layer does not claim the field by itself.
        const Point centre = world.map.geography(world.map.hexAt(column, row));
        const Point place{centre.x + 6.0, centre.y + 6.0};
        world.countries.entries[0].polygons.push_back(
            rectangle(place.x - 1, place.y - 1, place.x + 1, place.y + 1));
        return City{"c" + std::to_string(column), "C", place};
    };
    // One city for each starting state: column 4 of row 2 is marine, column 1 of row 4 is unowned,
    // and column 10 of row 2 is land of B. The calls also add the polygons to world, so they must
    // come before build.
    std::vector<City> cities = {cityAt(4, 2), cityAt(1, 4), cityAt(10, 2)};
    const Point centre = world.map.geography(world.map.hexAt(6, 4));
    cities.push_back(City{"frei", "Frei", centre});  // in no country: no change
    const CountryGrid grid = build(world, &water, cities);
    // Equality with plain 0 also proves that the marine flag is gone.
    EXPECT_EQ(grid.cell(4, 2), 0);                      // marine of A: becomes territory
    EXPECT_EQ(grid.cell(1, 4), 0);                      // unowned
    EXPECT_EQ(grid.cell(10, 2), 1);                     // land of B stays B's
    EXPECT_EQ(grid.cell(6, 4), CountryGrid::noOwner);
    // The city on B's land and the one outside all countries change nothing and are not counted.
    EXPECT_EQ(grid.statistics().settlementFields, 2u);
}

TEST(CountryGrid, BuildRefusesWhatItCannotRasterise) {
    const testing::PictureWorld world = pictureWorld({"~~~~~~", "~~~~~~", "~~~~~~", "~~~~~~"}, 1);
    // A map without kind "world", which the grid does not accept.
    const Map operational = testing::mapFrom(R"({"schema_version":1,"width":1,"height":1,"name":"F",
        "tiles":[{"q":0,"r":0,"terrain":"plain"}],"river_edges":[]})");
    EXPECT_EQ(errorOf([&] { CountryGrid::build(operational, world.countries, nullptr, {}); }),
              "Laenderraster nur fuer Weltkarten");
    Countries many;
    // The index shares its cell with the marine flag and must stay distinct from noOwner, which
    // limits the number of countries. 32766 is the largest count accepted, and one more is
    // refused.
    many.entries.resize(32767);
    EXPECT_EQ(errorOf([&] { CountryGrid::build(world.map, many, nullptr, {}); }),
              "Zu viele Laender fuer das Laenderraster");
    many.entries.resize(32766);
    EXPECT_NO_THROW(CountryGrid::build(world.map, many, nullptr, {}));
    // Differs from world in its width, 5 against 6. Its water file lists no countries, so the size
    // is what makes build refuse it.
    const testing::PictureWorld other = pictureWorld({"~~~~~", "~~~~~", "~~~~~", "~~~~~"}, 1);
    const WaterTerritories water = WaterTerritories::load(
        other.map, other.countries,
        testing::writeFile("water.json", R"({"schema_version":1,"width":5,"height":4,"countries":[],"spans":[]})"));
    EXPECT_EQ(errorOf([&] { CountryGrid::build(world.map, world.countries, &water, {}); }),
              "Gewaesser-Laender passen nicht zum Laenderraster");
}

TEST_F(LayeredWorld, WaterTerritoriesOfAnotherCountryListAreRefused) {
    // The spans name country A, which an empty country list does not have.
    testing::PictureWorld shorter = world;
    // The map stays the same, so the sizes agree and the refusal can come from the country list
    // alone.
    shorter.countries.entries.clear();
    EXPECT_EQ(errorOf([&] { build(shorter, &water); }), "Gewaesser-Laender passen nicht zum Laenderraster");
}

TEST(CountryGrid, QueriesOfAnotherMapOrAnEmptyGridAnswerNothing) {
    const testing::PictureWorld world = pictureWorld({"~~~~~~", "~AA~~~", "~~~~~~", "~~~~~~"}, 1);
    // Has one row more than world but the same A fields, so an empty answer below comes from the
    // size of the map and not from an unowned field.
    const testing::PictureWorld other = pictureWorld({"~~~~~~", "~AA~~~", "~~~~~~", "~~~~~~", "~~~~~~"}, 1);
    const CountryGrid grid = build(world);
    const Hex field = world.map.hexAt(1, 1);
    EXPECT_EQ(grid.territory(world.map, field), 0u);
    EXPECT_EQ(grid.owner(other.map, field), none);
    EXPECT_EQ(grid.territory(other.map, field), none);
    EXPECT_TRUE(grid.outline(other.map, 0).empty());
    EXPECT_TRUE(grid.outlineLines(other.map, 0, 512).empty());
    EXPECT_TRUE(grid.outline(world.map, 1).empty());  // unknown country
    EXPECT_EQ(grid.rows(1), std::nullopt);
    // A grid that was never built has to answer queries as well, without reading any cell.
    const CountryGrid empty;
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(empty.owner(world.map, field), none);
    EXPECT_TRUE(empty.holes(world.map).empty());
}

// With y growing downwards, corner 0 is the top one and the numbers run clockwise. The east edge
// therefore leads from corner 1 to corner 2.
TEST(CountryGrid, OutlineRunsClockwiseHeadToTail) {
    const testing::PictureWorld world = pictureWorld({"~~~~~~", "~~A~~~", "~~~~~~", "~~~~~~"}, 2);
    const CountryGrid grid = build(world);
    const std::vector<std::array<Point, 2>> edges = grid.outline(world.map, 0);
    ASSERT_EQ(edges.size(), 6u);
    const std::array<Point, 6> expected = corners(world.map.hexAt(2, 1));
    // East first: from the upper right corner down to the lower right one.
    EXPECT_DOUBLE_EQ(edges[0][0].x, expected[1].x);
    EXPECT_DOUBLE_EQ(edges[0][1].y, expected[2].y);
    const std::vector<std::vector<Point>> lines = grid.outlineLines(world.map, 0, 512);
    ASSERT_EQ(lines.size(), 1u);
    // Six edges joined head to tail give seven points, because a closed line repeats its first
    // point at the end.
    ASSERT_EQ(lines[0].size(), 7u);
    EXPECT_DOUBLE_EQ(lines[0].front().x, lines[0].back().x);
    EXPECT_DOUBLE_EQ(lines[0].front().y, lines[0].back().y);
    EXPECT_TRUE(grid.outline(world.map, 1).empty());  // a country without territory
}

TEST(CountryGrid, OutlineLinesAreSplitAtTheMaximumAndJoined) {
    // A strip of 249 fields has a closed border of 998 edges: 999 points with the first repeated.
    std::vector<std::string> picture(4, std::string(252, '~'));
    // Columns 1 to 249 of 252, which keeps the strip away from the date line. Each field has 6
    // edges and each of the 248 contacts hides 2 of them: 249 * 6 - 248 * 2 = 998.
    picture[1].replace(1, 249, std::string(249, 'A'));
    const testing::PictureWorld world = pictureWorld(picture, 1);
    const CountryGrid grid = build(world);
    ASSERT_EQ(grid.outline(world.map, 0).size(), 998u);
    const std::vector<std::vector<Point>> lines = grid.outlineLines(world.map, 0, 512);
    ASSERT_EQ(lines.size(), 2u);
    // 512 points carry 511 edges and leave 487, which need 488 points. The point at the cut
    // appears in both lines, so no edge is lost between them.
    EXPECT_EQ(lines[0].size(), 512u);
    EXPECT_EQ(lines[1].size(), 488u);
    EXPECT_DOUBLE_EQ(lines[1].front().x, lines[0].back().x);
    EXPECT_DOUBLE_EQ(lines[1].front().y, lines[0].back().y);
    // The second line ends where the first one began, so the two together still close the border.
    EXPECT_DOUBLE_EQ(lines[1].back().x, lines[0].front().x);

    // A band around the whole world has two open borders that start at the date line.
    const testing::PictureWorld band = pictureWorld({"~~~~~~~~", "AAAAAAAA", "~~~~~~~~", "~~~~~~~~"}, 1);
    const std::vector<std::vector<Point>> open = build(band).outlineLines(band.map, 0, 512);
    ASSERT_EQ(open.size(), 2u);
    for (const std::vector<Point>& line : open) {
        // Each of the 8 fields adds two edges to a border, and 16 edges make 17 points.
        EXPECT_EQ(line.size(), 17u);
        // The ends are one world width apart instead of meeting. The absolute value is needed
        // because the two borders run in opposite directions.
        EXPECT_NEAR(std::abs(line.back().x - line.front().x), band.map.period(), 1e-9);
    }
}

TEST(CountryGrid, OutlineLinesTraceEveryEdgeOnceHeadToTail) {
    // Country A wraps around the date line, reaches the first and the last row, has a part of its
    // own, a bay and country B inside it; B touches A along part of its border only.
    const testing::PictureWorld world = pictureWorld({"AA~~~~~~~~AA", "AAA~~~AA~~AA", "A~AA~~~~~AAA",
                                                      "AABBA~~~~AAA", "AAAB~~~~~~~A", "~AA~~~~~~~AA"},
                                                     2);
    const CountryGrid grid = build(world);
    for (const std::size_t country : {std::size_t{0}, std::size_t{1}}) {
        // With 3 points a line holds at most two edges, so the borders are cut again and again;
        // 512 tries the same borders with long lines.
        for (const std::size_t maximum : {std::size_t{3}, std::size_t{512}}) {
            SCOPED_TRACE(::testing::Message() << "country " << country << ", at most " << maximum << " points");
            std::vector<std::array<Point, 2>> edges = grid.outline(world.map, country);
            ASSERT_FALSE(edges.empty());
            // Compares start with start and end with end, so a step that runs against the
            // direction of its edge finds no match.
            const auto sameEdge = [](const std::array<Point, 2>& a, const std::array<Point, 2>& b) {
                return std::abs(a[0].x - b[0].x) < 1e-9 && std::abs(a[0].y - b[0].y) < 1e-9 &&
                       std::abs(a[1].x - b[1].x) < 1e-9 && std::abs(a[1].y - b[1].y) < 1e-9;
            };
            for (const std::vector<Point>& line : grid.outlineLines(world.map, country, maximum)) {
                ASSERT_GE(line.size(), 2u);
                EXPECT_LE(line.size(), maximum);
                for (std::size_t i = 1; i < line.size(); ++i) {
                    const std::array<Point, 2> step{line[i - 1], line[i]};
                    const auto found = std::find_if(edges.begin(), edges.end(),
                                                    [&](const auto& edge) { return sameEdge(edge, step); });
                    // Has to stop the test here, because erasing the end iterator is undefined.
                    ASSERT_NE(found, edges.end()) << "a step along no edge, or along one twice";
                    // Removing the edge makes a second pass along it fail, and whatever remains
                    // after the last line was never traced.
                    edges.erase(found);
                }
            }
            EXPECT_TRUE(edges.empty()) << edges.size() << " edges on no line";
        }
    }
}

}  // namespace
}  // namespace zalvek
