// The start-up loads independent data files at the same time, yet a failure is reported at its
// own step: with several files broken, the first failing step in the fixed order wins.
#include "Canvas.hpp"
#include "Client.hpp"
#include "startup/WorldStartup.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace zalvek {
namespace {

const std::filesystem::path data = ZALVEK_DATA_DIR;

// A data directory holding only the given files of the bundled world, beside a tiny field map.
class PartialData {
public:
    explicit PartialData(const std::vector<std::string>& files)
        : directory_(std::filesystem::temp_directory_path() / ("zalvek-partial-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        for (const std::string& file : files) {
            std::filesystem::copy_file(data / file, directory_ / file);
        }
        std::ofstream(map()) << R"({"schema_version":1,"width":2,"height":1,"name":"Feld","tiles":[)"
                             << R"({"q":0,"r":0,"terrain":"plain"},{"q":1,"r":0,"terrain":"forest"}],)"
                             << R"("river_edges":[]})";
    }
    ~PartialData() { std::filesystem::remove_all(directory_); }

    std::filesystem::path directory() const { return directory_; }
    std::filesystem::path map() const { return directory_ / "feld.json"; }

private:
    std::filesystem::path directory_;
};

// The message the start-up on that many threads ends with, or empty when it succeeds.
std::string startFailure(SDL_Renderer* renderer, const PartialData& files, unsigned threads) {
    StartupSteps steps;
    Client::StartOptions options;
    options.dataDirectory = files.directory();
    options.mapPath = files.map();
    options.customMap = true;
    try {
        startClient(renderer, options, steps, threads);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// The bundled world started as the program does, its files loaded on up to `threads` threads.
std::unique_ptr<Client> startWorld(SDL_Renderer* renderer, unsigned threads) {
    StartupSteps steps;
    Client::StartOptions options;
    options.dataDirectory = data;
    options.mapPath = data / dataFile(Load::map);
    return startClient(renderer, options, steps, threads);
}

std::vector<std::uint16_t> cells(const CountryGrid& grid) {
    std::vector<std::uint16_t> all;
    for (int row = 0; row < grid.height(); ++row) {
        for (int column = 0; column < grid.width(); ++column) {
            all.push_back(grid.cell(column, row));
        }
    }
    return all;
}

TEST(StartupLoads, TheFirstFailingStepInOrderIsReported) {
    Canvas screen{320, 200};
    const auto& graphics = startupStep(Load::graphics).files;
    const std::vector<std::string> atlases(graphics.begin(), graphics.end());
    struct Case {
        const char* name;
        std::vector<std::string> present;
        std::string failingFile;
    };
    std::vector<std::string> beforeUrban = {"seas.json", "lakes.json"};
    beforeUrban.insert(beforeUrban.end(), atlases.begin(), atlases.end());
    const Case cases[] = {
        {"nothing there", {}, "seas.json"},
        {"only the seas", {"seas.json"}, "lakes.json"},
        // Urban areas are read at the same time as the seas, but fail only at their own step,
        // after the atlases, and before the city parameters that are missing too.
        {"up to the atlases", beforeUrban, "urban.json"},
    };
    for (const unsigned threads : {1u, workerCount()}) {
        for (const Case& c : cases) {
            const PartialData files(c.present);
            const std::string failure = startFailure(screen.renderer(), files, threads);
            EXPECT_NE(failure.find((files.directory() / c.failingFile).string()), std::string::npos)
                << c.name << " on " << threads << " threads: " << failure;
        }
    }
}

// The city list and the country grid are derived while the grid is built; they must come out
// as on one thread, where every step runs in order, and the country grid must be the one of
// the final city list.
TEST(StartupLoads, TheThreadedStartEqualsTheOneThreadStart) {
    Canvas screen{320, 200};
    const std::unique_ptr<Client> alone = startWorld(screen.renderer(), 1);
    const std::unique_ptr<Client> threaded = startWorld(screen.renderer(), std::max(workerCount(), 4u));
    ASSERT_EQ(threaded->world.cities.size(), alone->world.cities.size());
    for (std::size_t i = 0; i < alone->world.cities.size(); ++i) {
        const City& a = alone->world.cities[i];
        const City& b = threaded->world.cities[i];
        ASSERT_TRUE(a.id == b.id && a.tier == b.tier && a.population == b.population && a.sizeClass == b.sizeClass &&
                    a.industry == b.industry && a.geography.x == b.geography.x && a.geography.y == b.geography.y)
            << "city " << i << ": " << a.id << " / " << b.id;
    }
    EXPECT_EQ(threaded->world.urbanCityIndices, alone->world.urbanCityIndices);
    EXPECT_EQ(threaded->world.cityFields, alone->world.cityFields);
    EXPECT_EQ(threaded->world.countries.entries.size(), alone->world.countries.entries.size());
    const std::vector<std::uint16_t> grid = cells(threaded->world.countryGrid);
    EXPECT_TRUE(grid == cells(alone->world.countryGrid));
    const CountryGrid rebuilt = CountryGrid::build(threaded->world.map, threaded->world.countries,
                                                   &threaded->world.waterTerritories, threaded->world.cities);
    EXPECT_TRUE(grid == cells(rebuilt));
}

}  // namespace
}  // namespace zalvek
