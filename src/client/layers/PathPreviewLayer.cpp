#include "layers/PathPreviewLayer.hpp"

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/ScreenVertex.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zalvek {

namespace {

// The path preview: a dark band under a gold one, and an arrow head whose gold inner triangle
// sits a little behind the dark one.
constexpr double pathOutlineWidth = 8;
constexpr double pathFillWidth = 5;
constexpr double arrowLength = 14;
constexpr double arrowHalfWidth = 7;
constexpr double arrowInset = 1.2;
constexpr int jointRadius = 2;

void fillTriangle(SDL_Renderer* renderer, Point a, Point b, Point c, SDL_Color color) {
    const SDL_Vertex corners[] = {screenVertex(a, color), screenVertex(b, color), screenVertex(c, color)};
    sdlCheck(SDL_RenderGeometry(renderer, nullptr, corners, 3, nullptr, 0));
}

// A band of width w from a to b with square ends.
void thickSegment(SDL_Renderer* renderer, Point a, Point b, double w, SDL_Color color) {
    const Point d{b.x - a.x, b.y - a.y};
    const double length = std::max(std::hypot(d.x, d.y), 0.001);
    const Point n{-d.y / length * w / 2, d.x / length * w / 2};
    const SDL_Vertex quad[] = {screenVertex({a.x + n.x, a.y + n.y}, color),
                               screenVertex({a.x - n.x, a.y - n.y}, color),
                               screenVertex({b.x + n.x, b.y + n.y}, color),
                               screenVertex({b.x - n.x, b.y - n.y}, color)};
    const int triangles[] = {0, 1, 2, 2, 1, 3};
    sdlCheck(SDL_RenderGeometry(renderer, nullptr, quad, 4, triangles, 6));
}

// A small disc of single pixels, closing the gold band where two segments meet.
void joint(SDL_Renderer* renderer, Point centre, SDL_Color color) {
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    std::vector<SDL_Point> pixels;
    for (int dy = -jointRadius; dy <= jointRadius; ++dy) {
        for (int dx = -jointRadius; dx <= jointRadius; ++dx) {
            if (dx * dx + dy * dy <= jointRadius * jointRadius) {
                pixels.push_back({x + dx, y + dy});
            }
        }
    }
    sdlCheck(SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a));
    sdlCheck(SDL_RenderDrawPoints(renderer, pixels.data(), static_cast<int>(pixels.size())));
}

}  // namespace

bool PathPreviewLayer::shown(const Client& client) const { return client.movementPreviewVisible(); }

void PathPreviewLayer::draw(const Client& client, const LayerCanvas& canvas) {
    renderPathPreview(client, canvas.renderer);
}

// The path runs from field centre to field centre, each field in the copy nearest the middle of
// the view, and ends in an arrow head on the hovered field.
void PathPreviewLayer::renderPathPreview(const Client& client, SDL_Renderer* renderer) {
    const Unit* unit = client.selectedUnit ? client.world.army.find(*client.selectedUnit) : nullptr;
    const std::optional<Hex> target = client.hoveredGameField();
    if (unit == nullptr || !target) {
        return;
    }
    const MovementRange& range = client.range;
    if (const auto entry = range.find(*target); entry != range.end() && entry->second.cost > 0) {
        client.highlight(renderer, *target, gold);
    }
    const std::vector<Hex> path = movementPath(range, unit->position, *target);
    const Map& grid = client.gameMap();
    const Camera view = client.gameCamera();
    const double period = grid.period();
    // Every field in its copy nearest the middle of the view: at the detail zoom the view is a
    // small part of one period, so a path across the seam stays in one piece. A step over a
    // bridge runs through its deck.
    const double middle = view.toWorld({client.mapCenter().x, 0}).x;
    std::vector<Point> points;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0 && path[i] == path[i - 1]) {
            continue;
        }
        Point p = hexToWorld(path[i]);
        if (grid.wraps()) {
            p.x += std::round((middle - p.x) / period) * period;
        }
        const Point at = view.toScreen(p);
        if (!points.empty()) {
            if (const std::optional<Point> deck = client.bridgeWaypoint(path[i - 1], path[i], points.back(), at)) {
                points.push_back(*deck);
            }
        }
        points.push_back(at);
    }
    if (points.size() < 2) {
        return;
    }
    const Point tip = points.back();
    const Point before = points[points.size() - 2];
    const double length = std::max(std::hypot(tip.x - before.x, tip.y - before.y), 1.0);
    const Point u{(tip.x - before.x) / length, (tip.y - before.y) / length};
    const Point shaftEnd{tip.x - arrowLength * u.x, tip.y - arrowLength * u.y};
    for (std::size_t k = 1; k < points.size(); ++k) {
        const Point end = k + 1 == points.size() ? shaftEnd : points[k];
        thickSegment(renderer, points[k - 1], end, pathOutlineWidth, frame::pathOutline);
        thickSegment(renderer, points[k - 1], end, pathFillWidth, frame::pathFill);
    }
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        joint(renderer, points[k], frame::pathFill);
    }
    const Point n{-u.y * arrowHalfWidth, u.x * arrowHalfWidth};
    fillTriangle(renderer, tip, {shaftEnd.x + n.x, shaftEnd.y + n.y}, {shaftEnd.x - n.x, shaftEnd.y - n.y},
                 frame::pathOutline);
    const Point back{arrowInset * u.x, arrowInset * u.y};
    fillTriangle(renderer, {tip.x - back.x, tip.y - back.y}, {shaftEnd.x + n.x - back.x, shaftEnd.y + n.y - back.y},
                 {shaftEnd.x - n.x - back.x, shaftEnd.y - n.y - back.y}, frame::pathFill);
}

}  // namespace zalvek
