#pragma once

#include "../engine/CountryGridFixtures.hpp"
#include "../engine/GeoFixtures.hpp"
#include "Client.hpp"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zalvek::testing {

// A 24 x 12 world drawn as text (storage columns; see pictureWorld): Testland (A, a state) west
// of a sea, Nebenland (B, dependent) and Streitland (C, disputed) east of it. Fields are 15
// degrees wide and high, so a field's centre is at longitude 15 column - 180 (+ 7.5 in odd
// rows) and latitude 82.5 - 15 row.
inline const std::vector<std::string>& countryPicture() {
    static const std::vector<std::string> picture = {
        "........................",  // 0
        "........................",  // 1
        "..AAAAA~~~~~BBBB........",  // 2
        "..AAAAAaa~~~BBBB........",  // 3
        "..AAAAAaa~~~..CCCC......",  // 4
        "..AA~AA~~~~~..CCCC......",  // 5: a lake inside Testland
        "..AAAAA~~~~~............",  // 6
        "........~~~~............",  // 7
        "........~~~~............",  // 8
        "........................",  // 9
        "........................",  // 10
        "........................",  // 11
    };
    return picture;
}

// The geographic rectangle of one field, a little smaller than the field.
inline std::string fieldRing(int column, int row) {
    const double longitude = column * 15.0 + (row % 2) * 7.5 - 180.0;
    const double latitude = 82.5 - 15.0 * row;
    const auto point = [](double x, double y) { return "[" + std::to_string(x) + "," + std::to_string(y) + "]"; };
    return "[[" + point(longitude - 5, latitude - 5) + "," + point(longitude + 5, latitude - 5) + "," +
           point(longitude + 5, latitude + 5) + "," + point(longitude - 5, latitude + 5) + "]]";
}

// The waters of the picture world:
// - seas: "Kleiner fjord" (no kind) over national water at (7, 4), the "Lagune" (lagoon) over
//   national water at (8, 4), then the "Nordsee" over the whole sea;
// - lakes: "Bergsee" listed at (4, 5), the river arm "Alter Arm" at (10, 7), unnamed inland
//   water at (10, 8);
// - national waters: Testland's marine water at (7, 6) and interior water at (9, 7).
struct CountryWorld {
    std::filesystem::path data;
    std::unique_ptr<Client> client;

    explicit CountryWorld(const std::string& name) : data(testPath(name)) {
        std::filesystem::create_directories(data);
        PictureWorld world = pictureWorld(countryPicture(), 3);
        world.countries.entries[0].name = "Testland";
        world.countries.entries[1].name = "Nebenland";
        world.countries.entries[1].status = "dependent";
        world.countries.entries[2].name = "Streitland";
        world.countries.entries[2].status = "disputed";
        world.countries.entries.push_back({"D", "Leerland", {}, "country", "D"});
        write("countries.json", R"({"schema_version":1,"countries":[],"disputed_areas":[
            {"id":"Z","name":"Grenzstreifen","status":"claim","polygons":[)" + fieldRing(15, 4) + "]}]}");
        world.countries.disputedAreas = Countries::load(data / "countries.json").disputedAreas;

        City city;
        city.name = "Grenzstadt";
        city.geography = world.map.geography(world.map.hexAt(13, 2));  // in Nebenland
        client = std::make_unique<Client>(std::move(world.map), std::vector<City>{city});
        client->world.countries = std::move(world.countries);
        write("seas.json", R"({"schema_version":1,"areas":[
            {"id":"f","name":"Kleiner fjord","polygons":[)" + fieldRing(7, 4) + R"(]},
            {"id":"l","name":"Lagune","kind":"lagoon","polygons":[)" + fieldRing(8, 4) + R"(]},
            {"id":"n","name":"Nordsee","kind":"sea","polygons":[[[[-80,-45],[-2,-45],[-2,60],[-80,60]]]]}]})");
        write("lakes.json", R"({"schema_version":1,"width":24,"height":12,"areas":[
            {"id":"b","name":"Bergsee","polygons":[],"hex_spans":[[5,4,1]]},
            {"id":"r","name":"Alter Arm","kind":"river_arm","polygons":[],"hex_spans":[[7,10,1]]}],
            "water_hex_spans":[[8,10,1]]})");
        write("water-territories.json", R"({"schema_version":1,"width":24,"height":12,"countries":["A"],
            "spans":[[6,7,1,0],[7,9,1,0]],"marine_spans":[[6,7,1,0]],"interior_water_spans":[[7,9,1,0]]})");
        client->world.seas = Seas::load(data / "seas.json");
        client->world.lakes = Seas::load(data / "lakes.json");
        client->world.waterTerritories =
            WaterTerritories::load(client->world.map, client->world.countries, data / "water-territories.json");
        client->world.countryGrid = CountryGrid::build(client->world.map, client->world.countries,
                                                       &client->world.waterTerritories, client->world.cities);
    }

    void write(const std::string& file, const std::string& text) const { std::ofstream(data / file) << text; }

    // Flags of Testland, Nebenland and Streitland in plain red, green and blue.
    void loadFlags(SDL_Renderer* renderer) const {
        write("flags.json", R"(["A","B","C"])");
        const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> atlas(
            SDL_CreateRGBSurfaceWithFormat(0, 512, 24, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
        for (int i = 0; i < 3; ++i) {
            const SDL_Rect cell{32 * i, 0, 32, 24};
            SDL_FillRect(atlas.get(), &cell, SDL_MapRGBA(atlas->format, i == 0 ? 200 : 0, i == 1 ? 200 : 0,
                                                         i == 2 ? 200 : 0, 255));
        }
        SDL_SaveBMP(atlas.get(), (data / "flags.bmp").string().c_str());
        client->flags = CountryFlags::load(renderer, data / "flags.json", data / "flags.bmp");
    }

    // The screen position of a field's centre in the current view.
    Point screenOf(int column, int row) const {
        return client->camera.toScreen(hexToWorld(client->world.map.hexAt(column, row)));
    }

    void hoverAt(Point screen) const {
        client->mouse = screen;
        client->updateHover();
    }
};

}  // namespace zalvek::testing
