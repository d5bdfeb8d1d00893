// Camera, projection and the two maps of the client.

#include "Client.hpp"
#include "TurnReplay.hpp"
#include "startup/WorldStartup.hpp"
#include "layers/MapLayers.hpp"
#include "panel/UiScale.hpp"

namespace zalvek {

namespace {

// Both margins together that the fitted map keeps to the map area's edges, across and down.
constexpr int fitMargins = 64;

LoadedWorld gridWorld(Map loaded, std::vector<City> cities) {
    LoadedWorld made{World(std::move(loaded)), {}};
    made.world.cities = std::move(cities);
    made.world.regularMap = regularGameGrid(made.world.map);
    return made;
}

}  // namespace

Client::Client(LoadedWorld loaded)
    : cityGraphics(std::move(loaded.graphics.cityGraphics)), flags(std::move(loaded.graphics.flags)),
      world(std::move(loaded.world)), layers(std::make_unique<MapLayers>()),
      terrainArt(std::move(loaded.graphics.terrainArt)) {
    fit();
}

Client::Client(Map loaded, std::vector<City> loadedCities)
    : Client(gridWorld(std::move(loaded), std::move(loadedCities))) {}

Client::~Client() = default;

std::optional<Map> Client::regularGrid(const Map& source) { return regularGameGrid(source); }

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
    // The map area less a margin of 32 pixels on every side.
    const SDL_Rect area = viewport();
    const double scale = std::clamp(std::min((area.h - fitMargins) / extent.y,
                                             (area.w - fitMargins) / (extent.x * camera.horizontalScale)),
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

std::optional<Client::OperationView> Client::operationView() const {
    if (!world.battle) {
        return std::nullopt;
    }
    std::vector<Point> points;
    for (const Unit& unit : world.army.units()) {
        points.push_back(gameWorld(unit.position));
    }
    for (const Objective& objective : world.battle->objectives()) {
        points.push_back(gameWorld(objective.position));
    }
    if (points.empty()) {
        return std::nullopt;
    }
    // On a wrapping map every point is taken in the copy nearest the first one.
    const double period = world.map.period();
    Point low = points.front();
    Point high = low;
    for (Point p : points) {
        if (world.map.wraps()) {
            p.x -= std::round((p.x - points.front().x) / period) * period;
        }
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // The extent reaches over the outer fields' own width and height.
    const Point field = gameMap().sourcePoint({sqrt3, 2});
    const double extentX = high.x - low.x + field.x;
    const double extentY = high.y - low.y + field.y;
    const SDL_Rect area = layout().map;
    // The stretch only grows with the zoom, so its largest value gives a scale that fits.
    const double stretch = verticalScaleForZoom(Camera::maxScale);
    const double fitted = std::min((area.w - 2 * operationMargin) / (extentX * camera.horizontalScale),
                                   (area.h - 2 * operationMargin) / (extentY * stretch));
    return OperationView{{(low.x + high.x) * 0.5, (low.y + high.y) * 0.5},
                         std::clamp(fitted, operationScale, Camera::maxScale)};
}

// The battle's units and objectives fill the map area; without a battle the view shows the
// battle's city or Vienna at the operation zoom.
void Client::focusOperation() {
    if (!world.map.isWorld()) {
        return;
    }
    bridgeMode = false;
    movementMessage.clear();
    hoveredCity.reset();
    focusGeography(battleCity ? world.cities.at(*battleCity).geography : Point{16.3738, 48.2082}, operationScale);
    if (const std::optional<OperationView> view = operationView()) {
        centerOn(view->centre, view->scale);
        updateHover();
    }
}

void Client::chooseUiScale() {
    const int chosen = askedUiScale.value_or(automaticUiScale(width, height, displayDpi));
    if (chosen != uiScale) {
        // City labels keep clear of the unit boxes and the scale bar, which grow with the scale.
        layers->cities.forgetPlacements();
        uiScale = chosen;
    }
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
