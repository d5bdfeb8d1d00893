// Camera, projection and the two maps of the client.

#include "Client.hpp"
#include "layers/MapLayers.hpp"

namespace zalvek {

Client::Client(Map loaded, std::vector<City> loadedCities, StartupLoads* loads)
    : world(std::move(loaded)), layers(std::make_unique<MapLayers>()) {
    world.cities = std::move(loadedCities);
    try {
        if (loads != nullptr) {
            loads->startOn(world.map, world.cities);
        }
        world.regularMap = regularGrid(world.map);
    } catch (...) {
        // The loaders read the map that goes away with this client.
        if (loads != nullptr) {
            loads->join();
        }
        throw;
    }
    fit();
}

Client::~Client() = default;

// A world map is played and drawn on a regular grid whose field shape makes up for the
// horizontal squeeze of the world view and its strongest vertical stretch; other maps are
// played as loaded.
std::optional<Map> Client::regularGrid(const Map& source) {
    if (!source.isWorld()) {
        return std::nullopt;
    }
    const double ratio = worldVerticalScale(source.height(), Camera::maxScale) /
                         (source.height() * sqrt3 / source.width());
    return Map::regularWorld(source, ratio);
}

Camera Client::gameCamera() const {
    const Point factors = gameMap().sourcePoint({1, 1});
    Camera view = camera;
    view.horizontalScale *= factors.x;
    view.verticalScale *= factors.y;
    return view;
}

double Client::verticalScaleForZoom(double zoom) const {
    return world.map.isWorld() ? worldVerticalScale(world.map.height(), zoom) : 1.0;
}

// The world row under the anchor keeps its screen row while the vertical stretch changes.
void Client::adjustProjection(Point anchor) {
    const double stretch = verticalScaleForZoom(camera.scale);
    const double worldY = (anchor.y - camera.y) / (camera.scale * camera.verticalScale);
    camera.verticalScale = stretch;
    camera.y = anchor.y - camera.scale * worldY * stretch;
}

void Client::zoom(double factor, Point anchor) {
    if (std::clamp(camera.scale * factor, Camera::minScale, Camera::maxScale) == camera.scale) {
        return;
    }
    camera.zoom(factor, anchor);
    adjustProjection(anchor);
}

void Client::centerOn(Point world, double scale) {
    camera.scale = scale;
    camera.verticalScale = verticalScaleForZoom(scale);
    panTo(world);
}

void Client::panTo(Point world) {
    const Point centre = mapCenter();
    camera.x = centre.x - camera.scale * world.x * camera.horizontalScale;
    camera.y = centre.y - camera.scale * world.y * camera.verticalScale;
}

// Shows the whole map with margins; a world map is squeezed horizontally to the aspect of
// its grid so the globe keeps its proportions.
void Client::fit() {
    const Point extent = world.map.worldExtent();
    camera.verticalScale = 1;
    camera.horizontalScale = world.map.isWorld() ? world.map.height() * sqrt3 / world.map.width() : 1.0;
    const double scale = std::clamp(std::min((height - 180) / extent.y,
                                             (width - 334) / (extent.x * camera.horizontalScale)),
                                    Camera::minScale, Camera::maxScale);
    camera.scale = scale;
    const Point centre = mapCenter();
    camera.x = centre.x - (extent.x - sqrt3) * scale * camera.horizontalScale * 0.5;
    camera.y = centre.y - scale * (extent.y - 2) * 0.5;
    updateHover();
}

void Client::focusGeography(Point geography, double scale) {
    centerOn(hexToWorld(world.map.hexAtGeography(geography)), std::clamp(scale, Camera::minScale, Camera::maxScale));
    selected.reset();
    selectedCity.reset();
    selectedCountry.reset();
    selectedUnit.reset();
    range.clear();
    dragging = false;
    updateHover();
}

// The operation area around Vienna.
void Client::focusOperation() {
    if (!world.map.isWorld()) {
        return;
    }
    bridgeMode = false;
    movementMessage.clear();
    hoveredCity.reset();
    focusGeography({16.3738, 48.2082}, 4);
}

void Client::normalizeCamera() {
    if (!world.map.wraps()) {
        return;
    }
    const double period = world.map.period() * camera.scale * camera.horizontalScale;
    if (std::abs(camera.x) > 2 * period) {
        camera.x = std::fmod(camera.x, period);
    }
}

Hex Client::smokeTarget() const {
    const Map& grid = gameMap();
    return {grid.width() / 2 - (grid.offsetRows() ? grid.height() / 4 : 0), grid.height() / 2};
}

}  // namespace zalvek
