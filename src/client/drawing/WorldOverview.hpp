#pragma once

#include "Hex.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

// The geometry of the minimap: where the whole world lies in its rectangle of the window.
namespace zalvek {

struct MiniRect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

// Maps world coordinates onto the minimap rectangle and back. World x repeats every `period`;
// world y runs from -1 (the top of row 0) to height - 1.
struct WorldOverview {
    double period = 1;
    double height = 1;
    MiniRect area;

    double wrap(double x) const {
        const double w = std::fmod(x, period);
        return w < 0 ? w + period : w;
    }

    Point toMini(Point world) const {
        return {wrap(world.x) / period * area.w + area.x, (world.y + 1) / height * area.h + area.y};
    }

    Point toWorld(Point mini) const {
        return {(mini.x - area.x) / area.w * period, (mini.y - area.y) / area.h * height - 1};
    }

    bool contains(Point mini) const {
        return area.x <= mini.x && mini.x < area.x + area.w && area.y <= mini.y && mini.y < area.y + area.h;
    }

    // The minimap rectangles covered by the world rectangle lo..hi: one, or two when the
    // rectangle crosses the world's right edge and continues at the minimap's left edge.
    std::vector<MiniRect> viewport(Point lo, Point hi) const {
        const double top = std::clamp((lo.y + 1) / height, 0.0, 1.0);
        const double bottom = std::clamp((hi.y + 1) / height, 0.0, 1.0);
        if (top >= bottom || lo.x >= hi.x) {
            return {};
        }
        const double y = area.y + area.h * top;
        const double h = area.h * (bottom - top);
        if (hi.x - lo.x >= period) {
            return {{area.x, y, area.w, h}};
        }
        const double start = wrap(lo.x);
        const double end = start + (hi.x - lo.x);
        std::vector<MiniRect> result{
            {area.x + start / period * area.w, y, area.w * (std::min(end, period) - start) / period, h}};
        if (end > period) {
            result.push_back({area.x, y, (end - period) / period * area.w, h});
        }
        return result;
    }
};

}  // namespace zalvek
