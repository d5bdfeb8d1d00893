// Checks of the view: regular fields and field picking, the camera after zooms, drags, keyboard
// pans and minimap clicks, the operation focus and clicks on a repeated copy of the world.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"
#include "drawing/WorldOverview.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace zalvek::checks {

namespace {

// Scale and stretch, everything that decides how large the map is drawn.
bool sameSize(const Camera& a, const Camera& b) {
    return a.scale == b.scale && a.horizontalScale == b.horizontalScale && a.verticalScale == b.verticalScale;
}

bool near(Point a, Point b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

// The same world position, also when one lies in another copy of a wrapping world.
bool samePlace(const Client& client, Point a, Point b) {
    double dx = a.x - b.x;
    if (client.world.map.wraps()) {
        dx -= std::round(dx / client.world.map.period()) * client.world.map.period();
    }
    return std::abs(dx) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

// Shows `world` in the middle of the map area with the mouse resting there. The mouse motion
// is an event, so the camera already carries the wrap normalisation every event applies.
void restAt(Client& client, Point world, double scale) {
    client.centerOn(world, scale);
    hoverAt(client, client.mapCenter());
}

}  // namespace

void checkRegularGrid(Client& client) {
    constexpr std::array latitudes{-60.0, -40.0, -20.0, 0.0, 20.0, 40.0, 60.0};
    constexpr std::array zooms{1.0, 3.0, 8.0, 18.0, 50.0};
    // An upright hexagon is sqrt(3)/2 as wide as it is high.
    constexpr double regularAspect = sqrt3 / 2;
    for (const double latitude : latitudes) {
        for (const double zoom : zooms) {
            client.focusGeography({vienna.x, latitude}, zoom);
            const std::optional<Hex> field = client.gameAt(client.camera.toWorld(client.mapCenter()));
            require(field.has_value(), "Regelmaessiges Raster ohne Fokusfeld");
            const Camera& view = client.camera;
            const Point world = client.gameWorld(*field);
            const Point shown = nearestCopy(client, world, view.toWorld(client.mapCenter()));
            const Point centre = view.toScreen(shown);
            Point low = centre;
            Point high = centre;
            std::array<Point, 7> probes{centre};
            const std::array<Point, 6> fieldCorners = corners(*field);
            for (std::size_t i = 0; i < fieldCorners.size(); ++i) {
                const Point c = client.gameMap().sourcePoint(fieldCorners[i]);
                const Point corner = view.toScreen({c.x + shown.x - world.x, c.y});
                low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
                high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
                probes[i + 1] = {centre.x + 0.85 * (corner.x - centre.x), centre.y + 0.85 * (corner.y - centre.y)};
            }
            const double aspect = (high.x - low.x) / (high.y - low.y);
            require(std::abs(aspect / regularAspect - 1) < 0.01, "Hexfeld auf dem Bildschirm ist gestreckt");
            const char* picking = "Regelmaessiges Raster: Feldwahl passt nicht zur Darstellung";
            for (const Point probe : probes) {
                require(client.gameAt(client.camera.toWorld(probe)) == field, picking);
            }
            // A click lands on a whole pixel; from a field a few pixels wide on, that pixel lies
            // inside the field. A hovered city would select its own field instead.
            if (high.x - low.x >= 6) {
                click(client, rounded(centre));
                require(client.hoveredCity || client.selected == field, picking);
            }
        }
    }
    pass("Regelmaessige Hexfelder und Feldwahl in sieben Breiten und fuenf Zoomstufen");
}

void checkCameraStability(Client& client) {
    const Point anchor = client.mapCenter();
    restAt(client, client.gameWorld(client.smokeTarget()), 6);
    client.event(wheelEvent(0, 1));
    const Camera zoomed = client.camera;
    hoverAt(client, {anchor.x + 17, anchor.y - 11});
    require(client.camera == zoomed, "Mausbewegung veraendert Kamera nach Zoom");
    for (const int x : {1, -1}) {
        client.event(wheelEvent(x, 0));
        require(client.camera == zoomed, "Horizontales Scrollen veraendert Zoom");
    }
    client.event(wheelEvent(0, 0));
    require(client.camera == zoomed, "Leeres Scrollereignis veraendert Zoom");

    struct Limit {
        double scale;
        int wheel;
        SDL_Keycode key;
    };
    for (const Limit limit : {Limit{Camera::maxScale, 1, SDLK_PLUS}, Limit{Camera::minScale, -1, SDLK_MINUS}}) {
        restAt(client, client.gameWorld(client.smokeTarget()), limit.scale);
        const Camera atLimit = client.camera;
        client.event(wheelEvent(0, limit.wheel));
        press(client, limit.key);
        require(client.camera == atLimit, "Zoomgrenze veraendert Projektion");
    }
    pass("Kamera bleibt nach Zoom bei Mausbewegung und leeren Scrollereignissen stabil");
}

void checkConstantScale(Client& client) {
    const Point anchor = client.mapCenter();
    restAt(client, client.gameWorld(client.smokeTarget()), 8);

    Camera before = client.camera;
    const Point grabbed = before.toWorld(anchor);
    const Point released{anchor.x + 40, anchor.y + 25};
    client.event(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, anchor));
    client.event(motionEvent(released, {40, 25}));
    client.event(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, released));
    require(sameSize(before, client.camera) && !client.dragging && near(client.camera.toScreen(grabbed), released),
            "Ziehen veraendert Kartengroesse oder folgt der Maus nicht");

    struct Pan {
        SDL_Keycode key;
        double dx;
        double dy;
    };
    constexpr std::array pans{Pan{SDLK_LEFT, 45, 0},  Pan{SDLK_RIGHT, -45, 0}, Pan{SDLK_UP, 0, 45},
                              Pan{SDLK_DOWN, 0, -45}, Pan{SDLK_a, 45, 0},      Pan{SDLK_d, -45, 0},
                              Pan{SDLK_w, 0, 45},     Pan{SDLK_s, 0, -45}};
    for (const Pan& pan : pans) {
        before = client.camera;
        press(client, pan.key);
        require(sameSize(before, client.camera) &&
                    near({client.camera.x, client.camera.y}, {before.x + pan.dx, before.y + pan.dy}),
                "Tastaturverschiebung veraendert Kartengroesse");
    }

    if (client.worldMap()) {
        const WorldOverview mini = client.miniGeometry();
        for (const double share : {0.2, 0.5, 0.85}) {
            const Point at = rounded({mini.area.x + mini.area.w * share, mini.area.y + mini.area.h * (1 - share)});
            before = client.camera;
            click(client, client.layout().drawablePoint(at));
            require(sameSize(before, client.camera) &&
                        samePlace(client, client.camera.toWorld(client.mapCenter()), mini.toWorld(at)),
                    "Minimap verschiebt mit Skalierungsaenderung");
        }
    }
    pass("Konstante Kartengroesse beim Ziehen, Tastatur-Pan und Minimap");
}

namespace {

// The fields of the battle's units and objectives on the screen.
std::vector<Point> battleFields(const Client& client) {
    std::vector<Point> fields;
    for (const Unit& unit : client.world.army.units()) {
        fields.push_back(client.camera.toScreen(client.gameWorld(unit.position)));
    }
    for (const Objective& objective : client.world.battle->objectives()) {
        fields.push_back(client.camera.toScreen(client.gameWorld(objective.position)));
    }
    return fields;
}

// With a battle the view shows its units, as counters or symbols, and its objectives within the
// map area, spread over at least half its width or height; without one it centres Vienna at
// the operation zoom. Either way Vienna is in view and the view is the same from every start.
bool showsOperation(const Client& client, Hex vienna) {
    const SDL_Rect area = client.layout().map;
    if (!client.onMap(client.camera.toScreen(hexToWorld(vienna)))) {
        return false;
    }
    if (!client.world.battle || battleFields(client).empty()) {
        const Point shown = client.camera.toWorld(client.mapCenter());
        return client.camera.scale == Client::operationScale && client.world.map.canonical(worldToHex(shown)) == vienna;
    }
    Point low{1e9, 1e9};
    Point high{-1e9, -1e9};
    for (const Point p : battleFields(client)) {
        if (!client.onMap(p)) {
            return false;
        }
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return client.camera.scale >= Client::operationScale && client.unitsVisible() &&
           (high.x - low.x >= area.w * 0.5 || high.y - low.y >= area.h * 0.5);
}

}  // namespace

void checkOperationFocus(Client& client) {
    const Hex target = client.world.map.hexAtGeography(vienna);
    const PanelLayout parts = client.layout();
    const SDL_Rect operation = parts.operationButton;
    const Point button = parts.drawablePoint({operation.x + operation.w * 0.5, operation.y + operation.h * 0.5});
    struct View {
        Point geography;
        double scale;
    };
    constexpr std::array views{View{{-120, -30}, 0.3}, View{{179.9, 66}, 40}, View{vienna, Camera::maxScale}};
    std::optional<Camera> first;
    for (const View& view : views) {
        for (const bool key : {false, true}) {
            client.focusGeography(view.geography, view.scale);
            if (key) {
                press(client, SDLK_TAB);
            } else {
                click(client, button);
            }
            const bool same = !first || (sameSize(client.camera, *first) && client.camera.x == first->x &&
                                         client.camera.y == first->y);
            require(same && showsOperation(client, target),
                    "Operation-Button oder Tab zeigt die Schlacht um Wien nicht");
            first = client.camera;
        }
    }
    pass("Operation-Button und Tab zeigen die Schlacht um Wien auf der Weltkarte");
}

void checkWorldCopyClick(Client& client) {
    const Map& game = client.gameMap();
    // Open Pacific by the date line: no city or unit takes the click.
    const Hex field = game.hexAtGeography({179.9, 10});
    for (const int copy : {1, -1}) {
        const Point world = client.gameWorld(field);
        client.focusGeography({179.9, 10}, 10);
        client.centerOn({world.x + copy * client.world.map.period(), world.y}, 10);
        click(client, client.mapCenter());
        require(client.selected == field, "Feldwahl am wiederholten Weltrand fehlgeschlagen");
    }
    pass("Weltwiederholung und kanonische Feldwahl");
}

}  // namespace zalvek::checks
