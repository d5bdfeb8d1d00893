#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Axial hex coordinates and the layout of pointy-topped hexagons of circumradius 1.
// The centre of field (q, r) lies at (sqrt3 * (q + r / 2), 1.5 * r); y grows downwards.
namespace zalvek {

inline constexpr double sqrt3 = 1.7320508075688772;
inline constexpr double pi = 3.141592653589793;

struct Hex {
    std::int32_t q = 0;
    std::int32_t r = 0;

    friend bool operator==(Hex, Hex) = default;
};

struct Point {
    double x = 0;
    double y = 0;
};

// Neighbours in a fixed order: east, north-east, north-west, west, south-west, south-east.
inline std::array<Hex, 6> neighbors(Hex h) {
    return {{{h.q + 1, h.r}, {h.q + 1, h.r - 1}, {h.q, h.r - 1},
             {h.q - 1, h.r}, {h.q - 1, h.r + 1}, {h.q, h.r + 1}}};
}

// Steps between two fields on an unbounded plane (no wrap-around).
inline int distance(Hex a, Hex b) {
    const int dq = a.q - b.q;
    const int dr = a.r - b.r;
    return (std::abs(dq) + std::abs(dr) + std::abs(dq + dr)) / 2;
}

inline Point hexToWorld(Hex h) {
    return {sqrt3 * (h.q + h.r * 0.5), h.r * 1.5};
}

// The fractional q at world x in row r: hexToWorld's x solved for q along one row.
inline double axialQ(double x, int r) { return x / sqrt3 - r * 0.5; }

// std::round (nearest integer, halves away from zero) without the library call, which would
// otherwise dominate converting every field of a large map; beyond 2^52 every double is whole.
inline double roundHalfAway(double v) {
    if (!(std::abs(v) < 4503599627370496.0)) {
        return std::round(v);
    }
    double whole = static_cast<double>(static_cast<std::int64_t>(v));
    const double fraction = v - whole;  // exact
    if (fraction >= 0.5) {
        whole += 1.0;
    } else if (fraction <= -0.5) {
        whole -= 1.0;
    }
    return std::copysign(whole, v);
}

// The field under world points of one row y, with what depends on y alone computed once.
// Cube rounding: the coordinate with the largest rounding error is recomputed from the other
// two. The comparisons are strict, so on ties the later coordinate is the recomputed one.
class HexRow {
public:
    explicit HexRow(double y) : third_(y / 3.0), fr_(0.6666666666666666 * y), rr_(roundHalfAway(fr_)),
                                dr_(std::abs(rr_ - fr_)) {}

    Hex at(double x) const { return atProjected(projected(x)); }

    // x as the search first scales it; a caller with many points of few x keeps these.
    static double projected(double x) { return 0.5773502691896257 * x; }

    Hex atProjected(double projectedX) const {
        const double fq = projectedX - third_;
        const double fs = -fq - fr_;
        double rq = roundHalfAway(fq);
        double rr = rr_;
        const double rs = roundHalfAway(fs);
        const double dq = std::abs(rq - fq);
        const double ds = std::abs(rs - fs);
        if (dq > dr_ && dq > ds) {
            rq = -rr - rs;
        } else if (dr_ > ds) {
            rr = -rq - rs;
        }
        return {static_cast<std::int32_t>(rq), static_cast<std::int32_t>(rr)};
    }

private:
    double third_;
    double fr_;
    double rr_;
    double dr_;
};

inline Hex worldToHex(Point p) {
    return HexRow(p.y).at(p.x);
}

// Corner i lies at (60 * i - 90) degrees: 0 top, 1 upper right, ..., 5 upper left.
// The offsets are computed once; the outline of a large country asks for many corners.
inline std::array<Point, 6> corners(Hex h) {
    static const std::array<Point, 6> offsets = [] {
        std::array<Point, 6> unit;
        for (int i = 0; i < 6; ++i) {
            const double angle = (60.0 * i - 90.0) * pi / 180.0;
            unit[i] = {std::cos(angle), std::sin(angle)};
        }
        return unit;
    }();
    const Point centre = hexToWorld(h);
    std::array<Point, 6> result;
    for (int i = 0; i < 6; ++i) {
        result[i] = {centre.x + offsets[i].x, centre.y + offsets[i].y};
    }
    return result;
}

}  // namespace zalvek
