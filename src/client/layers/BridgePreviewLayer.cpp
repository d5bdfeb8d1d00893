/*
 * Draws a single line over the river spot the client currently offers for a bridge, coloured by
 * whether that spot's source is already bridged.
 */
#include "layers/BridgePreviewLayer.hpp"

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "layers/RiverLayer.hpp"

#include <cmath>
#include <optional>

namespace zalvek {

namespace {

constexpr SDL_Color newBridgeColor{170, 231, 170, 255};

}  // namespace

bool BridgePreviewLayer::shown(const Client& client) const { return client.bridgeMode; }

// A stroke across the river where a click would build: gold over an existing bridge.
void BridgePreviewLayer::draw(const Client& client, const LayerCanvas& canvas) {
    const std::optional<RiverGraphics::Choice> candidate = client.bridgeCandidate();
    if (!candidate) {
        return;
    }
    const double length = std::hypot(candidate->tangent.x, candidate->tangent.y);
    // A tangent this short gives no direction, and dividing by its length could yield NaN.
    if (length < 1e-8) {
        return;
    }
    const double half = 0.5 * candidate->width + 6;
    // The tangent turned a quarter and stretched to half: tangent (3, 4) with half 10 gives (8,
    // -6), so the ends lie 20 apart.
    const Point across{candidate->tangent.y / length * half, -candidate->tangent.x / length * half};
    const Point c = candidate->center;
    line(canvas.renderer, {c.x + across.x, c.y + across.y}, {c.x - across.x, c.y - across.y},
         sourceBridged(client.world.map, candidate->source) ? gold : newBridgeColor);
}

}  // namespace zalvek
