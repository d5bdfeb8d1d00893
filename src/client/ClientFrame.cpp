// One frame: the map area's layers in their fixed order, then header, side panel and footer.

#include "Client.hpp"
#include "Font.hpp"

namespace zalvek {

namespace {

constexpr SDL_Color background{19, 31, 34, 255};
constexpr SDL_Color bar{16, 26, 29, 255};
constexpr SDL_Color button{44, 64, 65, 255};
constexpr SDL_Color road{218, 199, 150, 255};

}  // namespace

void Client::render(SDL_Renderer* renderer) const {
    sdlCheck(SDL_SetRenderDrawColor(renderer, background.r, background.g, background.b, background.a));
    sdlCheck(SDL_RenderClear(renderer));
    const SDL_Rect area = viewport();
    sdlCheck(SDL_RenderSetClipRect(renderer, &area));
    renderTerrain(renderer);
    renderRoads(renderer);
    renderTileCursor(renderer);
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));

    renderHeader(renderer);
    renderPanel(renderer);
    renderFooter(renderer);
}

// Roads join the centres of neighbouring road fields; a bridge field gets a gold mark.
void Client::renderRoads(SDL_Renderer* renderer) const {
    if (!map.hasRoads()) {
        return;
    }
    forVisibleOn(map, camera, [&](Hex shown, Hex stored) {
        const Tile tile = map.at(stored);
        if (!tile.road) {
            return;
        }
        const Point centre = camera.toScreen(hexToWorld(shown));
        for (const Hex next : neighbors(shown)) {
            const std::optional<Hex> c = map.canonical(next);
            if (c && map.at(*c).road) {
                line(renderer, centre, camera.toScreen(hexToWorld(next)), road);
            }
        }
        if (tile.bridge) {
            rect(renderer, {static_cast<int>(centre.x) - 4, static_cast<int>(centre.y) - 3, 8, 6}, gold);
        }
    });
}

void Client::renderHeader(SDL_Renderer* renderer) const {
    rect(renderer, {0, 0, width, headerHeight}, bar);
    text(renderer, 26, 17, "QUESSEL: KARDENFALL", ink, 3);
    const char* mode = bridgeMode ? "BRUECKENBAU  /  B ODER ESC: BEENDEN" : "KARTENBETRACHTER";
    text(renderer, 27, 53, mode, muted, 2);
    if (map.isWorld()) {
        rect(renderer, {width - 238, 22, 220, 40}, button);
        text(renderer, width - 224, 36, "TAB: OPERATION", gold, 2);
    }
}

std::string Client::footerMessage() const {
    if (!movementMessage.empty()) {
        return movementMessage;
    }
    if (bridgeMode) {
        return "BRUECKE BAUEN: FLUSS ANKLICKEN  |  B / ESC: BEENDEN";
    }
    if (hoveredCity) {
        const City& city = cities.at(*hoveredCity);
        return "STADT: " + city.name + (city.capital ? " - HAUPTSTADT" : "");
    }
    return "U: EINHEIT   KLICK: AUSWAHL/ZIEL   GRUEN: REICHWEITE   RAD: ZOOM   RECHTS/MITTE: PAN   "
           "HOME: WELT   L: GELAENDE   B: BRUECKE   ENTER: ZUG ENDE   N: NEU";
}

void Client::renderFooter(SDL_Renderer* renderer) const {
    rect(renderer, {0, height - footerHeight, width, footerHeight}, bar);
    const SDL_Rect clip{0, height - footerHeight, width - panelWidth, footerHeight};
    sdlCheck(SDL_RenderSetClipRect(renderer, &clip));
    text(renderer, 16, height - 22, footerMessage(), muted, 1);
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
}

}  // namespace zalvek
