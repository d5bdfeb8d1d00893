#pragma once

#include "Hex.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <array>

namespace zalvek {

// The view: world units to window pixels. x and y are the screen position of the world origin,
// scale the pixels per world unit; the two extra factors stretch world maps horizontally (to
// keep the map's aspect) and vertically (when zoomed in).
struct Camera {
    static constexpr double minScale = 0.01;
    static constexpr double maxScale = 85;

    double x = 0;
    double y = 0;
    double scale = 25;
    double horizontalScale = 1;
    double verticalScale = 1;

    Point toScreen(Point p) const {
        return {p.x * scale * horizontalScale + x, p.y * scale * verticalScale + y};
    }

    Point toWorld(Point s) const {
        return {(s.x - x) / (scale * horizontalScale), (s.y - y) / (scale * verticalScale)};
    }

    // Keeps the world point under the anchor in place.
    void zoom(double factor, Point anchor) {
        const Point w = toWorld(anchor);
        scale = std::clamp(factor * scale, minScale, maxScale);
        x = anchor.x - w.x * scale * horizontalScale;
        y = anchor.y - w.y * scale * verticalScale;
    }

    friend bool operator==(const Camera&, const Camera&) = default;
};

// The corners of field h on the screen.
inline std::array<Point, 6> screenCorners(Hex h, const Camera& view) {
    std::array<Point, 6> result = corners(h);
    for (Point& c : result) {
        c = view.toScreen(c);
    }
    return result;
}

// A move of the view by whole pixels: what was drawn at (x, y) now lies at (x + dx, y + dy).
struct PixelPan {
    int dx = 0;
    int dy = 0;
};

// Screen positions on a grid of 1 / 65536 pixel. Whole-pixel moves between such positions are
// exact in floating point, so a raster painted from grid positions and then moved by whole
// pixels equals the raster painted anew at the moved position, even where a pixel's centre lies
// exactly on a field's edge.
inline constexpr double pixelGridSteps = 65536.0;

inline double onPixelGrid(double position) { return std::round(position * pixelGridSteps) / pixelGridSteps; }

// The camera with its position on the pixel grid.
inline Camera onPixelGrid(Camera camera) {
    camera.x = onPixelGrid(camera.x);
    camera.y = onPixelGrid(camera.y);
    return camera;
}

// The pan from one view to another of the same scale and stretches, when it is by whole pixels
// and smaller than w x h, so that part of a w x h picture of the old view can be kept. Both
// views are taken on the pixel grid: a pan by whole pixels from a fractional position leaves a
// rounding error in the difference that the grid removes.
inline std::optional<PixelPan> pixelPan(const Camera& before, const Camera& after, int w, int h) {
    if (before.scale != after.scale || before.horizontalScale != after.horizontalScale ||
        before.verticalScale != after.verticalScale) {
        return std::nullopt;
    }
    const double dx = onPixelGrid(after.x) - onPixelGrid(before.x);
    const double dy = onPixelGrid(after.y) - onPixelGrid(before.y);
    if (dx != std::round(dx) || dy != std::round(dy) || std::abs(dx) >= w || std::abs(dy) >= h) {
        return std::nullopt;
    }
    return PixelPan{static_cast<int>(dx), static_cast<int>(dy)};
}

// Vertical stretch of a world map: 1 while zoom * mapHeight stays at or below 540, growing
// smoothly to about 1.5 from 3600 on, so that fields look less flattened close up.
inline double worldVerticalScale(int mapHeight, double zoom) {
    const double t = std::clamp((zoom * mapHeight / 3600.0 - 0.15) / 0.85, 0.0, 1.0);
    return 1.0 / (t * 0.666425773136049 + (1.0 - t));
}

// What a cached layer was drawn for. A cache is reused only while its key equals the current
// one; cameras compare field by field, exactly.
struct CacheKey {
    Camera camera;
    int width = 0;
    int height = 0;
    unsigned generation = 0;

    friend bool operator==(const CacheKey&, const CacheKey&) = default;
};

}  // namespace zalvek
