/*
 * Checks how a window placement is written to and read from a JSON settings file, how the start
 * placement is chosen, and where the file belongs. The file tests share a fixture whose path lies
 * in a per-process folder under the temporary directory; the folder appears only once
 * savePlacement or write creates it, and TearDown removes it. loadPlacement answers unusable
 * content with no value, and startPlacement then falls back from the asked size to the kept one,
 * the first start's size and startWindowSize. The path test works on environment variables instead
 * and puts them back at its end.
 */
#include "startup/WindowSettings.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zalvek {
namespace {

class WindowSettings : public ::testing::Test {
protected:
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("zalvek-settings-" + std::to_string(getpid()));
    const std::filesystem::path file = directory / "zalvek" / "settings.json";

    // remove_all accepts a folder that does not exist, so tests that write nothing need no special
    // case.
    void TearDown() override { std::filesystem::remove_all(directory); }

    void write(const std::string& text) const {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is closed at the end of the statement, so the text is in the file
        // before the test loads it.
        std::ofstream(file) << text;
    }
};

TEST_F(WindowSettings, PlacementSurvivesTheRoundTripAndFolderIsCreated) {
    WindowPlacement placement;
    placement.size = {1700, 1040};
    placement.x = -20;
    placement.y = 40;
    placement.fullscreen = true;
    savePlacement(file, placement);
    const std::optional<WindowPlacement> loaded = loadPlacement(file);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size.width, 1700);
    EXPECT_EQ(loaded->size.height, 1040);
    EXPECT_EQ(loaded->x, -20);
    EXPECT_EQ(loaded->y, 40);
    EXPECT_TRUE(loaded->fullscreen);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".neu"));
}

TEST_F(WindowSettings, MissingOrBrokenFilesGiveNoPlacement) {
    // This has to come before the first write, while the file is still missing.
    EXPECT_FALSE(loadPlacement(file));
    for (const char* text : {"{broken", "[]", "{}", R"({"window": {"width": "1400", "height": 900}})",
                             R"({"window": {"width": 800, "height": 600}})",
                             R"({"window": {"width": 1400, "height": 90000}})"}) {
        write(text);
        EXPECT_FALSE(loadPlacement(file)) << text;
    }
    // Without both coordinates the window is centred.
    write(R"({"window": {"width": 1400, "height": 900, "x": 5}})");
    const std::optional<WindowPlacement> centred = loadPlacement(file);
    ASSERT_TRUE(centred);
    EXPECT_FALSE(centred->x);
    EXPECT_FALSE(centred->fullscreen);
}

TEST_F(WindowSettings, AskedSizeWinsOverTheKeptOneAndFullScreenAddsUp) {
    write(R"({"window": {"width": 1400, "height": 900, "fullscreen": false}})");
    EXPECT_EQ(startPlacement(file, WindowSize{1920, 1080}, false).size.width, 1920);
    EXPECT_EQ(startPlacement(file, std::nullopt, false).size.width, 1400);
    EXPECT_TRUE(startPlacement(file, std::nullopt, true).fullscreen);
    const WindowPlacement fresh = startPlacement(std::nullopt, std::nullopt, false);
    EXPECT_EQ(fresh.size.width, startWindowSize.width);
    EXPECT_EQ(fresh.size.height, startWindowSize.height);
    EXPECT_FALSE(fresh.x);
    // The first start's size counts only where nothing is asked for or kept.
    EXPECT_EQ(startPlacement(file, std::nullopt, false, WindowSize{2560, 1700}).size.width, 1400);
    EXPECT_EQ(startPlacement(file, WindowSize{1920, 1080}, false, WindowSize{2560, 1700}).size.width, 1920);
    EXPECT_EQ(startPlacement(std::nullopt, std::nullopt, false, WindowSize{2560, 1700}).size.height, 1700);
    // The path is still passed but leads to no file now, which must count as nothing kept: the
    // first start's 2560 applies instead of 1400.
    std::filesystem::remove(file);
    EXPECT_EQ(startPlacement(file, std::nullopt, false, WindowSize{2560, 1700}).size.width, 2560);
}

TEST_F(WindowSettings, PathFollowsXdgConfigHomeThenHome) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate what getenv returned. Afterwards the old
    // pointer is only compared with null.
    const std::string kept = config != nullptr ? config : "";
    const char* home = std::getenv("HOME");
    const std::string keptHome = home != nullptr ? home : "";
    setenv("XDG_CONFIG_HOME", "/etc/xdg-test", 1);
    EXPECT_EQ(settingsPath(), std::filesystem::path("/etc/xdg-test/zalvek/settings.json"));
    // A relative XDG_CONFIG_HOME is not one.
    setenv("XDG_CONFIG_HOME", "relativ", 1);
    setenv("HOME", "/home/nutzer", 1);
    EXPECT_EQ(settingsPath(), std::filesystem::path("/home/nutzer/.config/zalvek/settings.json"));
    // A variable that was unset is removed again rather than set to an empty string. A failed
    // EXPECT does not leave the test, so the restoring below is still reached.
    const auto restore = [](const char* name, const char* was, const std::string& value) {
        if (was != nullptr) {
            setenv(name, value.c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    restore("XDG_CONFIG_HOME", config, kept);
    restore("HOME", home, keptHome);
}

}  // namespace
}  // namespace zalvek
