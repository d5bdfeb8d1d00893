// Units on the map: their symbols, the selected unit's movement range and the path preview.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "drawing/RiverGeometry.hpp"
#include "drawing/UnitIcons.hpp"

#include <cstdint>
#include <unordered_set>
#include <utility>

namespace zalvek {

namespace {

constexpr SDL_Color strengthBar{13, 23, 26, 255};

constexpr SDL_Color rangeTint{24, 238, 142, 38};
constexpr Uint8 hoveredRangeAlpha = 74;
constexpr SDL_Color rangeBorder{112, 225, 170, 110};

// The path preview: a dark band under a gold one, and an arrow head whose gold inner triangle
// sits a little behind the dark one.
constexpr double pathOutlineWidth = 8;
constexpr double pathFillWidth = 5;
constexpr double arrowLength = 14;
constexpr double arrowHalfWidth = 7;
constexpr double arrowInset = 1.2;
constexpr int jointRadius = 2;

SDL_Vertex vertex(Point p, SDL_Color color) {
    return {{static_cast<float>(p.x), static_cast<float>(p.y)}, color, {0, 0}};
}

void fillTriangle(SDL_Renderer* renderer, Point a, Point b, Point c, SDL_Color color) {
    const SDL_Vertex corners[] = {vertex(a, color), vertex(b, color), vertex(c, color)};
    sdlCheck(SDL_RenderGeometry(renderer, nullptr, corners, 3, nullptr, 0));
}

// A band of width w from a to b with square ends.
void thickSegment(SDL_Renderer* renderer, Point a, Point b, double w, SDL_Color color) {
    const Point d{b.x - a.x, b.y - a.y};
    const double length = std::max(std::hypot(d.x, d.y), 0.001);
    const Point n{-d.y / length * w / 2, d.x / length * w / 2};
    const SDL_Vertex quad[] = {vertex({a.x + n.x, a.y + n.y}, color), vertex({a.x - n.x, a.y - n.y}, color),
                               vertex({b.x + n.x, b.y + n.y}, color), vertex({b.x - n.x, b.y - n.y}, color)};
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

// Alpha blending for the lifetime of the scope; the renderer's previous mode comes back even
// when drawing throws.
class AlphaBlending {
public:
    explicit AlphaBlending(SDL_Renderer* renderer) : renderer_(renderer) {
        sdlCheck(SDL_GetRenderDrawBlendMode(renderer_, &saved_));
        sdlCheck(SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND));
    }
    ~AlphaBlending() { SDL_SetRenderDrawBlendMode(renderer_, saved_); }
    AlphaBlending(const AlphaBlending&) = delete;
    AlphaBlending& operator=(const AlphaBlending&) = delete;

private:
    SDL_Renderer* renderer_;
    SDL_BlendMode saved_ = SDL_BLENDMODE_NONE;
};

// A hexagon edge by its two corners, whichever field it was reached from.
struct EdgeKey {
    std::uint64_t low;
    std::uint64_t high;
    friend bool operator==(const EdgeKey&, const EdgeKey&) = default;
};

EdgeKey edgeKey(Point a, Point b) {
    const std::uint64_t ka = riverVertexKey(a);
    const std::uint64_t kb = riverVertexKey(b);
    return {std::min(ka, kb), std::max(ka, kb)};
}

struct EdgeKeyHash {
    std::size_t operator()(const EdgeKey& key) const {
        return std::hash<std::uint64_t>{}(key.low * 0x9E3779B97F4A7C15ULL ^ key.high);
    }
};

}  // namespace

std::pair<int, int> Client::fieldCopies(Hex canonical) const {
    const Map& grid = gameMap();
    if (!grid.wraps()) {
        return {0, 0};
    }
    const Camera view = gameCamera();
    const double x = (canonical.q + canonical.r * 0.5) * sqrt3;
    const double columnScale = view.horizontalScale * view.scale;
    const double period = grid.width() * sqrt3;
    return {static_cast<int>(std::ceil(((0 - view.x) / columnScale - x - 1) / period)),
            static_cast<int>(std::floor(((width - panelWidth - view.x) / columnScale - x + 1) / period))};
}

// Below each symbol a dark bar with the unit's strength and two squares that turn grey once
// the unit has moved or attacked this turn.
void Client::renderUnits(SDL_Renderer* renderer) const {
    if (!unitsVisible()) {
        return;
    }
    const int size = unitVisualSize();
    const int textScale = size >= 40 ? 2 : 1;
    const int square = textScale == 2 ? 6 : 4;
    for (const Unit& unit : world.army.units()) {
        const UnitClass kind = world.army.type(unit).kind;
        const SDL_Color side = frame::sideColor(unit.side);
        unitCopies(unit, [&](Point at) {
            const int cx = static_cast<int>(std::lround(at.x));
            const int cy = static_cast<int>(std::lround(at.y));
            drawUnitIcon(renderer, kind, unit.side, cx, cy, size, selectedUnit == unit.id);
            const int left = unitBounds(at, size).x;
            const int barTop = cy + (7 * size) / 16;
            rect(renderer, {left, barTop, size, unitBarHeight(size)}, strengthBar);
            text(renderer, left + 3, barTop + 2, std::to_string(unit.strength), ink, textScale);
            const int y = barTop + 4;
            rect(renderer, {left + size - 2 * square - 6, y, square, square}, unit.moved ? muted : side);
            rect(renderer, {left + size - square - 3, y, square, square}, unit.attacked ? muted : gold);
        });
    }
}

bool Client::movementPreviewVisible() const {
    const Unit* unit = selectedUnit ? world.army.find(*selectedUnit) : nullptr;
    if (unit == nullptr || unit->moved || unit->attacked || !unitsVisible()) {
        return false;
    }
    if (world.battle && (world.battle->finished() || unit->side != 0 || world.battle->activeSide() != 0)) {
        return false;
    }
    return std::any_of(range.begin(), range.end(), [](const auto& entry) { return entry.second.cost > 0; });
}

std::optional<Hex> Client::hoveredGameField() const {
    if (!onMap(mouse)) {
        return std::nullopt;
    }
    return gameMap().canonical(worldToHex(gameCamera().toWorld(mouse)));
}

// One fan of six triangles per reachable field and visible copy, all in one geometry call; each
// hexagon edge is outlined once, however many range fields share it. The unit's own field
// stays clear.
void Client::fillReachable(SDL_Renderer* renderer) const {
    const Map& grid = gameMap();
    const Camera view = gameCamera();
    const std::optional<Hex> target = hoveredGameField();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<std::pair<Point, Point>> borders;
    std::unordered_set<EdgeKey, EdgeKeyHash> outlined;
    for (const auto& [field, node] : range) {
        if (node.cost <= 0) {
            continue;
        }
        SDL_Color tint = rangeTint;
        if (target == field) {
            tint.a = hoveredRangeAlpha;
        }
        const auto [first, last] = fieldCopies(field);
        for (int copy = first; copy <= last; ++copy) {
            const Hex shown{field.q + copy * grid.width(), field.r};
            const std::array<Point, 6> world = corners(shown);
            std::array<Point, 6> screen;
            std::transform(world.begin(), world.end(), screen.begin(), [&](Point p) { return view.toScreen(p); });
            const int centre = static_cast<int>(vertices.size());
            vertices.push_back(vertex(view.toScreen(hexToWorld(shown)), tint));
            for (int i = 0; i < 6; ++i) {
                const int next = (i + 1) % 6;
                vertices.push_back(vertex(screen[i], tint));
                indices.insert(indices.end(), {centre, centre + 1 + i, centre + 1 + next});
                if (outlined.insert(edgeKey(world[i], world[next])).second) {
                    borders.emplace_back(screen[i], screen[next]);
                }
            }
        }
    }
    if (indices.empty()) {
        return;
    }
    const AlphaBlending blending(renderer);
    sdlCheck(SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                indices.data(), static_cast<int>(indices.size())));
    for (const auto& [a, b] : borders) {
        line(renderer, a, b, rangeBorder);
    }
}

// The path runs from field centre to field centre, each field in the copy nearest the middle of
// the view, and ends in an arrow head on the hovered field.
void Client::renderPathPreview(SDL_Renderer* renderer) const {
    const Unit* unit = selectedUnit ? world.army.find(*selectedUnit) : nullptr;
    const std::optional<Hex> target = hoveredGameField();
    if (unit == nullptr || !target) {
        return;
    }
    if (const auto entry = range.find(*target); entry != range.end() && entry->second.cost > 0) {
        highlight(renderer, *target, gold);
    }
    const std::vector<Hex> path = movementPath(range, unit->position, *target);
    const Map& grid = gameMap();
    const Camera view = gameCamera();
    const double period = grid.period();
    // Every field in its copy nearest the middle of the view: at the detail zoom the view is a
    // small part of one period, so a path across the seam stays in one piece. A step over a
    // bridge runs through its deck.
    const double middle = view.toWorld({(width - panelWidth) / 2.0, 0}).x;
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
            if (const std::optional<Point> deck = bridgeWaypoint(path[i - 1], path[i], points.back(), at)) {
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
