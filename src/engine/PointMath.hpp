/*
 * Componentwise point operators, with the scalar on the left, and a signed cross product that is
 * zero for parallel vectors.
 */
#pragma once

#include "Hex.hpp"

// Vector arithmetic on world-space points.
namespace zalvek {

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(double t, Point p) { return {t * p.x, t * p.y}; }
inline double cross(Point u, Point v) { return u.x * v.y - u.y * v.x; }

}  // namespace zalvek
