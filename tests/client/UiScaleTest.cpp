// The interface scale: its choice, the layout in drawable pixels, the frame drawn scaled as a
// whole and the mouse reaching the scaled panel.

#include "Canvas.hpp"
#include "ClientFixtures.hpp"
#include "panel/UiScale.hpp"
#include "startup/X11Density.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zalvek {
namespace {

using testing::plainWorld;
using testing::tanks;
using testing::unitLine;

TEST(UiScale, OptionTakesOnlyAWholeNumberFromOneToFour) {
    const struct {
        const char* text;
        std::optional<int> scale;
    } cases[] = {{"1", 1},          {"2", 2},           {"4", 4},           {"0", std::nullopt},
                 {"5", std::nullopt}, {"-1", std::nullopt}, {"+2", std::nullopt}, {"2x", std::nullopt},
                 {" 2", std::nullopt}, {"2 ", std::nullopt}, {"", std::nullopt},  {"1.0", std::nullopt},
                 {"99999999999", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(parseUiScale(c.text), c.scale) << '"' << c.text << '"';
    }
}

// The width suggests a scale per 1200 pixels, the density one per 96 dpi; the larger wins, as
// far as the layout fits the drawable area at that scale.
TEST(UiScale, AutomaticChoiceFollowsWidthAndDensityAsFarAsTheLayoutFits) {
    const struct {
        int width, height;
        double dpi;
        int scale;
    } cases[] = {
        {1280, 850, 0, 1},     {1000, 800, 0, 1},     {2399, 1440, 0, 1},   {2400, 1440, 0, 2},
        {2560, 1440, 0, 2},    {2560, 1439, 0, 1},    {3840, 2160, 0, 3},   {3840, 2159, 0, 2},
        {9600, 5760, 0, 4},    {1280, 850, 96, 1},    {1280, 850, 192, 1},  {2000, 1440, 192, 2},
        {2000, 1440, 144, 1},  {2000, 1440, 168, 2},  {3000, 2160, 300, 3}, {1, 1, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(automaticUiScale(c.width, c.height, c.dpi), c.scale)
            << c.width << " x " << c.height << " at " << c.dpi << " dpi";
    }
    EXPECT_EQ(minimumDrawableSize(1).width, minimumWindowSize.width);
    EXPECT_EQ(minimumDrawableSize(1).height, minimumWindowSize.height);
    EXPECT_EQ(minimumDrawableSize(2).width, 2000);
    EXPECT_EQ(minimumDrawableSize(2).height, 1440);
}

// A first start takes the start size times the density's scale, as far as the layout at that scale
// fits the display's usable area and never larger than it; the window then takes that scale.
TEST(UiScale, FirstStartWindowGrowsWithTheDensityWithinTheDisplay) {
    const struct {
        WindowSize usable;
        double dpi;
        WindowSize size;
        int scale;
    } cases[] = {
        {{1920, 1050}, 96, {1280, 850}, 1},    {{1920, 1050}, 0, {1280, 850}, 1},
        {{3840, 2160}, 0, {1280, 850}, 1},     {{3840, 2160}, 192, {2560, 1700}, 2},
        {{3840, 2130}, 168, {2560, 1700}, 2},  {{3840, 2160}, 144, {1280, 850}, 1},
        {{3840, 2160}, 288, {3840, 2160}, 3},  {{3840, 2130}, 288, {2560, 1700}, 2},
        {{2560, 1600}, 192, {2560, 1600}, 2},  {{2560, 1400}, 192, {1280, 850}, 1},
        {{7680, 4320}, 400, {5120, 3400}, 4},  {{7680, 4320}, 1000, {5120, 3400}, 4},
        {{1024, 700}, 96, {1024, 700}, 1},     {{0, 0}, 192, startWindowSize, 1},
    };
    for (const auto& c : cases) {
        const FirstWindow first = firstStartWindow(c.usable, c.dpi);
        const std::string display = std::to_string(c.usable.width) + " x " + std::to_string(c.usable.height) +
                                    " at " + std::to_string(c.dpi) + " dpi";
        EXPECT_EQ(first.size.width, c.size.width) << display;
        EXPECT_EQ(first.size.height, c.size.height) << display;
        EXPECT_EQ(first.scale, c.scale) << display;
        if (first.size.width >= minimumWindowSize.width && first.size.height >= minimumWindowSize.height) {
            EXPECT_EQ(automaticUiScale(first.size.width, first.size.height, c.dpi), first.scale) << display;
        }
    }
}

// The desktop's font density from the X resources, where SDL learns none from the monitors.
TEST(UiScale, XftDpiComesFromItsOwnResourceLine) {
    const struct {
        const char* resources;
        double dpi;
    } cases[] = {{"Xft.dpi:\t192\n", 192},
                 {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144.5\nXft.hinting:\t1\n", 144.5},
                 {"Xft.dpi: 120", 120},
                 {"Xft.dpix:\t192\n", 0},
                 {"*Xft.dpi:\t192\n", 0},
                 {"Xft.dpi:\t0\n", 0},
                 {"Xft.dpi:\tgross\n", 0},
                 {"", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(xftDpi(c.resources), c.dpi) << '"' << c.resources << '"';
    }
}

// The layout covers the drawable area in whole layout pixels: its parts meet in drawable pixels
// as at scale 1, the side panel reaches the window's right edge, and points convert both ways.
TEST(UiScale, LayoutCoversTheDrawableAreaInLayoutPixels) {
    for (const SDL_Point size : {SDL_Point{2560, 1440}, SDL_Point{2561, 1441}, SDL_Point{3001, 2162}}) {
        for (const int scale : {2, 3}) {
            SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y) + " at " + std::to_string(scale));
            const PanelLayout parts(size.x, size.y, scale);
            EXPECT_EQ(parts.width, (size.x + scale - 1) / scale);
            const SDL_Rect map = parts.drawable(parts.map);
            const SDL_Rect panel = parts.drawable(parts.panel);
            EXPECT_EQ(map.y, PanelLayout::headerHeight * scale);
            EXPECT_EQ(map.x + map.w, panel.x);
            EXPECT_GE(panel.x + panel.w, size.x);
            EXPECT_LT(panel.x + panel.w, size.x + scale);
            EXPECT_EQ(panel.w, PanelLayout::panelWidth * scale);
            const Point inside{panel.x + 7.0, panel.y + 9.0};
            EXPECT_TRUE(PanelLayout::inside(parts.panel, parts.layoutPoint(inside)));
            EXPECT_EQ(parts.layoutPoint(parts.drawablePoint({10, 20})).x, 10);
        }
    }
}

// The 16:9 windows of a scale above 1 give a layout 720 high, too short for the terrain legend's
// rows at their smallest pitch: the minimap gives up height, keeping its proportions, and the parts
// below it move up with it. From the height where the legend fits the minimap keeps its size.
TEST(UiScale, ShortLayoutShrinksTheMinimapForTheLegend) {
    const PanelLayout tall(1280, 800);
    const PanelLayout shortOne(2560, 1440, 2);
    const int squeeze = tall.minimap.h - shortOne.minimap.h;
    EXPECT_GT(squeeze, 0);
    EXPECT_EQ(shortOne.minimap.w, tall.minimap.w - 2 * squeeze);
    EXPECT_EQ(shortOne.minimap.x + shortOne.minimap.w / 2, tall.minimap.x + tall.minimap.w / 2);
    EXPECT_EQ(shortOne.listTitle.y, tall.listTitle.y - squeeze);
    EXPECT_EQ(shortOne.firstUnitRow.y, tall.firstUnitRow.y - squeeze);
    EXPECT_EQ(shortOne.battleLog.y, tall.battleLog.y - squeeze);
    EXPECT_EQ(shortOne.legendPitch, PanelLayout::legendRowText);
    EXPECT_LE(shortOne.legendLabel.y + (terrainCount - 1) * shortOne.legendPitch + PanelLayout::legendRowText,
              shortOne.legendRivers.y);
    for (const int height : {800, 850, 1200}) {
        EXPECT_EQ(PanelLayout(1280, height).minimap.h, tall.minimap.h) << height;
    }
}

// Layout 1280 x 850 at scale 1 and at scale 2 in twice the size: every pixel of header, side
// panel and footer at scale 2 is the scale 1 pixel below it, doubled; the map area between them
// is drawn in drawable pixels at both, and so is the minimap's raster.
TEST(UiScale, FrameAtScaleTwoIsTheFrameAtScaleOneDoubled) {
    Canvas small(1280, 850);
    Canvas large(2560, 1700);
    Client one(plainWorld(48, 24), {});
    one.world.army = tanks(one.gameMap(), unitLine(3, 2));
    one.mouse = {-1, -1};
    one.updateHover();
    Client two(plainWorld(48, 24), {});
    two.world.army = tanks(two.gameMap(), unitLine(3, 2));
    two.askedUiScale = 2;
    two.resize(2560, 1700);
    two.fit();
    two.mouse = {-1, -1};
    two.updateHover();
    ASSERT_EQ(two.uiScale, 2);
    one.render(small.renderer());
    two.render(large.renderer());

    const PanelLayout parts = one.layout();
    const SDL_Rect frame[] = {parts.header, parts.panel, parts.footer};
    int differing = 0;
    for (const SDL_Rect& area : frame) {
        for (int y = area.y; y < area.y + area.h; ++y) {
            for (int x = area.x; x < area.x + area.w; ++x) {
                if (PanelLayout::inside(parts.minimap, {x + 0.5, y + 0.5})) {
                    continue;
                }
                const std::uint32_t expected = small.pixel(x, y);
                for (const SDL_Point d : {SDL_Point{0, 0}, SDL_Point{1, 0}, SDL_Point{0, 1}, SDL_Point{1, 1}}) {
                    differing += large.pixel(2 * x + d.x, 2 * y + d.y) != expected ? 1 : 0;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(two.viewport().w, 2560 - 2 * PanelLayout::panelWidth);
}

// At scale 2 the mouse in drawable pixels reaches the panel's places at twice their layout
// position: the operation button, a row of the unit list, the minimap and the turn button.
TEST(UiScale, MouseReachesThePanelAtItsScaledPlaces) {
    Client client(plainWorld(48, 24), {});
    client.world.army = tanks(client.gameMap(), unitLine(3, 3));
    client.askedUiScale = 2;
    client.resize(2560, 1440);
    client.fit();
    const PanelLayout parts = client.layout();
    const auto centre = [&](const SDL_Rect& r) {
        return parts.drawablePoint({r.x + r.w / 2.0, r.y + r.h / 2.0});
    };
    const auto click = [&](Point at) {
        client.event(motionEvent(at));
        client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, at));
        client.event(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, at));
    };

    // The button's layout position taken as drawable pixels lies in the header beside it.
    const double fitted = client.camera.scale;
    click({parts.operationButton.x + parts.operationButton.w / 2.0, parts.operationButton.y + 10.0});
    EXPECT_EQ(client.camera.scale, fitted);
    click(centre(parts.operationButton));
    EXPECT_EQ(client.camera.scale, 4);

    click(centre(parts.unitRow(1)));
    EXPECT_EQ(client.selectedUnit, 2);

    const WorldOverview mini = client.miniGeometry();
    const Point spot{mini.area.x + mini.area.w * 0.25, mini.area.y + mini.area.h * 0.5};
    click(parts.drawablePoint(spot));
    const Point shown = client.camera.toWorld(client.mapCenter());
    EXPECT_NEAR(std::fmod(shown.x - mini.toWorld(spot).x + 10 * client.world.map.period(), client.world.map.period()),
                0, 1e-6);
    EXPECT_NEAR(shown.y, mini.toWorld(spot).y, 1e-6);

    // The map area still takes the drawable mouse: a click there selects the field beneath.
    client.event(keyEvent(SDLK_ESCAPE));
    const Point onMap = client.mapCenter();
    click(onMap);
    EXPECT_EQ(client.selected, client.gameAt(client.camera.toWorld(onMap)));
}

}  // namespace
}  // namespace zalvek
