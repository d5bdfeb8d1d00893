// Going to a place the search found: cities and countries by their own focus, seas and lakes
// to the box of their area, rivers to the longest connected stretch of their name.

#include "Client.hpp"
#include "WorldProjection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace zalvek {

namespace {

// The box of a water area is fitted like a country's, from the corners of its polygons' boxes.
std::vector<Point> areaCorners(const Map& map, const Country& area) {
    std::vector<Point> points;
    // The largest polygon first: the other copies follow it across the date line.
    std::vector<const CountryPolygon*> polygons;
    for (const CountryPolygon& polygon : area.polygons) {
        polygons.push_back(&polygon);
    }
    std::stable_sort(polygons.begin(), polygons.end(), [](const CountryPolygon* a, const CountryPolygon* b) {
        return (a->maximum.x - a->minimum.x) * (a->maximum.y - a->minimum.y) >
               (b->maximum.x - b->minimum.x) * (b->maximum.y - b->minimum.y);
    });
    for (const CountryPolygon* polygon : polygons) {
        points.push_back(worldOfGeography(map, {(polygon->minimum.x + polygon->maximum.x) / 2,
                                                (polygon->minimum.y + polygon->maximum.y) / 2}));
        points.push_back(worldOfGeography(map, polygon->minimum));
        points.push_back(worldOfGeography(map, polygon->maximum));
    }
    return points;
}

}  // namespace

void Client::focusPlace(const PlaceMatch& match) {
    switch (match.kind) {
    case PlaceMatch::Kind::City:
        focusCity(world.cities.at(match.index).name);
        return;
    case PlaceMatch::Kind::Country:
        focusCountry(world.countries.entries.at(match.index).id);
        return;
    case PlaceMatch::Kind::Sea:
        fitWorldPoints(areaCorners(world.map, world.seas.areas().at(match.index)));
        return;
    case PlaceMatch::Kind::Lake:
        fitWorldPoints(areaCorners(world.map, world.lakes.areas().at(match.index)));
        return;
    case PlaceMatch::Kind::River:
        fitWorldPoints(riverStretch(match.index));
        return;
    }
}

// The river's edges joined where they share a field; the largest group wins, the first of
// equally large ones.
std::vector<Point> Client::riverStretch(std::size_t name) const {
    const std::vector<std::size_t> edges = world.riverNames.edgesNamed(name);
    const std::vector<RiverEdge>& rivers = world.map.rivers();
    std::vector<std::size_t> parent(edges.size());
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    const auto root = [&](std::size_t i) {
        while (parent[i] != i) {
            i = parent[i] = parent[parent[i]];
        }
        return i;
    };
    std::unordered_map<std::int64_t, std::size_t> fieldEdge;
    const auto key = [&](Hex h) {
        const Hex c = world.map.canonical(h).value_or(h);
        return static_cast<std::int64_t>(c.r) * (std::int64_t{1} << 32) + c.q;
    };
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (const Hex field : {rivers.at(edges[i]).a, rivers.at(edges[i]).b}) {
            const auto [at, added] = fieldEdge.emplace(key(field), i);
            if (!added) {
                parent[root(i)] = root(at->second);
            }
        }
    }
    std::vector<std::size_t> size(edges.size(), 0);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        ++size[root(i)];
    }
    const auto largest = std::max_element(size.begin(), size.end());
    std::vector<Point> points;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (root(i) == static_cast<std::size_t>(largest - size.begin())) {
            const RiverEdge& edge = rivers[edges[i]];
            const Point a = hexToWorld(edge.a);
            const Point b = hexToWorld(edge.b);
            points.push_back({(a.x + b.x) / 2, (a.y + b.y) / 2});
        }
    }
    return points;
}

void Client::fitWorldPoints(const std::vector<Point>& points) {
    if (points.empty()) {
        return;
    }
    const double reference = points.front().x;
    const double period = world.map.period();
    Point low{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Point high{-low.x, -low.y};
    for (const Point& p : points) {
        const double x = world.map.wraps() ? p.x - std::round((p.x - reference) / period) * period : p.x;
        low = {std::min(low.x, x), std::min(low.y, p.y)};
        high = {std::max(high.x, x), std::max(high.y, p.y)};
    }
    // The largest zoom, in steps of 0.9 down from the maximum, at which the box fits the map area
    // with the same margins as the whole-map fit.
    double scale = Camera::maxScale;
    while (scale > Camera::minScale &&
           ((high.x - low.x) * scale * camera.horizontalScale > width - 334 ||
            (high.y - low.y) * scale * verticalScaleForZoom(scale) > height - 180)) {
        scale *= 0.9;
    }
    centerOn({(low.x + high.x) * 0.5, (low.y + high.y) * 0.5}, std::max(scale, Camera::minScale));
    updateHover();
}

}  // namespace zalvek
