#include "layers/MovementRangeLayer.hpp"

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/RiverGeometry.hpp"
#include "drawing/ScreenVertex.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zalvek {

namespace {

constexpr SDL_Color rangeTint{24, 238, 142, 38};
constexpr Uint8 hoveredRangeAlpha = 74;
constexpr SDL_Color rangeBorder{112, 225, 170, 110};
// The edge of the whole reachable area: opaque and three pixels thick, so it shows on the
// darkest terrain where the tint alone does not.
constexpr SDL_Color rangeOutline{120, 255, 180, 255};
constexpr std::array<Point, 3> outlineOffsets{{{0, 0}, {1, 0}, {0, 1}}};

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

bool MovementRangeLayer::shown(const Client& client) const { return client.movementPreviewVisible(); }

void MovementRangeLayer::draw(const Client& client, const LayerCanvas& canvas) {
    fillReachable(client, canvas.renderer);
}

// One fan of six triangles per reachable field and visible copy, all in one geometry call; each
// hexagon edge is outlined once, however many range fields share it, and an edge that only one
// field of the range (the unit's own field included) has is the area's outline. The unit's own
// field stays clear.
void MovementRangeLayer::fillReachable(const Client& client, SDL_Renderer* renderer) {
    const Map& grid = client.gameMap();
    const Camera view = client.gameCamera();
    const std::optional<Hex> target = client.hoveredGameField();
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    struct Border {
        Point a;
        Point b;
        int sides;
    };
    std::vector<Border> borders;
    std::unordered_map<EdgeKey, std::size_t, EdgeKeyHash> edges;
    for (const auto& [field, node] : client.range) {
        SDL_Color tint = rangeTint;
        if (target == field) {
            tint.a = hoveredRangeAlpha;
        }
        const bool tinted = node.cost > 0;
        const auto [first, last] = client.fieldCopies(field);
        for (int copy = first; copy <= last; ++copy) {
            const Hex shown{field.q + copy * grid.width(), field.r};
            const std::array<Point, 6> world = corners(shown);
            std::array<Point, 6> screen;
            std::transform(world.begin(), world.end(), screen.begin(), [&](Point p) { return view.toScreen(p); });
            const int centre = static_cast<int>(vertices.size());
            if (tinted) {
                vertices.push_back(screenVertex(view.toScreen(hexToWorld(shown)), tint));
            }
            for (int i = 0; i < 6; ++i) {
                const int next = (i + 1) % 6;
                if (tinted) {
                    vertices.push_back(screenVertex(screen[i], tint));
                    indices.insert(indices.end(), {centre, centre + 1 + i, centre + 1 + next});
                }
                const auto [at, fresh] = edges.try_emplace(edgeKey(world[i], world[next]), borders.size());
                if (fresh) {
                    borders.push_back({screen[i], screen[next], 0});
                }
                ++borders[at->second].sides;
            }
        }
    }
    if (indices.empty()) {
        return;
    }
    const AlphaBlending blending(renderer);
    sdlCheck(SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                                indices.data(), static_cast<int>(indices.size())));
    for (const Border& border : borders) {
        if (border.sides > 1) {
            line(renderer, border.a, border.b, rangeBorder);
        }
    }
    for (const Border& border : borders) {
        if (border.sides == 1) {
            for (const Point d : outlineOffsets) {
                line(renderer, {border.a.x + d.x, border.a.y + d.y}, {border.b.x + d.x, border.b.y + d.y},
                     rangeOutline);
            }
        }
    }
}

}  // namespace zalvek
