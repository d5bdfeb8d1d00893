#pragma once

#include "Hex.hpp"
#include "KeyTable.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zalvek {

// The two ends of a straight river segment.
struct Segment {
    Point start;
    Point end;
};

// The source river network drawn into the space of a horizontally wrapping grid: for every
// vertex the far ends of all segments that meet there, and which vertices touch water.
// A vertex is identified by its position quantised to 1/1024 grid unit with x folded into
// one period, so the same vertex reached through different rivers or through different
// copies of the world is one entry.
class RiverGraph {
public:
    // The network of the given segments; each vertex lists the far ends of its segments in
    // segment order.
    RiverGraph(double period, const std::vector<Segment>& segments);

    // Marks a vertex of the network as touching water; other points are ignored.
    void markWet(Point vertex);

    // A dangling river end that touches water.
    bool mouth(Point vertex) const;

    // Whether the river, followed from apex through next, ends on dry land within four steps.
    bool deadEnd(Point apex, Point next) const;

    // Whether u and v are the same point of the wrapping plane.
    bool sameVertex(Point u, Point v) const;

    // Whether the grid edge from the field centred at `from` to the field centred at `to`,
    // crossed by exactly the segments u and v (given relative to `from`), only clips the
    // corner where u and v meet. It does unless the corner is a junction with a further arm
    // that leaves it outside the wedge the edge cuts and does not soon end on dry land.
    bool toothOnly(Point from, Point to, Segment u, Segment v) const;

private:
    std::uint64_t key(Point vertex) const;
    std::optional<std::uint32_t> vertex(Point p) const;
    // The far ends of the segments meeting at a vertex of the network; none elsewhere.
    std::span<const Point> arms(std::uint32_t vertex) const;
    bool wet(std::uint32_t vertex) const { return wet_[vertex]; }
    double fold(double dx) const;

    double period_;
    KeyTable<std::uint32_t> vertices_;  // vertex key -> vertex number
    std::vector<std::uint32_t> offsets_;  // per vertex number: its first far end in ends_
    std::vector<Point> ends_;
    std::vector<bool> wet_;
};

}  // namespace zalvek
