// The map's scale at the centre of the view, which the scale bar in the map's corner shows.

#include "Client.hpp"
#include "panel/ScaleBar.hpp"
#include "WorldProjection.hpp"

#include <algorithm>
#include <cmath>

namespace zalvek {

namespace {

constexpr double maxBarPixels = 160;
// Below this zoom the world view spans so many latitudes that one bar would mislead.
constexpr double minScaleBarZoom = 0.5;
constexpr int cornerMargin = 10;
constexpr int boxHeight = 30;
// The bar's casing and ticks on the left, the gap to the text and the margin after it.
constexpr int boxPadding = 26;
// The longest position text, "180.00 S 180.00 W" but one digit.
constexpr std::size_t widestPosition = 17;

}  // namespace

std::optional<ScaleBar> Client::mapScale() const {
    if (!world.map.isWorld() || camera.scale < minScaleBarZoom) {
        return std::nullopt;
    }
    // The bar is drawn in layout pixels, like the frame around the map.
    const double pixelsPerDegree = camera.scale * camera.horizontalScale * world.map.width() * sqrt3 / 360 / uiScale;
    const Point centre = camera.toWorld(mapCenter());
    const double latitude = std::clamp(geographyOfWorld(world.map, centre).y, -90.0, 90.0);
    return scaleBar(pixelsPerDegree, latitude, maxBarPixels);
}

std::optional<SDL_Rect> Client::scaleBarBox() const {
    const std::optional<ScaleBar> bar = mapScale();
    if (!bar) {
        return std::nullopt;
    }
    const int length = static_cast<int>(std::lround(bar->pixels));
    const std::size_t columns = std::max(scaleLabel(bar->kilometres).size(), widestPosition);
    const PanelLayout parts = layout();
    const int bottom = parts.map.y + parts.map.h - cornerMargin;
    return parts.drawable(
        {cornerMargin, bottom - boxHeight, length + static_cast<int>(columns) * 6 + boxPadding, boxHeight});
}

}  // namespace zalvek
