#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace zalvek {

// A screen rectangle, half-open: touching rectangles do not overlap.
struct LabelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool contains(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
    bool overlaps(const LabelRect& b) const { return x < b.x + b.w && b.x < x + w && y < b.y + b.h && b.y < y + h; }

    friend bool operator==(const LabelRect&, const LabelRect&) = default;
};

// The first of eight positions around a marker at (x, y) where a w x h label stays clear of the
// viewport's outer pixel and, with a 3-pixel margin, of everything `blocked` reports: right,
// left, above, below, then the four corners. `blocked(rect)` answers whether rect overlaps an
// occupied rectangle.
template <typename Blocked>
std::optional<LabelRect> placeLabelAround(int x, int y, int w, int h, LabelRect viewport, Blocked&& blocked,
                                          int markerRadius) {
    constexpr int gap = 4;
    constexpr int margin = 3;
    const int m = markerRadius + gap;
    const std::array<LabelRect, 8> candidates{{
        {x + m, y - h / 2, w, h},
        {x - m - w, y - h / 2, w, h},
        {x - w / 2, y - m - h, w, h},
        {x - w / 2, y + m, w, h},
        {x + m, y - m - h, w, h},
        {x - m - w, y - m - h, w, h},
        {x + m, y + m, w, h},
        {x - m - w, y + m, w, h},
    }};
    for (const LabelRect& c : candidates) {
        const bool inside = c.x > viewport.x + 1 && c.y > viewport.y + 1 && c.x + c.w < viewport.x + viewport.w - 1 &&
                            c.y + c.h < viewport.y + viewport.h - 1;
        if (inside && !blocked(LabelRect{c.x - margin, c.y - margin, c.w + 2 * margin, c.h + 2 * margin})) {
            return c;
        }
    }
    return std::nullopt;
}

inline std::optional<LabelRect> placeCityLabel(int x, int y, int w, int h, LabelRect viewport,
                                               const std::vector<LabelRect>& occupied, int markerRadius) {
    return placeLabelAround(
        x, y, w, h, viewport,
        [&](const LabelRect& r) {
            for (const LabelRect& o : occupied) {
                if (r.overlaps(o)) {
                    return true;
                }
            }
            return false;
        },
        markerRadius);
}

// Occupied rectangles bucketed by square screen cells over an area, so that a test looks only at
// the rectangles near it. Rectangles reaching beyond the area fall into its edge cells, which
// keeps every overlap visible to the test.
class LabelSpace {
public:
    explicit LabelSpace(LabelRect area)
        : area_(area),
          columns_(std::max(1, (area.w + cell - 1) / cell)),
          rows_(std::max(1, (area.h + cell - 1) / cell)),
          cells_(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_)) {}

    void add(const LabelRect& r) {
        const Cells c = cellsOf(r);
        for (int y = c.top; y <= c.bottom; ++y) {
            for (int x = c.left; x <= c.right; ++x) {
                cells_[index(x, y)].push_back(r);
            }
        }
    }

    bool blocked(const LabelRect& r) const {
        const Cells c = cellsOf(r);
        for (int y = c.top; y <= c.bottom; ++y) {
            for (int x = c.left; x <= c.right; ++x) {
                const std::vector<LabelRect>& bucket = cells_[index(x, y)];
                if (std::any_of(bucket.begin(), bucket.end(), [&](const LabelRect& o) { return r.overlaps(o); })) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    static constexpr int cell = 16;

    // The block of cells a rectangle touches. An empty rectangle still counts as overlapping one
    // that strictly spans its edge, so it looks at the cell of that edge.
    struct Cells {
        int left;
        int top;
        int right;
        int bottom;
    };

    Cells cellsOf(const LabelRect& r) const {
        const auto column = [&](int x) { return std::clamp((x - area_.x) / cell, 0, columns_ - 1); };
        const auto row = [&](int y) { return std::clamp((y - area_.y) / cell, 0, rows_ - 1); };
        return {column(r.x), row(r.y), column(r.x + std::max(r.w, 1) - 1), row(r.y + std::max(r.h, 1) - 1)};
    }

    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
    }

    LabelRect area_;
    int columns_;
    int rows_;
    std::vector<std::vector<LabelRect>> cells_;
};

}  // namespace zalvek
