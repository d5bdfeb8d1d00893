/*
 * Generates the JSON documents of a small world as text, writes them to one directory and links
 * the graphics files beside them. SmallWorld::write drives it all: the private helpers return
 * fragments of JSON, which it joins into whole documents and saves under the names dataFile gives.
 * The shared cells, rows and river constants keep the documents in agreement, so moving a place
 * means checking the terrain, spans, units and polygons that count on it. Fragments are plain
 * string concatenation without escaping, so names and ids must contain no quotes or backslashes.
 */
#pragma once

#include "startup/DataFiles.hpp"
#include "WorldProjection.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zalvek::fuzzing {

// A data directory of a small wrapping world that loads like the default one: a continent
// with forest, hills, a lake and two cities, a river with a named bridge, two countries with
// national waters, a sea, urban fields, city parameters, and a short battle between three
// units a side. Fields are 5 degrees wide, so every place below has a field of its own.
class SmallWorld {
public:
    // 72 columns of 5 degrees close the full circle of 360.
    static constexpr int width = 72;
    static constexpr int height = 36;

    // Writes the documents into `directory` and links the files of the graphics step (the
    // bitmap atlases and the flag list that indexes one of them) from the default data directory.
    static void write(const std::filesystem::path& directory, const std::filesystem::path& defaultData) {
        std::filesystem::create_directories(directory);
        // Removing first lets write run again on a directory that already has the links, since
        // create_symlink fails on an existing name. The target is made absolute because a relative
        // one would be resolved from the link's own directory. The directory must differ from
        // defaultData, or the removal would delete the originals.
        for (const char* atlas : startupStep(Load::graphics).files) {
            std::filesystem::remove(directory / atlas);
            std::filesystem::create_symlink(std::filesystem::absolute(defaultData / atlas), directory / atlas);
        }
        const auto path = [&](Load load) { return directory / dataFile(load); };
        save(path(Load::map), world());
        save(path(Load::riverNames), header() + R"(,"names":["Donau"],"edges":[)" + riverList(false) + "]}");
        save(path(Load::cities),
             R"({"schema_version":1,"cities":[)" + city("wien", "Wien", vienna, true, 0) + "," +
                 city("budapest", "Budapest", budapest, true, 1) + "]}");
        // The city entry is built by the same call as in the cities document, so both agree on its
        // position. The last field has owner -1, which is no index into the cities list, unlike
        // the 0 of the other two.
        save(path(Load::urbanAreas),
             header() + R"(,"cities":[)" + city("wien", "Wien", vienna, true, 0) + R"(],"fields":[)" +
                 cell(vienna, 0, 0) + "," + cell(vienna, 1, 0) + "," + cell(vienna, 0, 1, -1) + "]}");
        // The two entries carry different optional-looking keys: the first has industry and
        // fortification, the second a population that differs from the 1000000 written by city().
        save(path(Load::cityParameters),
             R"({"schema_version":1,"cities":[{"id":"wien","size_class":4,"industry":5,"fortification":2},)"
             R"({"id":"budapest","size_class":3,"population":1700000}]})");
        // The rectangles meet at longitude 20, so the countries share a border without
        // overlapping.
        save(path(Load::countries),
             R"({"schema_version":1,"countries":[)" + country("AUT", "Oesterreich", -30, 20, 25, 60) + "," +
                 country("HUN", "Ungarn", 20, 60, 25, 60) + R"(],"disputed_areas":[]})");
        // The owned spans cover columns 30 to 37 for AUT (0) and 38 to 45 for HUN (1); the marine
        // span covers the same 16 fields in one piece.
        save(path(Load::waterTerritories),
             header() + R"(,"countries":["AUT","HUN"],"spans":[)" + span(seaRow, 30, 8, 0) + "," +
                 span(seaRow, 38, 8, 1) + R"(],"marine_spans":[)" + span(seaRow, 30, 16, 0) + "]}");
        save(path(Load::seas),
             header() + R"(,"areas":[{"id":"1","name":"Adria","kind":"sea","polygons":)" +
                 rectangle(0, 45, 5, 20) + "}]}");
        save(path(Load::lakes),
             header() + R"(,"areas":[{"id":"2","name":"Neusiedler See","kind":"lake","detail":true,)"
                        R"("hex_spans":[[)" + std::to_string(lake.row) + "," + std::to_string(lake.column) +
                 R"(,1]],"polygons":[]}],"water_hex_spans":[[)" + std::to_string(lake.row) + "," +
                 std::to_string(lake.column) + ",1]]}");
        // The default unit types with three units a side around the first city.
        nlohmann::json units = nlohmann::json::parse(std::ifstream(defaultData / dataFile(Load::army)));
        // Replaces just the unit list and keeps the rest of the parsed document, so the types kpz,
        // jaeger, aufkl and jpz must be defined there. The offsets give six different fields, from
        // column 37 to 43 and row 9 to 11, clear of the lake and the river.
        units["world_units"] = nlohmann::json::parse(
            "[" + unit(1, 0, "Panzerbataillon 1", "kpz", {-1, 1}) + "," +
            unit(2, 0, "Jaegerbataillon 2", "jaeger", {0, 2}) + "," + unit(3, 0, "Aufklaerer 3", "aufkl", {-2, 2}) +
            "," + unit(4, 1, "Rot Panzer 4", "kpz", {3, 1}) + "," + unit(5, 1, "Rot Jaeger 5", "jaeger", {3, 3}) +
            "," + unit(6, 1, "Rot Jagdpanzer 6", "jpz", {4, 2}) + "]");
        save(path(Load::army), units.dump());
        save(path(Load::battle),
             R"({"schema_version":1,"world":{"round_limit":4,"seed":7,"objectives":[)"
             R"({"name":"Wien",)" + geography(vienna, {0, 0}) + R"(},{"name":"Bruecke",)" +
                 geography(vienna, {2, 2}) + R"(}]}})");
    }

private:
    // A field by storage column and row.
    struct Cell {
        int column;
        int row;
    };
    static constexpr Cell vienna{39, 8};
    static constexpr Cell budapest{43, 9};
    static constexpr Cell lake{35, 10};
    static constexpr int riverRow = 12;
    // Must stay the first row south of the continent: terrain() ends the land just before it,
    // which makes the fields of the water spans water.
    static constexpr int seaRow = 15;

    static void save(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // Returns an object that is still open; the caller adds its members, starting with a comma,
    // and the closing brace.
    static std::string header() {
        return R"({"schema_version":1,"width":)" + std::to_string(width) + R"(,"height":)" + std::to_string(height);
    }

    // The tests run from special to general. The cities and the lake lie inside the continent, so
    // they must be matched before the land pattern would give them another letter.
    static char terrain(Cell c) {
        if (c.column == vienna.column && c.row == vienna.row) {
            return 'c';
        }
        if (c.column == budapest.column && c.row == budapest.row) {
            return 'c';
        }
        if (c.column == lake.column && c.row == lake.row) {
            return 'w';
        }
        if (c.row < 2 || c.row >= height - 2) {
            return 'i';
        }
        const bool continent = c.row >= 4 && c.row < seaRow && c.column >= 24 && c.column < 56;
        const bool south = c.row > seaRow + 3 && c.row < height - 6 && c.column >= 10 && c.column < 30;
        if (!continent && !south) {
            return 'w';
        }
        if (south) {
            return c.column % 5 == 0 ? 'b' : 'd';
        }
        // Mountains, which tanks cannot enter, only west of the units.
        static constexpr char land[] = "ppafhpsmpp";
        // The pattern has ten letters, so the remainder is a valid index. Column 42, row 11 gives
        // 294 + 33 = 327, index 7, an 'm' that becomes 'h' because the column is at least 30;
        // column 25, row 4 also gives 7 and stays 'm'.
        const char field = land[(c.column * 7 + c.row * 3) % 10];
        return field == 'm' && c.column >= 30 ? 'h' : field;
    }

    // Each row is run-length encoded as letter and count, and its counts add up to width: row 0 is
    // all ice and becomes "i72".
    static std::string world() {
        std::string rows;
        for (int r = 0; r < height; ++r) {
            std::string row;
            char current = terrain({0, r});
            int run = 0;
            for (int c = 0; c <= width; ++c) {
                // One step past the last column yields 0, which equals no terrain letter and so
                // forces the final run out.
                const char next = c < width ? terrain({c, r}) : 0;
                if (next == current) {
                    ++run;
                    continue;
                }
                row += current + std::to_string(run);
                current = next;
                run = 1;
            }
            rows += (r ? ",\"" : "\"") + row + "\"";
        }
        return R"({"schema_version":3,"width":)" + std::to_string(width) + R"(,"height":)" + std::to_string(height) +
               R"(,"name":"Kleine Welt","layout":"odd-r","wrap_horizontal":true,"kind":"world","terrain_rows":[)" +
               rows + R"(],"river_edges":[)" + riverList(true) + R"(],"bridge_names":[)" + bridgeEdge() +
               R"(,["Reichsbruecke","Nordbruecke"]]]})";
    }

    // The river runs between riverRow and the row below it, zig-zagging east; the edge with
    // index bridgeIndex carries a bridge.
    static constexpr int riverStart = 30;
    static constexpr int riverEdges = 16;
    static constexpr int bridgeIndex = 7;

    // Gives the two fields an edge separates as q,r,q,r. Here q is the column minus half the row,
    // so subtracting riverRow / 2 turns a column into q. Index 0 gives 24,12,24,13, index 1 gives
    // 25,12,24,13 and index 2 gives 25,12,25,13: the upper and the lower field advance in turn,
    // which keeps the edges connected.
    static std::string riverEnds(int index) {
        const int q = riverStart + index / 2 - riverRow / 2;
        const int upper = q + index % 2;
        return std::to_string(upper) + "," + std::to_string(riverRow) + "," + std::to_string(q) + "," +
               std::to_string(riverRow + 1);
    }

    // The bracket stays open on purpose: world() appends the pair of names and closes it.
    static std::string bridgeEdge() { return "[" + riverEnds(bridgeIndex); }

    // Writes the same edges in two forms, objects for the map and number arrays for the river
    // names, so that the two documents cannot drift apart. The trailing 0 of an array matches the
    // single entry in names.
    static std::string riverList(bool mapEdges) {
        std::string list;
        for (int i = 0; i < riverEdges; ++i) {
            std::istringstream ends(riverEnds(i));
            int aq, ar, bq, br;
            char comma;
            ends >> aq >> comma >> ar >> comma >> bq >> comma >> br;
            list += i ? "," : "";
            if (mapEdges) {
                // The integer division splits the 16 edges into width classes: indices 0 to 5 get
                // 1, 6 to 10 get 2 and 11 to 15 get 3. The bridge at index 7 thus crosses class 2.
                list += R"({"a":{"q":)" + std::to_string(aq) + R"(,"r":)" + std::to_string(ar) + R"(},"b":{"q":)" +
                        std::to_string(bq) + R"(,"r":)" + std::to_string(br) + R"(},"width_class":)" +
                        std::to_string(1 + i * 3 / riverEdges) + (i == bridgeIndex ? R"(,"bridge":true})" : "}");
            } else {
                list += "[" + riverEnds(i) + ",0]";
            }
        }
        return list;
    }

    // Longitude and latitude of the centre of a field `offset` (columns, rows) from `c`.
    static std::string geography(Cell c, Cell offset) {
        const int column = c.column + offset.column;
        const int row = c.row + offset.row;
        // Odd rows sit half a column further east in the odd-r layout. Offset {-1, 1} from column
        // 39, row 8 is row 9, so it uses column 38.5.
        const double longitude = longitudeOfColumn(column + (row % 2) * 0.5, width);
        const double latitude = latitudeOfRow(row, height);
        char text[96];
        std::snprintf(text, sizeof text, R"("longitude":%.3f,"latitude":%.3f)", longitude, latitude);
        return text;
    }

    static std::string city(const char* id, const char* name, Cell c, bool capital, int tier) {
        return std::string(R"({"id":")") + id + R"(","name":")" + name + R"(",)" + geography(c, {0, 0}) +
               R"(,"capital":)" + (capital ? "true" : "false") + R"(,"tier":)" + std::to_string(tier) +
               R"(,"population":1000000,"size_class":3})";
    }

    static std::string unit(int id, int side, const char* name, const char* type, Cell offset) {
        return R"({"id":)" + std::to_string(id) + R"(,"side":)" + std::to_string(side) + R"(,"name":")" + name +
               R"(","type":")" + type + R"(",)" + geography(vienna, offset) + "}";
    }

    // Row comes before column here, the reverse of Cell's member order; span() does the same.
    static std::string cell(Cell c, int columnOffset, int rowOffset, int owner = 0) {
        return "[" + std::to_string(c.row + rowOffset) + "," + std::to_string(c.column + columnOffset) + "," +
               std::to_string(owner) + "]";
    }

    static std::string span(int row, int start, int count, int owner) {
        return "[" + std::to_string(row) + "," + std::to_string(start) + "," + std::to_string(count) + "," +
               std::to_string(owner) + "]";
    }

    // One polygon of one ring: the rectangle between two longitudes and two latitudes.
    static std::string rectangle(int west, int east, int south, int north) {
        // The corners run south-west, south-east, north-east, north-west, and the first is not
        // repeated. The outermost bracket is the polygon list itself, so callers place the result
        // directly after the polygons key.
        const auto point = [](int x, int y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; };
        return "[[[" + point(west, south) + "," + point(east, south) + "," + point(east, north) + "," +
               point(west, north) + "]]]";
    }

    static std::string country(const char* id, const char* name, int west, int east, int south, int north) {
        return std::string(R"({"id":")") + id + R"(","name":")" + name + R"(","status":"country","polygons":)" +
               rectangle(west, east, south, north) + "}";
    }
};

}  // namespace zalvek::fuzzing
