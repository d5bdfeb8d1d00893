#include "Canvas.hpp"
#include "drawing/UnitIcons.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

constexpr SDL_Color blueBody{64, 132, 176, 255};
constexpr SDL_Color redBody{171, 76, 62, 255};
constexpr SDL_Color edge{77, 94, 91, 255};
constexpr SDL_Color plate{24, 38, 41, 255};
constexpr SDL_Color shadow{9, 17, 20, 255};
constexpr SDL_Color metal{172, 189, 177, 255};
constexpr SDL_Color light{232, 236, 210, 255};

// At size 32 one grid unit is one pixel, so grid point (x, y) is pixel (cx + x - 16, cy + y - 16).
TEST(UnitIcons, EachClassAndSideHasItsOwnSymbol) {
    struct Case {
        UnitClass kind;
        int side;
        bool selected;
        int x;
        int y;
        SDL_Color expected;
        const char* what;
    };
    const Case cases[] = {
        {UnitClass::Tank, 0, false, 5, 3, blueBody, "Blue body stripe"},
        {UnitClass::Recon, 1, false, 5, 3, redBody, "Red body stripe"},
        {UnitClass::Infantry, 0, false, 0, 1, edge, "frame"},
        {UnitClass::Infantry, 1, true, 0, 1, gold, "frame of the selected unit"},
        {UnitClass::Tank, 1, false, 1, 29, shadow, "shadow below the frame"},
        {UnitClass::Tank, 0, false, 0, 29, {0, 0, 0, 255}, "nothing left of the shadow"},
        {UnitClass::Tank, 0, false, 1, 27, plate, "plate"},
        {UnitClass::Tank, 0, false, 17, 6, metal, "tank gun"},
        {UnitClass::Tank, 0, false, 14, 13, blueBody, "tank turret"},
        {UnitClass::Tank, 0, false, 11, 9, {130, 197, 225, 255}, "Blue hull shine"},
        {UnitClass::Tank, 1, false, 11, 9, {235, 154, 121, 255}, "Red hull shine"},
        {UnitClass::Tank, 1, false, 19, 15, {100, 46, 39, 255}, "Red turret shade"},
        {UnitClass::Infantry, 0, false, 16, 16, {197, 167, 125, 255}, "face"},
        {UnitClass::Infantry, 0, false, 21, 24, {151, 116, 74, 255}, "rifle stock"},
        {UnitClass::Infantry, 0, false, 17, 6, plate, "no gun above the infantry"},
        {UnitClass::Recon, 0, false, 13, 13, {101, 148, 155, 255}, "windscreen"},
        {UnitClass::Recon, 0, false, 26, 11, edge, "right wheel rim"},
        {UnitClass::Recon, 0, false, 17, 6, plate, "no gun above the recon car"},
    };
    for (const Case& c : cases) {
        Canvas canvas(64, 64);
        drawUnitIcon(canvas.renderer(), c.kind, c.side, 32, 32, 32, c.selected);
        EXPECT_EQ(canvas.pixel(16 + c.x, 16 + c.y), rgb(c.expected)) << c.what;
    }
}

// At size 48 a grid unit is 1.5 pixels: half pixels round away from the centre on both sides,
// so the shadow (1, 4, 30, 27) spans x from cx - 23 to cx + 22 and y up to cy + 22.
TEST(UnitIcons, HalfPixelsRoundAwayFromTheCentre) {
    Canvas canvas(100, 100);
    const int c = 50;
    drawUnitIcon(canvas.renderer(), UnitClass::Tank, 0, c, c, 48, false);
    EXPECT_EQ(canvas.pixel(c - 23, c + 22), rgb(shadow));
    EXPECT_EQ(canvas.pixel(c + 22, c + 22), rgb(shadow));
    EXPECT_FALSE(canvas.lit(c - 24, c + 22));
    EXPECT_FALSE(canvas.lit(c + 23, c + 22));
    EXPECT_FALSE(canvas.lit(c, c + 23));
    EXPECT_EQ(canvas.pixel(c - 24, c - 23), rgb(edge)) << "the frame's top left corner";
    EXPECT_FALSE(canvas.lit(c - 24, c - 24));
    EXPECT_EQ(canvas.pixel(c + 23, c + 19), rgb(edge)) << "the frame's bottom right corner";
}

// A sliver of the design grid thinner than a pixel still covers one: at size 8 the gun's light
// line (16, 5, 1, 8) rounds to zero width but stays visible over the metal below it.
TEST(UnitIcons, SmallSymbolsKeepOnePixelElements) {
    Canvas canvas(32, 32);
    drawUnitIcon(canvas.renderer(), UnitClass::Tank, 0, 16, 16, 8, false);
    EXPECT_EQ(canvas.pixel(16, 13), rgb(light));
    EXPECT_TRUE(canvas.lit(12, 13)) << "the symbol is 8 pixels wide";
    EXPECT_FALSE(canvas.lit(11, 13));
}

}  // namespace
}  // namespace zalvek
