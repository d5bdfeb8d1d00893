/*
 * Selects the polygons that make up a country's main territory. mainPolygons first settles on a
 * core, by the capital or else by ringArea, then keeps each polygon whose box boxDistance puts
 * within reach of the core's box. Nothing is stored between calls.
 */
#include "MainTerritory.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zalvek {

namespace {

constexpr double earthRadius = 6371.0;
constexpr double degree = std::numbers::pi / 180;

double kilometres(Point a, Point b) {
    const double dLat = (b.y - a.y) * degree;
    const double dLon = (b.x - a.x) * degree;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.y * degree) * std::cos(b.y * degree) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Haversine formula. Rounding can push the root just above 1 for opposite points, where asin
    // would give NaN, hence the cap.
    return 2 * earthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}

// The area of a polygon's outer ring in square degrees, shrunk by the cosine of its latitude.
double ringArea(const CountryPolygon& polygon) {
    // Shoelace sum; its sign depends on the ring's direction and is dropped below. The polygon
    // must have at least one ring, and holes are not subtracted.
    const std::vector<Point>& ring = polygon.rings.front();
    double sum = 0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        sum += (ring[j].x - ring[i].x) * (ring[j].y + ring[i].y);
    }
    return std::abs(sum) / 2 * std::cos((polygon.minimum.y + polygon.maximum.y) / 2 * degree);
}

}  // namespace

double boxDistance(Point lowA, Point highA, Point lowB, Point highB) {
    double lonGap = 360;
    // Box B is also tried one full turn west and east: from 170..175 to -175..-170 the gap is 340
    // unshifted but 185 - 175 = 10 when shifted by 360.
    for (const double shift : {-360.0, 0.0, 360.0}) {
        lonGap = std::min(lonGap, std::max({0.0, lowB.x + shift - highA.x, lowA.x - (highB.x + shift)}));
    }
    // The nearest latitudes of the two boxes; where they overlap, the one nearest a pole, where
    // a gap in longitude is shortest.
    double latA = 0;
    double latB = 0;
    if (highA.y < lowB.y) {
        latA = highA.y;
        latB = lowB.y;
    } else if (highB.y < lowA.y) {
        latA = lowA.y;
        latB = highB.y;
    } else {
        const double low = std::max(lowA.y, lowB.y);
        const double high = std::min(highA.y, highB.y);
        // A shared range of 40..60 gives 60, and -50..20 gives -50.
        latA = latB = std::abs(low) > std::abs(high) ? low : high;
    }
    return kilometres({0, latA}, {lonGap, latB});
}

std::vector<std::size_t> mainPolygons(const Country& country, std::optional<Point> capital, double reach) {
    const std::vector<CountryPolygon>& polygons = country.polygons;
    if (polygons.empty()) {
        return {};
    }
    std::size_t core = polygons.size();
    if (capital) {
        // The first polygon holding the capital wins; core stays at size() while none does, which
        // selects the fallback by area.
        for (std::size_t i = 0; i < polygons.size() && core == polygons.size(); ++i) {
            if (polygons[i].contains(*capital)) {
                core = i;
            }
        }
    }
    if (core == polygons.size()) {
        core = 0;
        for (std::size_t i = 1; i < polygons.size(); ++i) {
            if (ringArea(polygons[i]) > ringArea(polygons[core])) {
                core = i;
            }
        }
    }
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        // Measured from the core alone, so a chain of islands does not extend the reach.
        if (boxDistance(polygons[core].minimum, polygons[core].maximum, polygons[i].minimum, polygons[i].maximum) <=
            reach) {
            kept.push_back(i);
        }
    }
    return kept;
}

}  // namespace zalvek
