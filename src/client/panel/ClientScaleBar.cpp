// The map's scale at the centre of the view, which the scale bar in the map's corner shows.

#include "Client.hpp"
#include "panel/ScaleBar.hpp"
#include "WorldProjection.hpp"

namespace zalvek {

namespace {

constexpr double maxBarPixels = 160;
// Below this zoom the world view spans so many latitudes that one bar would mislead.
constexpr double minScaleBarZoom = 0.5;

}  // namespace

std::optional<ScaleBar> Client::mapScale() const {
    if (!world.map.isWorld() || camera.scale < minScaleBarZoom) {
        return std::nullopt;
    }
    const double pixelsPerDegree = camera.scale * camera.horizontalScale * world.map.width() * sqrt3 / 360;
    const Point centre = camera.toWorld(mapCenter());
    const double latitude = std::clamp(geographyOfWorld(world.map, centre).y, -90.0, 90.0);
    return scaleBar(pixelsPerDegree, latitude, maxBarPixels);
}

}  // namespace zalvek
