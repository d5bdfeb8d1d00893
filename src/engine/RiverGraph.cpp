/*
 * Builds an adjacency list of river segments on a plane that wraps in x and answers questions
 * about its vertices. The constructor turns positions into integer keys, numbers the distinct ones
 * and packs the far ends of their segments into one array, which arms() slices by vertex number.
 * markWet() sets the flags that mouth() and deadEnd() read, so marking has to come before those
 * queries. toothOnly() looks for arms outside a wedge and lets deadEnd() discard the short dry
 * ones.
 */
#include "RiverGraph.hpp"

#include "PointMath.hpp"

#include <cmath>
#include <utility>

namespace zalvek {

namespace {

constexpr double quantum = 1024.0;
constexpr double fullTurn = 6.283185307179586;

double angleOf(Point p) { return std::atan2(p.y, p.x); }

// The counter-clockwise turn from angle a to angle b, within [0, 2 pi).
double ccw(double a, double b) {
    double turn = b - a;
    while (turn < 0) {
        turn += fullTurn;
    }
    // Adding a full turn to a tiny negative difference such as -1e-17 rounds to exactly fullTurn,
    // which has to become 0.
    while (turn >= fullTurn) {
        turn -= fullTurn;
    }
    return turn;
}

}  // namespace

std::uint64_t RiverGraph::key(Point vertex) const {
    double x = vertex.x - std::floor(vertex.x / period_) * period_;
    // A vertex just below the period is the vertex at 0 of the next copy; without this the
    // seam would split it into two keys.
    if (period_ - x < 0.5 / quantum) {
        x -= period_;
    }
    const auto qx = static_cast<std::uint64_t>(std::llround(x * quantum));
    const auto qy = static_cast<std::uint64_t>(std::llround(vertex.y * quantum));
    // A negative y sets the upper half of qy, so the xor flips the bits of qx there; keys stay
    // distinct while both rounded values fit in 32 signed bits.
    return (qx << 32) ^ qy;
}

RiverGraph::RiverGraph(double period, const std::vector<Segment>& segments)
    : period_(period), vertices_(segments.size() + 1) {
    // Number the vertices and count their segments, then lay out the far ends per vertex.
    std::vector<std::uint32_t> ids(segments.size() * 2);
    std::vector<std::uint32_t> degree;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const Segment& segment = segments[i / 2];
        const Point end = i % 2 == 0 ? segment.start : segment.end;
        const auto next = static_cast<std::uint32_t>(degree.size());
        // Even entries of ids are segment starts, odd ones ends. Known vertices have numbers below
        // next, so getting next back means the key was new.
        ids[i] = *vertices_.tryEmplace(key(end), next).first;
        if (ids[i] == next) {
            degree.push_back(0);
        }
        ++degree[ids[i]];
    }
    offsets_.assign(degree.size() + 1, 0);
    for (std::size_t v = 0; v < degree.size(); ++v) {
        // Degrees 1, 2, 1 give offsets 0, 1, 3, 4; the extra last entry closes the slice of the
        // last vertex.
        offsets_[v + 1] = offsets_[v] + degree[v];
    }
    ends_.resize(ids.size());
    std::vector<std::uint32_t> fill(offsets_.begin(), offsets_.end() - 1);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // Far ends keep the coordinates they came with, possibly in another copy of the world, so
        // they must be folded or keyed before comparing.
        ends_[fill[ids[2 * i]]++] = segments[i].end;
        ends_[fill[ids[2 * i + 1]]++] = segments[i].start;
    }
    wet_.assign(degree.size(), false);
}

std::optional<std::uint32_t> RiverGraph::vertex(Point p) const {
    const std::uint32_t* found = vertices_.find(key(p));
    return found ? std::optional(*found) : std::nullopt;
}

std::span<const Point> RiverGraph::arms(std::uint32_t vertex) const {
    return {ends_.data() + offsets_[vertex], ends_.data() + offsets_[vertex + 1]};
}

double RiverGraph::fold(double dx) const { return dx - std::round(dx / period_) * period_; }

void RiverGraph::markWet(Point p) {
    if (const auto v = vertex(p)) {
        wet_[*v] = true;
    }
}

bool RiverGraph::mouth(Point p) const {
    const auto v = vertex(p);
    return v && arms(*v).size() == 1 && wet(*v);
}

bool RiverGraph::deadEnd(Point apex, Point next) const {
    Point previous = apex;
    Point current = next;
    for (int step = 0; step < 4; ++step) {
        const auto v = vertex(current);
        if (!v) {
            return true;
        }
        const std::span<const Point> ends = arms(*v);
        if (ends.size() == 1) {
            return !wet(*v);
        }
        if (ends.size() > 2) {
            return false;
        }
        // Keys are compared because the stored far end and previous may lie in different copies of
        // the world.
        const Point onward = key(ends[0]) == key(previous) ? ends[1] : ends[0];
        previous = current;
        current = onward;
    }
    return false;
}

bool RiverGraph::sameVertex(Point u, Point v) const {
    return std::abs(fold(u.x - v.x)) < 1e-6 && std::abs(u.y - v.y) < 1e-6;
}

bool RiverGraph::toothOnly(Point from, Point to, Segment u, Segment v) const {
    Point apex;
    Point one;
    Point two;
    if (sameVertex(u.start, v.start)) {
        apex = u.start, one = u.end, two = v.end;
    } else if (sameVertex(u.start, v.end)) {
        apex = u.start, one = u.end, two = v.start;
    } else if (sameVertex(u.end, v.start)) {
        apex = u.end, one = u.start, two = v.end;
    } else if (sameVertex(u.end, v.end)) {
        apex = u.end, one = u.start, two = v.start;
    } else {
        return false;
    }
    const Point absolute = apex + from;
    const auto corner = vertex(absolute);
    if (!corner || arms(*corner).size() <= 2) {
        return true;  // a plain bend
    }

    // The wedge between the two crossed arms that the line between the field centres cuts.
    const Point line{to.x + std::round((from.x - to.x) / period_) * period_ - from.x, to.y - from.y};
    // Solves t * line = a + s * d for t by crossing both sides with d, which drops s. For an arm
    // parallel to the line, the line's midpoint stands in.
    const auto hit = [&line](Point a, Point b) {
        const Point d = b - a;
        const double den = cross(line, d);
        return (den == 0 ? 0.5 : cross(a, d) / den) * line;
    };
    const Point inside = 0.5 * (hit(apex, one) + hit(apex, two)) - apex;
    const double angleOne = angleOf(one - apex);
    const double angleTwo = angleOf(two - apex);
    double low = angleOne;
    double high = angleTwo;
    // Two arms bound two wedges, and the wanted one contains inside. With angleOne 0, angleTwo
    // 4.71 and inside at 5.5, the turn to inside is the larger, so the wedge runs from angleTwo
    // round to angleOne.
    if (ccw(angleOne, angleOf(inside)) > ccw(angleOne, angleTwo)) {
        std::swap(low, high);
    }

    for (const Point end : arms(*corner)) {
        Point arm = end - absolute;
        arm.x = fold(arm.x);
        const double angle = angleOf(arm);
        // A direction just short of the other gives a turn near 2 pi instead of 0, so both orders
        // are tested.
        const bool crossedArm = ccw(angle, angleOne) < 1e-6 || ccw(angle, angleTwo) < 1e-6 ||
                                ccw(angleOne, angle) < 1e-6 || ccw(angleTwo, angle) < 1e-6;
        if (!crossedArm && ccw(low, angle) > ccw(low, high) && !deadEnd(absolute, end)) {
            return false;
        }
    }
    return true;
}

}  // namespace zalvek
