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
    return (qx << 32) ^ qy;
}

const std::vector<Point>* RiverGraph::arms(Point vertex) const {
    const auto found = arms_.find(key(vertex));
    return found == arms_.end() ? nullptr : &found->second;
}

double RiverGraph::fold(double dx) const { return dx - std::round(dx / period_) * period_; }

// A chain of n segments has about n vertices.
void RiverGraph::reserve(std::size_t segments) { arms_.reserve(segments); }

void RiverGraph::addSegment(Segment segment) {
    arms_[key(segment.start)].push_back(segment.end);
    arms_[key(segment.end)].push_back(segment.start);
}

void RiverGraph::markWet(Point vertex) { wet_.insert(key(vertex)); }

bool RiverGraph::mouth(Point vertex) const {
    const std::vector<Point>* ends = arms(vertex);
    return ends != nullptr && ends->size() == 1 && wet(vertex);
}

bool RiverGraph::deadEnd(Point apex, Point next) const {
    Point previous = apex;
    Point current = next;
    for (int step = 0; step < 4; ++step) {
        const std::vector<Point>* ends = arms(current);
        if (ends == nullptr) {
            return true;
        }
        if (ends->size() == 1) {
            return !wet(current);
        }
        if (ends->size() > 2) {
            return false;
        }
        const Point onward = key((*ends)[0]) == key(previous) ? (*ends)[1] : (*ends)[0];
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
    const std::vector<Point>* ends = arms(absolute);
    if (ends == nullptr || ends->size() <= 2) {
        return true;  // a plain bend
    }

    // The wedge between the two crossed arms that the line between the field centres cuts.
    const Point line{to.x + std::round((from.x - to.x) / period_) * period_ - from.x, to.y - from.y};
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
    if (ccw(angleOne, angleOf(inside)) > ccw(angleOne, angleTwo)) {
        std::swap(low, high);
    }

    for (const Point end : *ends) {
        Point arm = end - absolute;
        arm.x = fold(arm.x);
        const double angle = angleOf(arm);
        const bool crossedArm = ccw(angle, angleOne) < 1e-6 || ccw(angle, angleTwo) < 1e-6 ||
                                ccw(angleOne, angle) < 1e-6 || ccw(angleTwo, angle) < 1e-6;
        if (!crossedArm && ccw(low, angle) > ccw(low, high) && !deadEnd(absolute, end)) {
            return false;
        }
    }
    return true;
}

}  // namespace zalvek
