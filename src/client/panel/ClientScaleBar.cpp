// The scale bar and the pointer's geographic position in the lower left corner of the map.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "panel/ScaleBar.hpp"

namespace zalvek {

namespace {

constexpr double maxBarPixels = 160;
// Below this zoom the world view spans so many latitudes that one bar would mislead.
constexpr double minScaleBarZoom = 0.5;
constexpr int cornerMargin = 10;
constexpr SDL_Color shade{16, 26, 29, 200};

}  // namespace

std::optional<ScaleBar> Client::mapScale() const {
    if (!world.map.isWorld() || camera.scale < minScaleBarZoom) {
        return std::nullopt;
    }
    const double pixelsPerDegree = camera.scale * camera.horizontalScale * world.map.width() * sqrt3 / 360;
    const Point centre = camera.toWorld(mapCenter());
    const double latitude = std::clamp(90 - (centre.y / 1.5 + 0.5) * 180 / world.map.height(), -90.0, 90.0);
    return scaleBar(pixelsPerDegree, latitude, maxBarPixels);
}

void Client::renderScaleBar(SDL_Renderer* renderer) const {
    const std::optional<ScaleBar> bar = mapScale();
    if (!bar) {
        return;
    }
    const int length = static_cast<int>(std::lround(bar->pixels));
    const std::string label = scaleLabel(bar->kilometres);
    const std::string position = hovered ? coordinateText(world.map.geography(*hovered)) : std::string();
    const int left = cornerMargin;
    const int bottom = height - footerHeight - cornerMargin;
    const int textWidth = static_cast<int>(std::max(label.size() * 6, position.size() * 6));
    sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND));
    rect(renderer, {left, bottom - 30, length + textWidth + 26, 30}, shade);
    sdlCheck(SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE));
    // The bar with end ticks, ink on a dark casing.
    const int barY = bottom - 9;
    rect(renderer, {left + 7, barY - 1, length + 2, 5}, frame::bar);
    rect(renderer, {left + 8, barY, length, 3}, ink);
    rect(renderer, {left + 8, barY - 6, 2, 6}, ink);
    rect(renderer, {left + 6 + length, barY - 6, 2, 6}, ink);
    text(renderer, left + 8, bottom - 25, label, ink, 1);
    if (!position.empty()) {
        text(renderer, left + length + 18, bottom - 13, position, muted, 1);
    }
}

}  // namespace zalvek
