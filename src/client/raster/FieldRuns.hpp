#pragma once

#include "Camera.hpp"
#include "Hex.hpp"
#include "Map.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// The fields under the pixel centres of one raster row, found from the geometry of the row
// instead of a lookup per field.
namespace zalvek {

// std::floor and std::ceil as int, without the library call, for values well inside int.
inline int floorToInt(double v) {
    const int whole = static_cast<int>(v);
    return whole - (whole > v ? 1 : 0);
}

inline int ceilToInt(double v) {
    const int whole = static_cast<int>(v);
    return whole + (whole < v ? 1 : 0);
}

// The world x of the centres of `count` pixel columns from window x `left`, as Camera::toWorld
// computes them: where FieldRuns::forEach looks up the pixels on an edge.
inline std::vector<double> pixelColumnCentres(const Camera& camera, int left, int count) {
    const double scale = camera.scale * camera.horizontalScale;
    std::vector<double> columns(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t x = 0; x < columns.size(); ++x) {
        columns[x] = (static_cast<int>(x) + left + 0.5 - camera.x) / scale;
    }
    return columns;
}

// How far, in pixels, a pixel centre must lie from a field's edge for a run to take it without
// a lookup of its own: far above the rounding of the edges and of the lookups, so that a centre
// on an edge or a corner gets the field the lookup gives it.
inline constexpr double fieldEdgeMargin = 1e-6;

// A horizontal line at world y meets the fields of two field rows only: those of row a, the
// last row whose centre lies at or above the line, and those of row a + 1 between them. Field
// (q, a) spans its centre plus or minus its half width at that height, and field (q, a + 1)
// fills the gap up to field (q + 1, a); either kind has no width where the line passes the
// middle of the other row. So the line's fields alternate in a fixed order, and their edges
// follow from the camera alone.
class FieldRuns {
public:
    // The row of pixels at world y `worldY` seen through `camera`, whose pixel 0 has its centre
    // at window x `left` + 0.5.
    FieldRuns(const Camera& camera, int left, double worldY)
        : lookup_(worldY), rowA_(floorToInt(worldY / 1.5)), period_(sqrt3 * camera.scale * camera.horizontalScale),
          origin_(camera.x - left - 0.5 + rowA_ * 0.5 * period_) {
        const double below = worldY - 1.5 * rowA_;
        halfWidth_ = 0.8660254037844386 * std::clamp(2 * (1 - below), 0.0, 1.0) * camera.scale * camera.horizontalScale;
    }

    // Whether the row has the fields and edges of `other` (of the same camera): so are two rows
    // that pass the middles of the same field row, where the edges are upright.
    bool sameEdges(const FieldRuns& other) const { return rowA_ == other.rowA_ && halfWidth_ == other.halfWidth_; }

    // Calls visit(start, end, field) for runs of pixels start .. end - 1 that cover from .. to - 1
    // in order, each inside `field` (not reduced to the map's stored copy). A pixel whose centre
    // lies on an edge, within the margin, is a run of its own, looked up at world x
    // columns[pixel] as worldToHex would. Returns whether there was such a pixel.
    template <typename Visit>
    bool forEach(int from, int to, const double* columns, Visit&& visit) const {
        bool lookedUp = false;
        int x = from;
        // The field of row a whose centre lies a whole period left of `from`, so its run is
        // empty and the run of the next field begins at or before `from`.
        int q = floorToInt((from - origin_) / period_) - 1;
        bool upper = true;
        while (x < to) {
            const double centre = q * period_ + origin_;
            // The right edge of the field, in pixels from pixel 0's centre.
            const double edge = upper ? centre + halfWidth_ : centre + period_ - halfWidth_;
            // The run ends before the pixel centre nearest to the edge, or after it when that
            // centre lies left of the edge.
            const int nearest = floorToInt(edge + 0.5);
            const double beyond = edge - nearest;
            const bool onEdge = std::abs(beyond) <= fieldEdgeMargin;
            const int end = std::min(nearest + static_cast<int>(beyond > fieldEdgeMargin), to);
            if (end > x) {
                visit(x, end, Hex{q, upper ? rowA_ : rowA_ + 1});
                x = end;
            }
            if (onEdge && nearest == x && x < to) {
                visit(x, x + 1, lookup_.at(columns[x]));
                lookedUp = true;
                ++x;
            }
            q += upper ? 0 : 1;
            upper = !upper;
        }
        return lookedUp;
    }

private:
    HexRow lookup_;
    int rowA_;
    // Pixels from one field of a row to the next, where field (0, a) has its centre, and the
    // half width of the fields of row a at this height.
    double period_;
    double origin_;
    double halfWidth_;
};

// A field folded into a map's stored copy, with its terrain.
struct FieldTerrain {
    Hex field;
    Terrain terrain;
};

// What Map::canonical and Map::at give for a field, read directly for a field of the stored
// copy, as almost all fields of a raster row are; none where the field does not exist.
inline std::optional<FieldTerrain> fieldTerrain(const Map& map, Hex f) {
    const int column = map.column(f);
    if (f.r >= 0 && f.r < map.height() && column >= 0 && column < map.width()) {
        return FieldTerrain{f, map.terrainIn(column, f.r)};
    }
    if (const std::optional<Hex> folded = map.canonical(f)) {
        return FieldTerrain{*folded, map.at(*folded).terrain};
    }
    return std::nullopt;
}

}  // namespace zalvek
