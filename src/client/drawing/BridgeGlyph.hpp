#pragma once

#include "drawing/RiverColors.hpp"
#include "drawing/RiverMesh.hpp"
#include "Hex.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

// The small bridge drawn across a river ribbon: where it stands and the triangles it is made of.
namespace zalvek {

// A bridge glyph's place: `along` runs across the river (the bridge's length), `across`
// along the river (its width); both are unit vectors.
struct BridgeFrame {
    Point center;
    Point tangent;
    Point along;
    Point across;
    double halfLength = 0;
    double halfWidth = 0;
};

// The glyph frame of a bridge at `center` over a ribbon `width` pixels wide that runs along
// `tangent` there, or along its segment from a to b where the tangent has no length; nothing
// when neither has a direction. `scale`, the view's physical scale, sizes the glyph.
inline std::optional<BridgeFrame> bridgeFrameAt(Point center, Point tangent, Point a, Point b, double width,
                                                double scale) {
    double length = std::hypot(tangent.x, tangent.y);
    if (length < 1e-6) {
        tangent = {b.x - a.x, b.y - a.y};
        length = std::hypot(tangent.x, tangent.y);
        if (length < 1e-6) {
            return std::nullopt;
        }
    }
    return BridgeFrame{center,
                       tangent,
                       {-tangent.y / length, tangent.x / length},
                       {tangent.x / length, tangent.y / length},
                       (width + std::max(0.55 * scale, 6.0)) * 0.5,
                       std::clamp(0.11 * scale, 1.6, 7.0)};
}

// Shadow, two abutments, the deck, its centre line and its two rails.
inline void addBridge(RiverMesh& mesh, const BridgeFrame& f) {
    const auto p = [&](double u, double v, double lift) {
        return Point{f.center.x + u * f.along.x + v * f.across.x + lift,
                     f.center.y + u * f.along.y + v * f.across.y + lift};
    };
    const auto box = [&](double u0, double v0, double u1, double v1, double lift) {
        return std::vector<Point>{p(u0, v0, lift), p(u1, v0, lift), p(u1, v1, lift), p(u0, v1, lift)};
    };
    const double l = f.halfLength;
    const double w = f.halfWidth;
    mesh.polygon(box(-l - 2, -w - 1, l + 2, w + 1, 1.5), RiverColors::shadowColor);
    for (const double sign : {-1.0, 1.0}) {
        mesh.polygon(box(sign * l - 1.8, -w - 2, sign * l + 1.8, w + 2, 0), RiverColors::abutmentColor);
    }
    mesh.polygon(box(-l, -w, l, w, 0), RiverColors::deckColor);
    const std::vector<double> thin{1, 1};
    mesh.strip({p(-l, 0, 0), p(l, 0, 0)}, thin, RiverColors::centreLineColor, 0);
    for (const double side : {-1.0, 1.0}) {
        mesh.strip({p(-l, side * w, 0), p(l, side * w, 0)}, thin, RiverColors::railColor, 0);
    }
}

}  // namespace zalvek
