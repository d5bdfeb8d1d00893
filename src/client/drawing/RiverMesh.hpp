#pragma once

#include "Hex.hpp"
#include "raster/PixelFrame.hpp"
#include "Sdl.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace zalvek {

// Triangles of one colour layer, collected for a single geometry call; `placement` puts
// the points given to it on the screen.
struct RiverMesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    VertexPlacement placement;

    // A convex polygon as a fan from its first point.
    void polygon(const std::vector<Point>& points, SDL_Color color) {
        const int base = static_cast<int>(vertices.size());
        for (const Point& p : points) {
            vertices.push_back(vertex(p, color));
        }
        // Every second triangle first (see VertexPlacement).
        for (int parity = 1; parity <= 2; ++parity) {
            for (int k = parity; k + 1 < static_cast<int>(points.size()); k += 2) {
                indices.insert(indices.end(), {base, base + k, base + k + 1});
            }
        }
    }

    void disc(Point centre, double radius, SDL_Color color) {
        // The corners' directions, the same for every disc.
        static const std::array<Point, discCorners> directions = [] {
            std::array<Point, discCorners> unit;
            for (int k = 0; k < discCorners; ++k) {
                const double angle = k * pi / 6;
                unit[static_cast<std::size_t>(k)] = {std::cos(angle), std::sin(angle)};
            }
            return unit;
        }();
        std::vector<Point> points;
        points.reserve(discCorners);
        for (const Point& d : directions) {
            points.push_back({centre.x + radius * d.x, centre.y + radius * d.y});
        }
        polygon(points, color);
    }

    // A band of the given widths along the polyline, its centre moved up and left by
    // `offset` times the local width. A polyline whose ends meet is a ring and joins
    // smoothly there. A repeated point ends the band.
    void strip(const std::vector<Point>& points, const std::vector<double>& widths, SDL_Color color,
               double offset) {
        std::vector<Point> directions;
        const std::size_t count = bandDirections(points, directions);
        Strip band(*this, color, offset, count);
        for (std::size_t i = 0; i < count; ++i) {
            band.add(points[i], directions[i], widths[i]);
        }
    }

    // Whether a band along the polyline is a ring: its ends meet.
    static bool isRing(const std::vector<Point>& points) {
        return points.size() > 3 &&
               std::hypot(points.front().x - points.back().x, points.front().y - points.back().y) < 1e-6;
    }

    // The directions of a band along the polyline, up to the first point that has none,
    // where the band ends; returns how many there are.
    static std::size_t bandDirections(const std::vector<Point>& points, std::vector<Point>& directions) {
        directions.clear();
        const bool ring = isRing(points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const std::optional<Point> direction = stripDirection(points, i, ring);
            if (!direction) {
                break;
            }
            directions.push_back(*direction);
        }
        return directions.size();
    }

    // The direction of the band at point i: the step from the point before to the one after,
    // divided by its length; nothing where they coincide, which ends the band.
    static std::optional<Point> stripDirection(const std::vector<Point>& points, std::size_t i, bool ring) {
        const std::size_t n = points.size();
        Point prev = points[i == 0 ? 0 : i - 1];
        Point next = points[std::min(i + 1, n - 1)];
        if (ring && (i == 0 || i == n - 1)) {
            prev = points[n - 2];
            next = points[1];
        }
        const double d = std::hypot(next.x - prev.x, next.y - prev.y);
        if (d < 1e-8) {
            return std::nullopt;
        }
        return Point{(next.x - prev.x) / d, (next.y - prev.y) / d};
    }

    // A band of `points` points added to a mesh by exactly that many calls of add: two
    // corners a point and two triangles a step, the first triangles of all steps before the
    // second ones (see VertexPlacement). Its room in the mesh is taken at once, so each point
    // is written in place.
    class Strip {
    public:
        Strip(RiverMesh& mesh, SDL_Color color, double offset, std::size_t points)
            : mesh(mesh), color(color), offset(offset), base(mesh.vertices.size()),
              firsts(mesh.indices.size()), seconds(firsts + stepIndices(points)) {
            mesh.vertices.resize(base + 2 * points);
            mesh.indices.resize(seconds + stepIndices(points));
        }
        Strip(const Strip&) = delete;
        Strip& operator=(const Strip&) = delete;

        void add(Point p, Point direction, double w) {
            const Point normal{-direction.y * w * 0.5, direction.x * w * 0.5};
            const Point c{p.x - w * offset, p.y - w * offset};
            SDL_Vertex* corners = mesh.vertices.data() + base + 2 * count;
            corners[0] = mesh.vertex({c.x + normal.x, c.y + normal.y}, color);
            corners[1] = mesh.vertex({c.x - normal.x, c.y - normal.y}, color);
            if (count > 0) {
                const int l = static_cast<int>(base + 2 * count);
                int* first = mesh.indices.data() + firsts + 3 * (count - 1);
                first[0] = l - 2;
                first[1] = l - 1;
                first[2] = l;
                int* second = mesh.indices.data() + seconds + 3 * (count - 1);
                second[0] = l - 1;
                second[1] = l + 1;
                second[2] = l;
            }
            ++count;
        }

    private:
        // The indices of one triangle for each step between the points.
        static std::size_t stepIndices(std::size_t points) { return points > 0 ? 3 * (points - 1) : 0; }

        RiverMesh& mesh;
        SDL_Color color;
        double offset;
        std::size_t base;
        std::size_t firsts;
        std::size_t seconds;
        std::size_t count = 0;
    };

    // One geometry call; an empty mesh leaves the renderer alone.
    void draw(SDL_Renderer* renderer) const {
        if (vertices.empty()) {
            return;
        }
        sdlCheck(SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                    indices.data(), static_cast<int>(indices.size())));
    }

    static constexpr int discCorners = 12;

private:
    SDL_Vertex vertex(Point p, SDL_Color color) const { return {placement(p), color, {0, 0}}; }
};
}  // namespace zalvek
