#pragma once

#include "Client.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

// The one place that cuts a game field into the detailed map's fields, included where the
// terrain is drawn.
namespace zalvek {

template <typename Draw>
void Client::sourceFieldPieces(Hex visible, Draw&& draw) const {
    const Map& grid = gameMap();
    const Camera game = gameCamera();
    const std::array<Point, 6> field = corners(visible);
    std::array<Point, 6> fieldCorners;
    Point lo = gameWorld(visible);
    Point hi = lo;
    for (int i = 0; i < 6; ++i) {
        fieldCorners[i] = game.toScreen(field[i]);
        const Point p = grid.sourcePoint(field[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Bounding boxes as (left, top) and (right, bottom).
    const auto bounds = [](const std::array<Point, 6>& points) {
        std::pair<Point, Point> box{points[0], points[0]};
        for (const Point& p : points) {
            box.first = {std::min(box.first.x, p.x), std::min(box.first.y, p.y)};
            box.second = {std::max(box.second.x, p.x), std::max(box.second.y, p.y)};
        }
        return box;
    };
    const auto [maskLow, maskHigh] = bounds(fieldCorners);
    const FieldSpan rows = rowsAcross(lo.y, hi.y, world.map.height());
    std::array<Point, 6> source;
    // Kept from piece to piece, so cutting allocates only while the buffers grow.
    std::vector<Point> piece;
    std::vector<Point> scratch;
    for (int r = rows.first; r <= rows.last; ++r) {
        const FieldSpan columns = columnsAcross(lo.x, hi.x, r);
        for (int q = columns.first; q <= columns.last; ++q) {
            const std::optional<Hex> stored = world.map.canonical({q, r});
            if (!stored) {
                continue;
            }
            // The unwrapped field gives the position, so pieces of wrapped copies line up.
            const std::array<Point, 6> c = corners({q, r});
            std::transform(c.begin(), c.end(), source.begin(), [&](Point p) { return camera.toScreen(p); });
            // Most candidates lie beside the field; their clip would come out empty anyway.
            const auto [low, high] = bounds(source);
            if (high.x < maskLow.x || low.x > maskHigh.x || high.y < maskLow.y || low.y > maskHigh.y) {
                continue;
            }
            clipPolygonInto(source, fieldCorners, piece, scratch);
            if (piece.size() > 2) {
                draw(fieldCorners, piece, world.map.at(*stored).terrain);
            }
        }
    }
}

}  // namespace zalvek
