// Builds the country grid of a full-size world (8192 x 3906 fields) from a generated political
// map shaped like the real one: a few hundred countries with shared jagged borders, islands,
// enclaves, coastal national and marine waters, land supplements along the coasts, lakes and
// cities. Reports each phase's milliseconds, the heap peak of the build and the process peak,
// and separately the cost and allocations of one Countries::at look-up per hover.

#include "CountryGrid.hpp"
#include "PeakMemory.hpp"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <sstream>
#include <string>

namespace {

// Heap accounting for the whole program: allocation count, live bytes and their peak. Atomic,
// as the build allocates on worker threads too.
std::atomic<std::size_t> allocations = 0;
// Bytes are counted as malloc_usable_size reports them, which can exceed the size asked for. The
// three counters are constant-initialised, so they are ready for allocations made while other
// static objects are still being built.
std::atomic<std::size_t> liveBytes = 0;
// The highest liveBytes since the last reset; buildCountryGrid sets it back to the current level
// before every build.
std::atomic<std::size_t> peakBytes = 0;

}  // namespace

void* operator new(std::size_t size) {
    // malloc(0) may return null, which would be mistaken for failure here, so an empty request
    // takes one byte.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    ++allocations;
    // The atomic += returns the new total, so live is this thread's own reading even when other
    // threads allocate at the same moment.
    const std::size_t live = liveBytes += malloc_usable_size(p);
    std::size_t peak = peakBytes;
    // A failed exchange reloads peak with the current value. The loop therefore ends either when
    // this thread has stored its total or when another thread has stored one at least as high, and
    // the peak never drops here.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

// GCC cannot see that this operator new allocates with malloc, once both are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        // The size has to be read before free, as the block may not be inspected afterwards. It is
        // the same measure that operator new added, so the two cancel out.
        liveBytes -= malloc_usable_size(p);
        std::free(p);
    }
}
#pragma GCC diagnostic pop

// The size passed in is ignored because it is the requested one; subtracting it would let
// liveBytes drift away from what operator new added.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace zalvek;

// Both sizes are repeated as literals in mapDocument, in writeWater and in the "w8192" rows of
// World, so they must be changed together.
constexpr int width = 8192;
constexpr int height = 3906;

// Countries tile a band of jittered cells; some cells are left out as ocean.
constexpr int cellColumns = 24;
constexpr int cellRows = 16;
constexpr double cellWidth = 14.0;
constexpr double cellHeight = 8.0;
// With 24 columns of 14 degrees and 16 rows of 8, the unjittered corners span longitudes -168 to
// 168 and latitudes -56 to 72.
constexpr double west = -168.0;
constexpr double south = -56.0;
constexpr int borderDepth = 11;  // 2^11 segments per shared border

// Generates the countries from one random engine with a fixed seed. An added or removed draw
// shifts every draw after it and so changes the rest of the world. The construction order matters
// too: countries need the vertices, and islands are handed out to countries that already exist.
class PoliticalWorld {
public:
    PoliticalWorld() : random_(20261220) {
        makeVertices();
        makeCountries();
        makeIslands();
    }

    Countries countries;
    // Polygon points over all countries, reported as a counter; whoever adds a polygon without
    // addCountry must add its points here.
    std::size_t points = 0;

private:
    // A jagged border by midpoint displacement, the same for both countries that share it.
    std::vector<Point> border(Point a, Point b, int depth) {
        // Each level puts a new point between two neighbours, moved at right angles to their
        // segment by a random share of its length. From (0, 0) to (14, 0) with a shift of 0.1 the
        // new point is (7, 1.4). Segments double per level while the shifts shrink with them.
        std::vector<Point> line{a, b};
        std::normal_distribution<double> offset(0.0, 0.18);
        for (int level = 0; level < depth; ++level) {
            std::vector<Point> finer;
            finer.reserve(line.size() * 2);
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const Point p = line[i];
                const Point q = line[i + 1];
                const double shift = offset(random_);
                finer.push_back(p);
                finer.push_back({(p.x + q.x) / 2 - (q.y - p.y) * shift, (p.y + q.y) / 2 + (q.x - p.x) * shift});
            }
            finer.push_back(line.back());
            line = std::move(finer);
        }
        // The end point is dropped so that borders can be joined into a ring without repeating a
        // corner; depth 11 leaves 2048 points.
        line.pop_back();
        return line;
    }

    const std::vector<Point>& sharedBorder(int from, int to) {
        // The smaller vertex comes first, so both neighbours find the same line whichever way they
        // walk along it. The line is stored running from the smaller to the larger vertex.
        const auto key = std::make_pair(std::min(from, to), std::max(from, to));
        auto found = borders_.find(key);
        if (found == borders_.end()) {
            found = borders_.emplace(key, border(vertices_[key.first], vertices_[key.second], borderDepth)).first;
        }
        // The reference stays valid when more borders are added, as std::map does not move its
        // elements.
        return found->second;
    }

    void appendBorder(std::vector<Point>& ring, int from, int to) {
        const std::vector<Point>& line = sharedBorder(from, to);
        if (from < to) {
            ring.insert(ring.end(), line.begin(), line.end());
        } else {
            // Walking backwards, the stored line lacks its end, which is the vertex this walk
            // starts from, so that is added first. The reversed copy then stops one short, leaving
            // out the line's first point, the vertex where the next border begins. Either
            // direction thus adds the start and omits the end.
            ring.push_back(vertices_[from]);
            ring.insert(ring.end(), line.rbegin(), line.rend() - 1);
        }
    }

    void makeVertices() {
        // Jitter of 3 degrees in cells 14 wide, and of 2 in cells 8 high, leaves neighbouring
        // corners at least 8 and 4 degrees apart, so they cannot change places.
        std::uniform_real_distribution<double> jitterX(-3.0, 3.0);
        std::uniform_real_distribution<double> jitterY(-2.0, 2.0);
        for (int j = 0; j <= cellRows; ++j) {
            for (int i = 0; i <= cellColumns; ++i) {
                // Stored row by row with cellColumns + 1 corners each, the order the index
                // arithmetic in makeCountries relies on.
                vertices_.push_back(
                    {west + i * cellWidth + jitterX(random_), south + j * cellHeight + jitterY(random_)});
            }
        }
    }

    static CountryPolygon polygon(std::vector<std::vector<Point>> rings) {
        // The box starts inside out, so the first point replaces both corners.
        CountryPolygon result{std::move(rings), {180, 90}, {-180, -90}};
        for (const auto& ring : result.rings) {
            for (Point p : ring) {
                // p is a copy: the clamping limits the box only, and the ring keeps its points as
                // given.
                p.x = std::clamp(p.x, -180.0, 180.0);
                p.y = std::clamp(p.y, -90.0, 90.0);
                result.minimum = {std::min(result.minimum.x, p.x), std::min(result.minimum.y, p.y)};
                result.maximum = {std::max(result.maximum.x, p.x), std::max(result.maximum.y, p.y)};
            }
        }
        return result;
    }

    std::vector<Point> blob(Point centre, double radius, int count) {
        std::uniform_real_distribution<double> wobble(0.75, 1.25);
        std::vector<Point> ring;
        for (int k = 0; k < count; ++k) {
            // The angle stops one step short of the full circle, so the first point is not
            // repeated at the end. The radius varies between 0.75 and 1.25 times the given one.
            const double angle = 2 * pi * k / count;
            const double r = radius * wobble(random_);
            ring.push_back({std::clamp(centre.x + r * std::cos(angle), -180.0, 180.0),
                            std::clamp(centre.y + r * std::sin(angle), -90.0, 90.0)});
        }
        return ring;
    }

    void addCountry(std::vector<CountryPolygon> polygons) {
        std::string id = "C";
        // The number is the country's position in entries, which makes the id unique.
        id += std::to_string(countries.entries.size());
        for (const auto& p : polygons) {
            // Counted before the polygons are moved into the new entry.
            for (const auto& ring : p.rings) {
                points += ring.size();
            }
        }
        countries.entries.push_back({id, id, std::move(polygons), "country", id});
    }

    void makeCountries() {
        std::bernoulli_distribution ocean(0.25);
        std::bernoulli_distribution enclave(0.12);
        std::vector<std::vector<Point>> enclaves;
        for (int j = 0; j < cellRows; ++j) {
            for (int i = 0; i < cellColumns; ++i) {
                if (ocean(random_)) {
                    continue;
                }
                // Corners of the cell, with 25 vertices to a row. Column 2 of row 1 has v00 = 27,
                // v10 = 28, v11 = 53 and v01 = 52; the four calls below walk round them in that
                // order and close the ring.
                const int v00 = j * (cellColumns + 1) + i;
                const int v10 = v00 + 1;
                const int v11 = v10 + cellColumns + 1;
                const int v01 = v00 + cellColumns + 1;
                std::vector<std::vector<Point>> rings(1);
                appendBorder(rings[0], v00, v10);
                appendBorder(rings[0], v10, v11);
                appendBorder(rings[0], v11, v01);
                appendBorder(rings[0], v01, v00);
                if (enclave(random_)) {
                    const Point centre{west + (i + 0.5) * cellWidth, south + (j + 0.5) * cellHeight};
                    // The second ring is a hole in the country; its outline is kept so that an
                    // enclave can fill it exactly.
                    rings.push_back(blob(centre, 1.2, 512));
                    enclaves.push_back(rings.back());
                }
                addCountry({polygon(std::move(rings))});
            }
        }
        // Every second hole is an enclave country of its own; the others stay gaps (lakes).
        for (std::size_t k = 0; k < enclaves.size(); k += 2) {
            addCountry({polygon({enclaves[k]})});
        }
    }

    void makeIslands() {
        std::uniform_real_distribution<double> longitude(-179.0, 179.0);
        std::uniform_real_distribution<double> latitude(-60.0, 78.0);
        std::uniform_real_distribution<double> radius(0.15, 1.5);
        std::uniform_int_distribution<int> pointsPerIsland(48, 256);
        // Taken before the island countries are added, so the 2400 extra islands go to mainland
        // and enclave countries only.
        const std::size_t mainland = countries.entries.size();
        std::uniform_int_distribution<std::size_t> owner(0, mainland - 1);
        for (int k = 0; k < 60; ++k) {
            addCountry(
                {polygon({blob({longitude(random_), latitude(random_)}, radius(random_), pointsPerIsland(random_))})});
        }
        for (int k = 0; k < 2400; ++k) {
            // The reference holds because this loop adds polygons but no entries.
            Country& country = countries.entries[owner(random_)];
            country.polygons.push_back(
                polygon({blob({longitude(random_), latitude(random_)}, radius(random_), pointsPerIsland(random_))}));
            points += country.polygons.back().rings[0].size();
        }
    }

    std::mt19937 random_;
    std::vector<Point> vertices_;
    std::map<std::pair<int, int>, std::vector<Point>> borders_;
};

// The rows are inserted unescaped, so they must be plain run-length text such as "p2w3".
std::string mapDocument(const std::vector<std::string>& rows) {
    std::string document = R"({"schema_version":3,"width":8192,"height":3906,"name":"Erde",)"
                           R"("layout":"odd-r","wrap_horizontal":true,"kind":"world","terrain_rows":[)";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        document += r ? ",\"" : "\"";
        document += rows[r];
        document += '"';
    }
    return document + R"(],"river_edges":[]})";
}

Map loadMap(const std::vector<std::string>& rows) {
    std::istringstream input(mapDocument(rows));
    return Map::load(input);
}

std::string encodeRow(const std::vector<bool>& water) {
    std::string row;
    // Each pass turns one run of equal fields into a letter and a length: two land fields followed
    // by three of water give "p2w3".
    for (std::size_t start = 0; start < water.size();) {
        std::size_t end = start;
        while (end < water.size() && water[end] == water[start]) {
            ++end;
        }
        row += water[start] ? 'w' : 'p';
        row += std::to_string(end - start);
        start = end;
    }
    return row;
}

// Takes the half-open range from start to end but writes its length: row 5, fields 10 to 12, owner
// 3 becomes "[5,10,2,3]".
std::string spanText(int row, int start, int end, std::size_t owner) {
    std::ostringstream text;
    text << '[' << row << ',' << start << ',' << end - start << ',' << owner << ']';
    return text.str();
}

// The world map, its water territories and cities, derived from the polygon raster: land where a
// country's polygons lie, a fringe of land beyond some coasts given by land supplements, lakes,
// and national and marine water along every coast.
struct World {
    PoliticalWorld political;
    Map map;
    WaterTerritories water;
    std::vector<City> cities;

    World() {
        // An all-water map without territories or cities makes the raster show the polygons alone;
        // the real terrain is then derived from it.
        const Map ocean = loadMap(std::vector<std::string>(height, "w8192"));
        const CountryGrid raster = CountryGrid::build(ocean, political.countries, nullptr, {});
        std::mt19937 random(7);
        std::bernoulli_distribution fringe(0.3);
        std::vector<std::string> terrain;
        std::string spans, marine, land;
        // This local hides the member of the same name until the constructor ends; the member is
        // filled by writeWater.
        std::vector<bool> water(width);
        std::vector<std::uint16_t> owner(width);
        const auto add = [](std::string& layer, const std::string& span) {
            layer += layer.empty() ? "" : ",";
            layer += span;
        };
        for (int row = 0; row < height; ++row) {
            for (int c = 0; c < width; ++c) {
                owner[c] = raster.cell(c, row);
                water[c] = owner[c] == CountryGrid::noOwner;
            }
            // Runs of water between two land fields: a land fringe, then national waters.
            for (int c = 0; c < width;) {
                if (!water[c]) {
                    ++c;
                    continue;
                }
                const int start = c;
                while (c < width && water[c]) {
                    ++c;
                }
                const int end = c;
                // The left neighbour's land and waters end at the middle and the right neighbour's
                // begin there. A run from 100 to 200 without a fringe gives national water 100 to
                // 124 and 176 to 200, marine water 100 to 116 and 184 to 200, and open sea
                // between.
                const int middle = (start + end) / 2;
                int left = start;
                // start > 0 guards owner[start - 1]. A run of one field has middle == start, so it
                // gets no fringe and goes to the right neighbour if there is one.
                if (start > 0 && middle > start && fringe(random)) {
                    left = std::min(middle, start + 2);
                    add(land, spanText(row, start, left, owner[start - 1]));
                    // The fringe becomes land in the terrain while the raster still has no owner
                    // for it; only the land span names one.
                    std::fill(water.begin() + start, water.begin() + left, false);
                }
                if (start > 0 && left < middle) {
                    const int band = std::min(middle, left + 24);
                    add(spans, spanText(row, left, band, owner[start - 1]));
                    add(marine, spanText(row, left, std::min(band, left + 16), owner[start - 1]));
                }
                // A run reaching the last column has no right neighbour in the row. Runs are not
                // joined across the map's edge, although the map wraps.
                if (end < width && middle < end) {
                    const int band = std::max(middle, end - 24);
                    add(spans, spanText(row, band, end, owner[end]));
                    add(marine, spanText(row, std::max(band, end - 16), end, owner[end]));
                }
            }
            terrain.push_back(encodeRow(water));
        }
        // The map comes first, as the water territories are loaded against it and the cities are
        // placed on its land.
        map = loadMap(terrain);
        writeWater(spans, marine, land);
        makeCities();
    }

    void writeWater(const std::string& spans, const std::string& marine, const std::string& land) {
        std::string codes;
        // The codes keep the order of entries, because the spans name their owners by number.
        for (const Country& country : political.countries.entries) {
            codes += codes.empty() ? "\"" : ",\"";
            codes += country.id;
            codes += '"';
        }
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "country-grid-water.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is loaded.
        std::ofstream(path) << R"({"schema_version":1,"width":8192,"height":3906,"countries":[)" << codes
                            << R"(],"spans":[)" << spans << R"(],"marine_spans":[)" << marine
                            << R"(],"land_spans":[)" << land << "]}";
        water = WaterTerritories::load(map, political.countries, path);
        std::filesystem::remove(path);
    }

    // Cities lie on land, within a fraction of a field of a land field's centre.
    void makeCities() {
        std::mt19937 random(11);
        std::uniform_int_distribution<int> column(0, width - 1);
        std::uniform_int_distribution<int> row(0, height - 1);
        std::uniform_real_distribution<double> offset(-0.015, 0.015);
        // Draws fields until enough have hit land, so water costs only another try. One field may
        // receive several cities.
        while (cities.size() < 20000) {
            const Hex h = map.hexAt(column(random), row(random));
            if (map.at(h).terrain != Terrain::Water) {
                const Point centre = map.geography(h);
                cities.push_back({std::to_string(cities.size()), "Stadt",
                                  {centre.x + offset(random), centre.y + offset(random)}});
            }
        }
    }
};

const World& world() {
    // Built on first use and shared by both benchmarks, which fetch it before their timed loops.
    static const World instance;
    return instance;
}

void buildCountryGrid(benchmark::State& state) {
    const World& w = world();
    CountryGrid::Statistics statistics;
    double heapMiB = 0;
    for (auto _ : state) {
        // The world is already part of liveBytes, so subtracting this level leaves what the build
        // itself adds. The grid dies at the end of each pass, so the next one starts without it.
        const std::size_t before = liveBytes;
        peakBytes = liveBytes.load();
        const CountryGrid grid = CountryGrid::build(w.map, w.political.countries, &w.water, w.cities);
        heapMiB = (peakBytes - before) / 1048576.0;
        // Copied out because the grid does not outlive the pass; the counters show the last build.
        statistics = grid.statistics();
        benchmark::DoNotOptimize(grid.cell(0, 0));
    }
    state.counters["countries"] = static_cast<double>(w.political.countries.entries.size());
    state.counters["polygon_points"] = static_cast<double>(w.political.points);
    state.counters["polygon_ms"] = statistics.polygonMilliseconds;
    state.counters["water_ms"] = statistics.waterMilliseconds;
    state.counters["enclosed_ms"] = statistics.enclosedMilliseconds;
    state.counters["polygon_fields"] = static_cast<double>(statistics.polygonFields);
    state.counters["water_fields"] = static_cast<double>(statistics.waterFields);
    state.counters["marine_fields"] = static_cast<double>(statistics.marineFields);
    state.counters["land_fields"] = static_cast<double>(statistics.landFields);
    state.counters["settlement_fields"] = static_cast<double>(statistics.settlementFields);
    state.counters["enclosed_components"] = static_cast<double>(statistics.enclosedComponents);
    state.counters["enclosed_fields"] = static_cast<double>(statistics.enclosedFields);
    state.counters["open_components"] = static_cast<double>(statistics.openComponents);
    state.counters["build_heap_peak_MiB"] = heapMiB;
    state.counters["process_peak_MiB"] = peakMemoryMiB();
}

// A fixed count keeps the library from choosing its own number of these long builds.
BENCHMARK(buildCountryGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// One look-up per hovered point, across the whole world.
void countryAt(benchmark::State& state) {
    const Countries& countries = world().political.countries;
    std::mt19937 random(3);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0);
    // Drawn beforehand, so the loop times look-ups and not the random numbers; the index wraps
    // after 4096 points.
    std::vector<Point> points(4096);
    for (Point& p : points) {
        p = {longitude(random), latitude(random)};
    }
    std::size_t i = 0;
    // Read after the points are allocated, so their memory is not charged to the queries.
    const std::size_t before = allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(countries.at(points[i++ % points.size()]));
    }
    state.counters["allocations_per_query"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}

BENCHMARK(countryAt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
