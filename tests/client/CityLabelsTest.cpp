/*
 * Pins down where a city's label may stand and how taken space is looked up. placeCityLabel gets a
 * marker, a label size, the viewport, the occupied rectangles and the marker's radius, and answers
 * with the first free candidate or nothing. The tests build on LabelRect's half-open overlap:
 * first the rectangle itself, then the order of the candidates, then the distances they keep. The
 * last test compares LabelSpace with a plain scan over the same rectangles.
 */
#include "drawing/CityLabels.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

namespace zalvek {
namespace {

TEST(LabelRect, IsHalfOpenSoTouchingRectanglesDoNotOverlap) {
    // Covers columns 10 to 14 and rows 20 to 23; column 15 and row 24 are already outside.
    const LabelRect r{10, 20, 5, 4};
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.contains(14, 23));
    EXPECT_FALSE(r.contains(15, 20));
    EXPECT_FALSE(r.contains(10, 24));
    EXPECT_FALSE(r.contains(9, 21));
    struct Case {
        LabelRect other;
        bool overlaps;
    };
    // {5, 16, 5, 4} ends just before column 10 and row 20, so it only touches the corner; one
    // pixel more each way shares pixel (10, 20).
    for (const Case c : {Case{{15, 20, 3, 3}, false}, Case{{14, 23, 3, 3}, true}, Case{{5, 16, 5, 4}, false},
                         Case{{5, 16, 6, 5}, true}, Case{{11, 21, 1, 1}, true}, Case{{10, 24, 5, 1}, false}}) {
        EXPECT_EQ(r.overlaps(c.other), c.overlaps) << c.other.x << "," << c.other.y;
        EXPECT_EQ(c.other.overlaps(r), c.overlaps) << "symmetric";
    }
}

// A marker at (200, 200) with radius 4 in a large viewport; labels 30 x 7.
constexpr LabelRect wide{0, 0, 1000, 1000};
constexpr int markerX = 200;
constexpr int markerY = 200;

TEST(CityLabelPlacement, TriesRightLeftAboveBelowThenTheCorners) {
    // The eight candidates in their order, for a 30 x 7 label and m = 4 + 4.
    const std::vector<LabelRect> candidates = {
        {208, 197, 30, 7}, {162, 197, 30, 7}, {185, 185, 30, 7}, {185, 208, 30, 7},
        {208, 185, 30, 7}, {162, 185, 30, 7}, {208, 208, 30, 7}, {162, 208, 30, 7},
    };
    std::vector<LabelRect> occupied;
    // One pass more than there are candidates: each pass blocks the position just returned, so the
    // last finds all eight taken.
    for (std::size_t blocked = 0; blocked <= candidates.size(); ++blocked) {
        const std::optional<LabelRect> label = placeCityLabel(markerX, markerY, 30, 7, wide, occupied, 4);
        if (blocked == candidates.size()) {
            EXPECT_FALSE(label) << "every position taken";
        } else {
            ASSERT_TRUE(label) << blocked;
            EXPECT_EQ(*label, candidates[blocked]) << blocked;
            // A one-pixel obstacle in the middle of the label takes this position.
            occupied.push_back({label->x + 15, label->y + 3, 1, 1});
        }
    }
}

TEST(CityLabelPlacement, KeepsThreePixelsFromOthersAndClearOfTheViewportsOuterPixel) {
    struct Case {
        const char* name;
        LabelRect viewport;
        std::vector<LabelRect> occupied;
        bool right;  // whether the right-hand position (208, 197, 30, 7) is taken
    };
    // The label covers columns 208 to 237 and rows 197 to 203. An obstacle at column 241 leaves
    // 238 to 240 free, three pixels; one at 240 leaves two and is too near. A viewport 240 wide
    // leaves columns 238 and 239 to spare.
    const Case cases[] = {
        {"free", wide, {}, true},
        {"obstacle 3 pixels right of the label", wide, {{241, 197, 5, 5}}, true},
        {"obstacle 2 pixels right of the label", wide, {{240, 197, 5, 5}}, false},
        {"obstacle 3 pixels below the label", wide, {{208, 207, 5, 5}}, true},
        {"obstacle 2 pixels below the label", wide, {{208, 206, 5, 5}}, false},
        {"two viewport columns to spare on the right", {0, 0, 240, 1000}, {}, true},
        {"one viewport column to spare on the right", {0, 0, 239, 1000}, {}, false},
        {"two viewport rows to spare above", {0, 195, 1000, 1000}, {}, true},
        {"one viewport row to spare above", {0, 196, 1000, 1000}, {}, false},
    };
    for (const Case& c : cases) {
        const std::optional<LabelRect> label = placeCityLabel(markerX, markerY, 30, 7, c.viewport, c.occupied, 4);
        // A refused right-hand position may yield another candidate or none; both count as false
        // here.
        EXPECT_EQ(label && *label == (LabelRect{208, 197, 30, 7}), c.right) << c.name;
    }
}

TEST(LabelSpace, AnswersLikeAFlatListOfRectangles) {
    const LabelRect area{0, 82, 1010, 734};
    std::mt19937 random(7);
    // The ranges reach past the area on all sides, so rectangles partly or wholly outside are
    // compared too.
    std::uniform_int_distribution<int> x(-60, 1060);
    std::uniform_int_distribution<int> y(20, 880);
    std::uniform_int_distribution<int> size(0, 90);
    LabelSpace space(area);
    std::vector<LabelRect> flat;
    int blocked = 0;
    for (int i = 0; i < 3000; ++i) {
        // Braces evaluate from left to right, which keeps the order of the random draws fixed.
        // Widths and heights may be 0.
        const LabelRect r{x(random), y(random), size(random), size(random) / 4};
        const bool expected = std::any_of(flat.begin(), flat.end(), [&](const LabelRect& o) { return r.overlaps(o); });
        // The query comes before the add, so a rectangle never meets itself.
        ASSERT_EQ(space.blocked(r), expected) << i;
        blocked += expected;
        if (i % 3 == 0) {
            space.add(r);
            flat.push_back(r);
        }
    }
    EXPECT_GT(blocked, 500) << "the cases cover both answers";
    EXPECT_LT(blocked, 2500);
}

}  // namespace
}  // namespace zalvek
