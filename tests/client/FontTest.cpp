/*
 * Draws text and lines onto small canvases and compares the pixels with pictures written as
 * strings, "#" for a drawn pixel and "." for a blank one. A glyph fills 5 x 7 pixels at scale 1,
 * cells follow each other every 6 pixels and lines every 10, all multiplied by the scale. Blank
 * expectations are taken from a fresh canvas of the same size.
 */
#include "Canvas.hpp"
#include "drawing/Font.hpp"

#include <gtest/gtest.h>

namespace zalvek {
namespace {

TEST(Font, CaseDoesNotMatter) {
    Canvas lower(40, 10), upperCase(40, 10);
    text(lower.renderer(), 1, 1, "abcxyz", ink, 1);
    text(upperCase.renderer(), 1, 1, "ABCXYZ", ink, 1);
    EXPECT_EQ(lower.all(), upperCase.all());
    // Two blank canvases would be equal too, so this proves that something was drawn; column 1
    // lies at x 2 because the text starts at x 1.
    EXPECT_EQ(lower.pixel(2, 1), rgb(ink));  // top row of "A" is 0E: columns 1-3
}

TEST(Font, GlyphsFromTableAndComputed) {
    struct Case {
        const char* value;
        const char* rows;
    };
    const Case cases[] = {
        {"A", ".###.\n#...#\n#...#\n#####\n#...#\n#...#\n#...#\n"},
        {"7", "#####\n....#\n...#.\n..#..\n.#...\n.#...\n.#...\n"},
        {"/", "....#\n...#.\n..#..\n.#...\n#....\n....#\n...#.\n"},
        {"+", ".....\n.....\n..#..\n#####\n..#..\n.....\n.....\n"},
        {":", ".....\n.....\n..#..\n.....\n.....\n..#..\n.....\n"},
        {".", ".....\n.....\n.....\n.....\n.....\n.....\n..#..\n"},
        {"-", ".....\n.....\n.....\n#####\n.....\n.....\n.....\n"},
        {"(", "...#.\n..#..\n.#...\n.#...\n.#...\n..#..\n...#.\n"},
        {")", ".#...\n..#..\n...#.\n...#.\n...#.\n..#..\n.#...\n"},
        {">", ".#...\n..#..\n...#.\n....#\n...#.\n..#..\n.#...\n"},
        {"|", "..#..\n..#..\n..#..\n..#..\n..#..\n..#..\n..#..\n"},
        {"_", ".....\n.....\n.....\n.....\n.....\n.....\n#####\n"},
        {",", ".....\n.....\n.....\n.....\n.....\n..#..\n.#...\n"},
        {"'", "..#..\n..#..\n.....\n.....\n.....\n.....\n.....\n"},
        {"?", ".....\n.....\n.....\n.....\n.....\n.....\n.....\n"},
    };
    for (const Case& c : cases) {
        // The glyph covers x 1 to 5 and y 1 to 7, which leaves rows 0 and 8 free to show any spill
        // above or below it.
        Canvas canvas(8, 9);
        text(canvas.renderer(), 1, 1, c.value, ink, 1);
        EXPECT_EQ(canvas.picture(1, 1, 5, 7), c.rows) << c.value;
        EXPECT_EQ(canvas.picture(0, 0, 8, 1) + canvas.picture(0, 8, 8, 1), "........\n........\n");
    }
}

TEST(Font, ScaleAdvanceAndLineFeed) {
    Canvas canvas(60, 60);
    // Two UTF-8 bytes of an umlaut are two empty cells: "I" lands 12 * scale further right.
    text(canvas.renderer(), 0, 0, "\xC3\xBCI\nI", ink, 2);
    EXPECT_EQ(canvas.picture(0, 0, 24, 14), Canvas(24, 14).all());
    // The top bar of "I" (0E) covers columns 1-3, that is x 24 + 2 .. 24 + 7.
    EXPECT_EQ(canvas.picture(24, 0, 10, 2), "..######..\n..######..\n");
    EXPECT_TRUE(canvas.lit(2, 20));   // the second line starts at x again, 10 * scale lower
    // At scale 2 the first line's glyphs end at y 13, so rows 14 to 19 are the gap between the
    // lines.
    EXPECT_FALSE(canvas.lit(2, 19));
}

TEST(Font, EmptyTextOnlySetsTheColour) {
    Canvas canvas(4, 4);
    text(canvas.renderer(), 0, 0, "", gold, 1);
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(canvas.renderer(), &r, &g, &b, &a);
    EXPECT_EQ(rgb({r, g, b, a}), rgb(gold));
    EXPECT_EQ(canvas.all(), Canvas(4, 4).all());
}

TEST(Font, LineRoundsItsEndPoints) {
    Canvas canvas(5, 3);
    // Halves round up here: 0.5 becomes 1 and 2.5 becomes 3, while 1.49 becomes 1. The line runs
    // from (1, 1) to (3, 1) with both ends drawn.
    line(canvas.renderer(), {0.5, 0.5}, {2.5, 1.49}, ink);
    EXPECT_EQ(canvas.all(), ".....\n.###.\n.....\n");
}

TEST(Font, UpperChangesOnlyAsciiLetters) {
    EXPECT_EQ(upper("Wien a-z \xC3\xBC"), "WIEN A-Z \xC3\xBC");
}

}  // namespace
}  // namespace zalvek
