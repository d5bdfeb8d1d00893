// The built-in checks of --smoke-test and --testmode: the scripted input of the frame loop, the
// start-view checks, the effect checks of that input and the check sequence in its order.

#include "checks/CheckSupport.hpp"
#include "checks/InteractionChecks.hpp"
#include "Client.hpp"

#include <cmath>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace zalvek {

using checks::pass;
using checks::require;

namespace {

// What the check sequence changes and puts back afterwards: the game, the view, the
// selections and the modes.
struct InteractionState {
    explicit InteractionState(const Client& client)
        : army(client.world.army),
          battle(client.world.battle),
          camera(client.camera),
          mouse(client.mouse),
          selected(client.selected),
          selectedUnit(client.selectedUnit),
          range(client.range),
          selectedCity(client.selectedCity),
          selectedCountry(client.selectedCountry),
          movementMessage(client.movementMessage),
          bridgeMode(client.bridgeMode),
          citiesVisible(client.citiesVisible),
          legendVisible(client.legendVisible),
          showLog(client.showLog) {}

    void restore(Client& client) const {
        client.world.army = army;
        client.world.battle = battle;
        client.camera = camera;
        client.mouse = mouse;
        client.selected = selected;
        client.selectedUnit = selectedUnit;
        client.range = range;
        client.selectedCity = selectedCity;
        client.selectedCountry = selectedCountry;
        client.movementMessage = movementMessage;
        client.bridgeMode = bridgeMode;
        client.citiesVisible = citiesVisible;
        client.legendVisible = legendVisible;
        client.showLog = showLog;
        client.dragging = false;
        client.updateHover();
    }

    Army army;
    std::optional<Battle> battle;
    Camera camera;
    Point mouse;
    std::optional<Hex> selected;
    std::optional<int> selectedUnit;
    MovementRange range;
    std::optional<std::size_t> selectedCity;
    std::optional<std::size_t> selectedCountry;
    std::string movementMessage;
    bool bridgeMode;
    bool citiesVisible;
    bool legendVisible;
    bool showLog;
};

// The wheel step of the scripted input: in, or out where the start view is zoomed in fully (a
// small map fits the window only at the largest zoom).
int smokeWheel(double scale) { return scale < Camera::maxScale ? 1 : -1; }

}  // namespace

void push(SDL_Event event) {
    if (SDL_PushEvent(&event) < 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

void smokeEvents(const Client& client) {
    const Point p = checks::rounded(client.camera.toScreen(client.gameWorld(client.smokeTarget())));
    const Point dragged{p.x + 30, p.y + 20};
    push(motionEvent(p));
    push(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p));
    push(wheelEvent(0, smokeWheel(client.camera.scale)));
    push(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, p));
    push(motionEvent(dragged, {30, 20}));
    push(buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, dragged));
}

void smokeStartView(Client& client) {
    // The drawn world reaches half a field left of the first field's centre and one unit above it.
    const Point extent = client.world.map.worldExtent();
    const Point low = client.camera.toScreen({-sqrt3 / 2, -1});
    const Point high = client.camera.toScreen({extent.x - sqrt3 / 2, extent.y - 1});
    const SDL_Rect map = client.viewport();
    require(!client.selectedUnit && low.x >= map.x && low.y >= map.y && high.x <= map.x + map.w &&
                high.y <= map.y + map.h,
            "Spielstart zeigt nicht die gesamte Weltkarte");
    pass("Spielstart zeigt die ganze Welt ohne Einheitenauswahl");

    const Point mouse = client.mouse;
    client.focusGeography(checks::vienna, 1.5);
    client.mouse = client.camera.toScreen(worldOfGeography(client.world.map, checks::vienna));
    client.updateHover();
    require(client.hoveredCountry && client.world.countries.entries.at(*client.hoveredCountry).id == "AUT",
            "Laender-Hover fehlgeschlagen");
    const PanelLayout parts = client.layout();
    client.mouse = parts.drawablePoint({parts.panel.x + parts.panel.w - 10.0, 300});
    client.updateHover();
    require(!client.hoveredCountry, "Laender-Hover ausserhalb Karte");
    client.mouse = mouse;
    client.fit();
    client.updateHover();
}

void smokeInputEffects(const Client& client, double initialScale) {
    require(client.selected && client.selected == client.gameMap().canonical(client.smokeTarget()) && client.hovered &&
                (client.camera.scale - initialScale) * smokeWheel(initialScale) > 0 && !client.dragging,
            "SDL-Interaktionstest fehlgeschlagen");
    // The camera may have moved by whole world periods meanwhile; the copy under the mouse counts.
    const Point target = client.gameWorld(client.smokeTarget());
    const Point field =
        client.camera.toScreen(checks::nearestCopy(client, target, client.camera.toWorld(client.mouse)));
    if (std::abs(field.x - client.mouse.x) > 1 || std::abs(field.y - client.mouse.y) > 1) {
        std::ostringstream message;
        message << "Kamerabewegung oder Zoomanker fehlerhaft: Feld=" << field.x << "," << field.y
                << " Maus=" << client.mouse.x << "," << client.mouse.y;
        throw std::runtime_error(message.str());
    }
}

void smokeWorldControls(Client& client, SDL_Renderer* renderer) {
    const InteractionState before(client);
    const bool world = client.worldMap() != nullptr;
    // The default world, the one with its battle: only it has the units, names and places the
    // checks of the game and of named geography probe.
    const bool defaultWorld = world && client.world.battle.has_value();
    if (defaultWorld) {
        smokeCountryBorders(client, renderer);
    }
    if (!client.world.army.units().empty()) {
        checks::checkUnitSymbols(client, renderer);
    }
    if (world) {
        checks::checkRegularGrid(client);
    }
    checks::checkCameraStability(client);
    checks::checkConstantScale(client);
    if (defaultWorld) {
        // These checks test what lies under the mouse and on the map apart from cities; city labels,
        // which grow with the interface scale, would cover their probes, so the city layer is off.
        const checks::CitiesHidden hidden(client);
        checks::checkSeaNames(client);
        checks::checkLakeNames(client, renderer);
        checks::checkRiverNames(client);
        checks::checkInlandWater(client);
        checks::checkWaterGaps(client);
        checks::checkIslandsAndShores(client);
        checks::checkRecognisedBorders(client);
        checks::checkCoastalWaters(client);
        checks::checkNorwegianWaters(client);
        checks::checkLakeWater(client, renderer);
        checks::checkTerrainAroundStockerau(client, renderer);
    }
    if (defaultWorld) {
        checks::checkCitySites(client);
        checks::checkCityIcons(client, renderer);
    }
    if (world) {
        checks::checkOverviewSpans(client);
        checks::checkOverviewScroll(client, renderer);
        checks::checkOperationFocus(client);
        checks::checkWorldCopyClick(client);
    }
    if (defaultWorld) {
        checks::checkCityFocus(client);
        checks::checkBridgeBuilding(client);
        checks::checkUnitOrders(client);
        checks::checkBattleClick(client);
    }
    before.restore(client);
}

}  // namespace zalvek
