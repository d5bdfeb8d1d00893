/*
 * Checks the loading screen by reading back its pixels, and the startup steps by their progress
 * values and by how often they are presented. The bar's geometry comes from the same outline and
 * frame width that the program offers, so the expected pixels follow the canvas size. Steps run
 * with or without a renderer, but are presented only once one is attached.
 */
#include "Canvas.hpp"
#include "startup/StartupSteps.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zalvek {
namespace {

TEST(LoadingScreen, BarFillsWithTheProgress) {
    Canvas canvas(1280, 850);
    const SDL_Rect box = LoadingBar::outline(canvas.width(), canvas.height());
    const int y = box.y + box.h / 2;
    const int inner = box.w - 2 * LoadingBar::frame;
    struct Case { double progress; int filled; };
    for (const Case c : {Case{0.0, 0}, Case{0.25, inner / 4}, Case{1.0, inner}, Case{1.5, inner}}) {
        drawLoadingScreen(canvas.renderer(), "Lade Seen ...", c.progress);
        const int left = box.x + LoadingBar::frame;
        // Probes both sides of the boundary between filled and empty, and both ends of the inner
        // bar. With nothing filled or all filled, one probe falls outside the inner bar and is
        // skipped below. Progress 1.5 must look like 1.0.
        for (const int x : {left, left + c.filled - 1, left + c.filled, box.x + box.w - LoadingBar::frame - 1}) {
            if (x < left || x >= left + inner) {
                continue;
            }
            const bool gold = x < left + c.filled;
            EXPECT_EQ(canvas.pixel(x, y) == rgb(zalvek::gold), gold) << c.progress << " at " << x;
        }
    }
    EXPECT_EQ(canvas.pixel(5, 5), rgb(frame::background));
}

TEST(LoadingScreen, TitleAndStepAreWrittenInTheFrameColours) {
    Canvas canvas(1000, 800);
    drawLoadingScreen(canvas.renderer(), "Baue Spielraster ...", 0.5);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            colours.insert(canvas.pixel(x, y));
        }
    }
    for (const SDL_Color c : {ink, gold, muted, frame::background, frame::bar, frame::button}) {
        EXPECT_TRUE(colours.count(rgb(c))) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(StartupSteps, ProgressGrowsStepByStepToTheLastStep) {
    // Below any valid progress, so the first step's 0.0 passes the strict comparison. The values
    // are those before a step starts, which is why even the last stays under 1.
    double previous = -1;
    for (std::size_t i = 0; i < startupSteps.size(); ++i) {
        const double progress = StartupSteps::progressBefore(i);
        EXPECT_GT(progress, previous) << startupSteps[i].label();
        EXPECT_LT(progress, 1.0);
        previous = progress;
    }
    EXPECT_DOUBLE_EQ(StartupSteps::progressBefore(0), 0.0);
}

TEST(StartupSteps, EachStepIsPresentedOnceAndUnknownStepsAreRefused) {
    Canvas canvas(1000, 800);
    StartupSteps steps;
    int ran = 0;
    steps.run("Karte", [&] { ++ran; return std::string(); });
    EXPECT_EQ(steps.presented(), 0) << "nothing is shown before a renderer is attached";
    steps.show(canvas.renderer());
    steps.run("seas.json", [&] { ++ran; return std::string("2 Meere"); });
    steps.run("lakes.json", [&] { ++ran; return std::string(); });
    // All three ran, including the one before the renderer was attached, which is not presented
    // afterwards.
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(steps.presented(), 2);
    EXPECT_THROW(steps.run("unbekannt", [] { return std::string(); }), std::invalid_argument);
}

}  // namespace
}  // namespace zalvek
