// The start-up loads independent data files at the same time, yet a failure is reported at its
// own step: with several files broken, the first failing step in the fixed order wins.
#include "Canvas.hpp"
#include "Client.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// The message the start-up ends with, or empty when it succeeds.
std::string startFailure(SDL_Renderer* renderer, const PartialData& files) {
    StartupSteps steps;
    Client client(Map::load(files.map()), {});
    Client::StartOptions options;
    options.dataDirectory = files.directory();
    options.mapPath = files.map();
    options.customMap = true;
    try {
        client.loadWorld(renderer, options, steps);
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

TEST(StartupLoads, TheFirstFailingStepInOrderIsReported) {
    Canvas screen{320, 200};
    const std::vector<std::string> atlases = {"flags.json", "flags.bmp", "terrain-icons-v4.bmp", "city-marker.bmp",
                                              "city-size-markers.bmp"};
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
    for (const Case& c : cases) {
        const PartialData files(c.present);
        const std::string failure = startFailure(screen.renderer(), files);
        EXPECT_NE(failure.find((files.directory() / c.failingFile).string()), std::string::npos)
            << c.name << ": " << failure;
    }
}

}  // namespace
}  // namespace zalvek
