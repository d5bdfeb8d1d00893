// Saves of the running program on a virtual desktop: a turn ended and the window closed come
// back with --resume in round 2 with the same units; a kill at any moment of saving leaves
// every save whole; the checks and the screenshot write none.

#include "Desktop.hpp"
#include "Process.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace zalvek {
namespace {

using namespace std::chrono_literals;
using testing::Desktop;
using testing::readAll;
using testing::RunningProgram;
using testing::VirtualDisplay;

constexpr const char* title = "Quessel: Kardenfall | M3";
// Generous, since the sanitizer build starts several times slower.
constexpr auto startTimeout = 180s;

// A data folder of the test's own, which XDG_DATA_HOME names; saves go to its "zalvek".
class SaveFolder {
public:
    explicit SaveFolder(const std::string& name)
        : home_(std::filesystem::temp_directory_path() / ("zalvek-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
    }
    ~SaveFolder() { std::filesystem::remove_all(home_); }
    std::filesystem::path saves() const { return home_ / "zalvek"; }
    RunningProgram::Environment environment(const RunningProgram::Environment& more = {}) const {
        RunningProgram::Environment all = more;
        all.emplace_back("XDG_DATA_HOME", home_.string());
        return all;
    }
    // The save files, without the temporary files of a write cut short.
    std::vector<std::filesystem::path> files() const {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(saves(), error)) {
            if (entry.path().extension() == ".json" && entry.path().filename().string()[0] != '.') {
                found.push_back(entry.path());
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    std::filesystem::path home_;
};

// The program on a display of its own, with the desktop that sends it keys.
class DesktopRun {
public:
    DesktopRun(const std::vector<std::string>& arguments, const SaveFolder& folder)
        : program_(arguments, ZALVEK_BIN, folder.environment(testing::displayEnvironment(display_.name()))),
          desktop_(display_.name()) {
        window_ = program_.waitForLog("INFO: Erstes Bild", startTimeout) && desktop_.findWindow(title, startTimeout);
    }
    bool hasWindow() const { return window_; }
    Desktop& desktop() { return desktop_; }
    RunningProgram& program() { return program_; }

private:
    VirtualDisplay display_;
    RunningProgram program_;
    Desktop desktop_;
    bool window_ = false;
};

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

nlohmann::json document(const std::filesystem::path& path) { return nlohmann::json::parse(readAll(path)); }

TEST(Saves, ATurnEndedAndTheWindowClosedResumeInRoundTwoWithTheSameUnits) {
    const SaveFolder folder("resume");
    const auto autosave = folder.saves() / "autosave.json";
    {
        DesktopRun run({"--no-replay"}, folder);
        ASSERT_TRUE(run.hasWindow()) << run.program().err();
        run.desktop().press("Return");
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(autosave); }, 60s)) << run.program().err();
        run.desktop().close();
        const auto result = run.program().finish(60s);
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    const nlohmann::json saved = document(autosave);
    EXPECT_EQ(saved["battle"]["round"], 2);
    EXPECT_EQ(saved["battle"]["active_side"], 0);

    // The resumed battle, saved again with F5 at once, holds the units the autosave held.
    DesktopRun resumed({"--resume", "--no-replay"}, folder);
    ASSERT_TRUE(resumed.hasWindow()) << resumed.program().err();
    EXPECT_NE(resumed.program().err().find("INFO: Spielstand geladen: " + autosave.string() + ", Runde 2\n"),
              std::string::npos)
        << resumed.program().err();
    resumed.desktop().press("F5");
    const auto copy = folder.saves() / "spielstand-001.json";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(copy); }, 60s)) << resumed.program().err();
    resumed.desktop().close();
    EXPECT_EQ(resumed.program().finish(60s).exitCode, 0);
    const nlohmann::json again = document(copy);
    EXPECT_EQ(again["units"], saved["units"]);
    EXPECT_EQ(again["battle"], saved["battle"]);
    EXPECT_EQ(readAll(autosave), saved.dump(1) + "\n") << "a resumed battle closed untouched keeps its autosave";
}

// Saves in a loop (F5 and turn ends), killed at a random moment, several times over: every save
// left in the folder is whole, and the newest loads.
TEST(Saves, AKillWhileSavingAlwaysLeavesSavesThatLoad) {
    const SaveFolder folder("kill");
    std::mt19937 random(20270104);
    for (int run = 0; run < 6; ++run) {
        DesktopRun program({"--no-replay"}, folder);
        ASSERT_TRUE(program.hasWindow()) << program.program().err();
        // Once the program saves, a stream of keys keeps it saving until the kill.
        program.desktop().press("F5");
        ASSERT_TRUE(waitFor([&] { return folder.files().size() > static_cast<std::size_t>(run); }, 60s));
        const int keys = std::uniform_int_distribution<int>(10, 60)(random);
        for (int key = 0; key < keys; ++key) {
            program.desktop().press(key % 5 == 4 ? "Return" : "F5");
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        }
        program.program().killNow();
        const std::vector<std::filesystem::path> files = folder.files();
        ASSERT_FALSE(files.empty()) << "run " << run;
        for (const std::filesystem::path& file : files) {
            const std::string text = readAll(file);
            const nlohmann::json save = nlohmann::json::parse(text, nullptr, false);
            ASSERT_FALSE(save.is_discarded()) << file << " is cut off after " << text.size() << " bytes";
            EXPECT_EQ(save["schema_version"], 1) << file;
        }
        const auto loaded = testing::RunningProgram({"--load", files.back().string(), "--screenshot",
                                                     (folder.saves() / "bild.bmp").string()},
                                                    ZALVEK_BIN, folder.environment())
                                .finish();
        EXPECT_EQ(loaded.exitCode, 0) << loaded.err;
        EXPECT_NE(loaded.err.find("INFO: Spielstand geladen: " + files.back().string()), std::string::npos)
            << loaded.err;
        std::filesystem::remove(folder.saves() / "bild.bmp");
    }
}

// With an undecided autosave in the folder, the checks and the screenshot run and leave it and
// the folder as they were.
TEST(Saves, TheChecksAndTheScreenshotWriteNoSave) {
    const SaveFolder folder("quiet");
    {
        DesktopRun run({"--no-replay"}, folder);
        ASSERT_TRUE(run.hasWindow()) << run.program().err();
        run.desktop().press("Return");
        ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(folder.saves() / "autosave.json"); }, 60s));
        run.program().killNow();
    }
    const std::string kept = readAll(folder.saves() / "autosave.json");
    const auto image = folder.saves().parent_path() / "bild.bmp";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--smoke-test"}, {"--screenshot", image.string()}}) {
        const auto result = RunningProgram(arguments, ZALVEK_BIN, folder.environment()).finish();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(folder.files(), std::vector<std::filesystem::path>{folder.saves() / "autosave.json"});
        EXPECT_EQ(readAll(folder.saves() / "autosave.json"), kept);
    }
}

}  // namespace
}  // namespace zalvek
