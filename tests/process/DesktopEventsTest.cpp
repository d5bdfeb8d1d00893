// The program on a virtual desktop, in each of its modes, while the desktop resizes its window
// to the minimum size and to 4K (and below the minimum, as tiling window managers do),
// minimises and restores it, takes the focus away and gives it back, moves the pointer through
// it, and closes it at some frame: the program never crashes or hangs; a close ends an
// interactive run normally and a non-interactive one before it has done its job as failed.

#include "Desktop.hpp"
#include "Process.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace zalvek {
namespace {

using namespace std::chrono_literals;
using testing::Bitmap;
using testing::Desktop;
using testing::ProcessResult;
using testing::readAll;
using testing::RunningProgram;
using testing::VirtualDisplay;

constexpr const char* title = "Quessel: Kardenfall | M3";
constexpr const char* rendererChosen = "INFO: Renderer: ";
constexpr const char* startDone = "INFO: Start abgeschlossen";
constexpr const char* closedEarly = "ERROR: zalvek: Fenster vor dem Ende des Laufs geschlossen\n";
const std::string smokePassed = "PASS SDL: Hover, Auswahl, Zoomanker, Drag; Karte ";
// Generous, since the sanitizer build starts several times slower.
constexpr auto startTimeout = 180s;
constexpr auto endTimeout = 60s;
// Desktop steps come a few frames apart, or closer while the world loads.
constexpr auto framesApart = 60ms;
constexpr auto whileLoadingApart = 8ms;

// How the window goes: closed through the window manager, or destroyed by another program.
enum class Ending { close, destroy };

// The environment of a run on the display. A run whose window another program destroys skips
// the sanitizer build's leak check at its exit: the GL driver's threads are still winding down
// then, and the leak checker's stop of every thread can crash on them. The runs that end
// normally keep the check.
testing::RunningProgram::Environment runEnvironment(const std::string& display, Ending ending) {
    testing::RunningProgram::Environment environment = testing::displayEnvironment(display);
    if (ending == Ending::destroy) {
        for (auto& [name, value] : environment) {
            if (name == "ASAN_OPTIONS") {
                value += ":detect_leaks=0";
            }
        }
    }
    return environment;
}

// One run of the program on a display of its own, its window driven by the desktop.
class DesktopRun {
public:
    explicit DesktopRun(const std::vector<std::string>& arguments, Ending ending = Ending::close)
        : program_(arguments, ZALVEK_BIN, runEnvironment(display_.name(), ending)), desktop_(display_.name()) {
        // The renderer may replace the first window with one of its own kind.
        window_ = program_.waitForLog(rendererChosen, startTimeout) && desktop_.findWindow(title, startTimeout);
    }

    bool hasWindow() const { return window_; }
    Desktop& desktop() { return desktop_; }
    RunningProgram& program() { return program_; }
    bool started() { return program_.waitForLog(startDone, startTimeout); }

    // Everything a desktop does to a window short of closing it, `gap` apart; the window ends
    // at the given size.
    void shake(int width, int height, std::chrono::milliseconds gap = framesApart) {
        const auto pause = [gap] { std::this_thread::sleep_for(gap); };
        desktop_.resize(1000, 800);
        pause();
        desktop_.pointerThrough();
        pause();
        desktop_.loseFocus();
        pause();
        desktop_.gainFocus();
        pause();
        desktop_.minimise();
        pause();
        desktop_.restore();
        desktop_.gainFocus();
        pause();
        desktop_.resize(VirtualDisplay::width, VirtualDisplay::height);
        pause();
        desktop_.resize(320, 200);
        pause();
        desktop_.resize(width, height);
        pause();
    }

    // The same while the world loads, so the first frame handles all of it: tells whether the
    // start-up was still running when the desktop was done. The steps come closer together,
    // as the world may load in a fifth of a second after the window appears.
    bool shakeWhileLoading(int width, int height) {
        shake(width, height, whileLoadingApart);
        return program_.err().find(startDone) == std::string::npos;
    }

    ProcessResult closeAndFinish(Ending ending = Ending::close) {
        if (ending == Ending::close) {
            desktop_.close();
        } else {
            desktop_.destroy();
        }
        return program_.finish(endTimeout);
    }

private:
    VirtualDisplay display_;
    RunningProgram program_;
    Desktop desktop_;
    bool window_ = false;
};

// When the desktop closes the window: while the world loads, as the first frames begin, and
// a few frames later.
const std::vector<std::chrono::milliseconds> closeDelays = {-1ms, 0ms, 15ms, 60ms, 250ms};

// Starts a run and closes its window after `delay` past the end of the start-up (a negative
// delay: as soon as the window exists, during the loading).
ProcessResult closedAfter(const std::vector<std::string>& arguments, std::chrono::milliseconds delay,
                          Ending ending = Ending::close) {
    DesktopRun run(arguments, ending);
    EXPECT_TRUE(run.hasWindow()) << run.program().err();
    if (delay >= 0ms) {
        EXPECT_TRUE(run.started()) << run.program().err();
        std::this_thread::sleep_for(delay);
    }
    return run.closeAndFinish(ending);
}

std::filesystem::path temporary(const std::string& name) {
    return std::filesystem::temp_directory_path() / (std::to_string(getpid()) + "-" + name);
}

TEST(DesktopEvents, InteractiveRunSurvivesTheDesktopAndEndsWhenClosed) {
    DesktopRun run({});
    ASSERT_TRUE(run.hasWindow()) << run.program().err();
    ASSERT_TRUE(run.started()) << run.program().err();
    run.shake(1280, 850);
    EXPECT_TRUE(run.program().running()) << run.program().err();
    const ProcessResult result = run.closeAndFinish();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << result.err;
}

TEST(DesktopEvents, WindowClassIsTheOneTheMenuEntryNames) {
    DesktopRun run({});
    ASSERT_TRUE(run.hasWindow()) << run.program().err();
    EXPECT_EQ(run.desktop().windowClass(), "zalvek");
    EXPECT_EQ(run.closeAndFinish().exitCode, 0);
}

TEST(DesktopEvents, InteractiveRunEndsNormallyWheneverItIsClosed) {
    for (const auto delay : closeDelays) {
        const ProcessResult result = closedAfter({}, delay);
        EXPECT_EQ(result.exitCode, 0) << delay.count() << " ms\n" << result.err;
        EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << result.err;
    }
}

constexpr const char* xError = "X Error of failed request";

// A destroyed window ends the run as a close does: an interactive run normally, the checks as
// passed or as closed early; never through the X library's error exit. The requests on the
// gone window fail on its X window and on the drawables of both renderers.
void expectEndedAsClosed(const ProcessResult& result, bool interactive, const std::string& what) {
    EXPECT_EQ(result.err.find(xError), std::string::npos) << what << "\n" << result.err;
    if (interactive) {
        EXPECT_EQ(result.exitCode, 0) << what << "\n" << result.err;
        EXPECT_EQ(result.err.find(" ERROR: "), std::string::npos) << what << "\n" << result.err;
    } else if (result.out.find(smokePassed) == std::string::npos) {
        EXPECT_EQ(result.exitCode, 1) << what << "\n" << result.err;
        EXPECT_NE(result.err.find(closedEarly), std::string::npos) << what << "\n" << result.err;
    } else {
        EXPECT_EQ(result.exitCode, 0) << what << "\n" << result.err;
    }
}

TEST(DesktopEvents, WindowDestroyedByAnotherProgramEndsTheRunLikeAClose) {
    for (const char* renderer : {"software", "opengl"}) {
        for (const bool interactive : {true, false}) {
            for (const auto delay : closeDelays) {
                std::vector<std::string> arguments{"--renderer", renderer};
                if (!interactive) {
                    arguments.push_back("--smoke-test");
                }
                const ProcessResult result = closedAfter(arguments, delay, Ending::destroy);
                expectEndedAsClosed(result, interactive,
                                    std::string(renderer) + (interactive ? "" : " --smoke-test") + " " +
                                        std::to_string(delay.count()) + " ms");
            }
        }
    }
}

// The same for several runs at once, each on its own display, so the destruction meets the
// program while the machine is busy, at staggered moments.
TEST(DesktopEvents, WindowsDestroyedWhileSeveralRunsShareTheMachine) {
    constexpr int rounds = 3;
    constexpr int runsAtOnce = 4;
    for (int round = 0; round < rounds; ++round) {
        std::vector<ProcessResult> results(runsAtOnce);
        std::vector<std::thread> runs;
        for (int i = 0; i < runsAtOnce; ++i) {
            runs.emplace_back([&results, i, round] {
                const std::vector<std::string> arguments{"--renderer", i % 2 == 0 ? "software" : "opengl"};
                const auto delay = std::chrono::milliseconds(40 * ((i + round) % runsAtOnce));
                results[i] = closedAfter(arguments, delay, Ending::destroy);
            });
        }
        for (std::thread& run : runs) {
            run.join();
        }
        for (int i = 0; i < runsAtOnce; ++i) {
            expectEndedAsClosed(results[i], true, "round " + std::to_string(round) + " run " + std::to_string(i));
        }
    }
}

TEST(DesktopEvents, ScreenshotShowsTheWindowAsTheDesktopLeftIt) {
    const auto image = temporary("zalvek-desktop.bmp");
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{1000, 800}, {3840, 2160}}) {
        DesktopRun run({"--screenshot", image.string()});
        ASSERT_TRUE(run.hasWindow()) << run.program().err();
        // Handled by the first frame, before the screenshot.
        ASSERT_TRUE(run.shakeWhileLoading(width, height)) << "the world loaded before the desktop was done";
        const ProcessResult result = run.program().finish(endTimeout + startTimeout);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        const Bitmap bitmap(readAll(image));
        ASSERT_TRUE(bitmap.valid());
        EXPECT_EQ(bitmap.width(), static_cast<std::uint32_t>(width));
        EXPECT_EQ(bitmap.height(), static_cast<std::uint32_t>(height));
        std::filesystem::remove(image);
    }
}

TEST(DesktopEvents, ScreenshotIsSavedWholeOrTheRunFails) {
    const auto image = temporary("zalvek-closed.bmp");
    for (const auto delay : closeDelays) {
        std::filesystem::remove(image);
        const ProcessResult result = closedAfter({"--screenshot", image.string()}, delay);
        if (std::filesystem::exists(image)) {
            EXPECT_EQ(result.exitCode, 0) << delay.count() << " ms\n" << result.err;
            const Bitmap bitmap(readAll(image));
            ASSERT_TRUE(bitmap.valid());
            EXPECT_EQ(bitmap.width() * bitmap.height(), 1280u * 850u);
        } else {
            EXPECT_EQ(result.exitCode, 1) << delay.count() << " ms\n" << result.err;
            EXPECT_NE(result.err.find(closedEarly), std::string::npos) << result.err;
        }
    }
    std::filesystem::remove(image);
}

// The checks at the size the desktop left the window at; below the minimum size, where a
// tiling window manager may force it, they run at the minimum size, which the window then
// shows only part of, with both renderers.
TEST(DesktopEvents, ChecksPassAtTheMinimumSizeIn4KAndBelowTheMinimum) {
    struct Case {
        int width;
        int height;
        const char* renderer;
    };
    const std::vector<Case> cases{{1000, 800, "auto"},
                                  {3840, 2160, "auto"},
                                  {910, 705, "software"},
                                  {910, 705, "opengl"},
                                  {640, 480, "software"}};
    for (const Case& c : cases) {
        DesktopRun run({"--smoke-test", "--renderer", c.renderer});
        ASSERT_TRUE(run.hasWindow()) << run.program().err();
        ASSERT_TRUE(run.shakeWhileLoading(c.width, c.height)) << "the world loaded before the desktop was done";
        const ProcessResult result = run.program().finish(endTimeout + startTimeout);
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height) + " " + c.renderer;
        EXPECT_EQ(result.exitCode, 0) << what << "\n" << result.err;
        EXPECT_NE(result.out.find(smokePassed), std::string::npos) << what << "\n" << result.out;
        const bool below = c.width < 1000 || c.height < 800;
        EXPECT_EQ(result.err.find("INFO: Pruefungen bei 1000 x 800, das Fenster ist nur") != std::string::npos, below)
            << what << "\n" << result.err;
    }
}

// The desktop resizing the window over and over while the checks run: they keep the size they
// started at and pass.
TEST(DesktopEvents, ChecksPassWhileTheDesktopResizesTheWindow) {
    constexpr int resizes = 50;
    DesktopRun run({"--smoke-test"});
    ASSERT_TRUE(run.hasWindow()) << run.program().err();
    ASSERT_TRUE(run.started()) << run.program().err();
    for (int i = 0; i < resizes && run.program().running(); ++i) {
        run.desktop().resize(i % 2 == 0 ? 1000 : 1600, i % 2 == 0 ? 800 : 1000);
        std::this_thread::sleep_for(1ms);
    }
    const ProcessResult result = run.program().finish(endTimeout);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find(smokePassed), std::string::npos) << result.out;
}

TEST(DesktopEvents, ChecksPassOrFailAsClosedWheneverTheWindowCloses) {
    for (const char* mode : {"--smoke-test", "--testmode"}) {
        for (const auto delay : closeDelays) {
            const ProcessResult result = closedAfter({mode}, delay);
            const bool passed = result.out.find(smokePassed) != std::string::npos &&
                                std::string(mode) == "--smoke-test";
            EXPECT_EQ(result.exitCode, passed ? 0 : 1) << mode << " " << delay.count() << " ms\n" << result.err;
            if (!passed) {
                EXPECT_NE(result.err.find(closedEarly), std::string::npos) << result.err;
            }
        }
    }
}

TEST(DesktopEvents, BenchmarkSurvivesTheDesktopAndFailsWhenClosedEarly) {
    {
        DesktopRun run({"--benchmark-pan"});
        ASSERT_TRUE(run.hasWindow()) << run.program().err();
        run.shake(1280, 850);
        const ProcessResult result = run.program().finish(endTimeout + startTimeout);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("PAN zoom 18: "), std::string::npos) << result.out;
    }
    for (const auto delay : closeDelays) {
        const ProcessResult result = closedAfter({"--benchmark-zoom"}, delay);
        if (result.out.find("ZOOM at 18: ") != std::string::npos) {
            EXPECT_EQ(result.exitCode, 0) << delay.count() << " ms\n" << result.err;
        } else {
            EXPECT_EQ(result.exitCode, 1) << delay.count() << " ms\n" << result.err;
            EXPECT_NE(result.err.find(closedEarly), std::string::npos) << result.err;
        }
    }
}

}  // namespace
}  // namespace zalvek
