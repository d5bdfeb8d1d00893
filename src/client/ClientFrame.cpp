// One frame: the map area's layers in their fixed order, then header, side panel and footer.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "layers/MapLayers.hpp"

namespace zalvek {

void Client::render(SDL_Renderer* renderer) const {
    const SDL_Color clear = frame::background;
    sdlCheck(SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a));
    sdlCheck(SDL_RenderClear(renderer));
    // A window smaller than the header, footer and side panel leaves no map area to draw.
    const SDL_Rect area = viewport();
    if (area.w > 0 && area.h > 0) {
        sdlCheck(SDL_RenderSetClipRect(renderer, &area));
        layers->draw(*this, renderer);
        sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
    }

    renderHeader(renderer);
    renderPanel(renderer);
    renderBattleLog(renderer);
    renderOutcome(renderer);
    renderFooter(renderer);
    renderPlaceSearch(renderer);
}

// Roads join the centres of neighbouring road fields; a bridge field gets a gold mark.
void Client::renderRoads(SDL_Renderer* renderer) const {
    if (!world.map.hasRoads()) {
        return;
    }
    forVisibleOn(world.map, camera, [&](Hex shown, Hex stored) {
        const Tile tile = world.map.at(stored);
        if (!tile.road) {
            return;
        }
        const Point centre = camera.toScreen(hexToWorld(shown));
        for (const Hex next : neighbors(shown)) {
            const std::optional<Hex> c = world.map.canonical(next);
            if (c && world.map.at(*c).road) {
                line(renderer, centre, camera.toScreen(hexToWorld(next)), frame::road);
            }
        }
        if (tile.bridge) {
            rect(renderer, {static_cast<int>(centre.x) - 4, static_cast<int>(centre.y) - 3, 8, 6}, gold);
        }
    });
}

// A gold-framed square in the owner's colour at every visible copy of an objective field.
void Client::renderObjectives(SDL_Renderer* renderer) const {
    if (!world.battle) {
        return;
    }
    for (const Objective& objective : world.battle->objectives()) {
        Unit marker;
        marker.position = objective.position;
        unitCopies(marker, [&](Point at) {
            const int x = static_cast<int>(at.x);
            const int y = static_cast<int>(at.y);
            rect(renderer, {x - 7, y - 7, 15, 15}, gold);
            rect(renderer, {x - 5, y - 5, 11, 11}, frame::sideColor(objective.owner == 1 ? 1 : 0));
            if (camera.scale >= 4) {
                text(renderer, x + 10, y - 18, objective.name, gold, 1);
            }
        });
    }
}

void Client::renderHeader(SDL_Renderer* renderer) const {
    rect(renderer, {0, 0, width, headerHeight}, frame::bar);
    text(renderer, 26, 17, "QUESSEL: KARDENFALL", ink, 3);
    renderCountryCaption(renderer);
    const std::string mode = bridgeMode     ? "BRUECKENBAU  /  B ODER ESC: BEENDEN"
                             : world.battle ? world.battle->status() + "  ENTER: ZUG BEENDEN"
                                            : "KARTENBETRACHTER";
    text(renderer, 27, 53, mode, muted, 2);
    if (world.map.isWorld()) {
        rect(renderer, {width - 238, 22, 220, 40}, frame::button);
        text(renderer, width - 224, 36, "TAB: OPERATION", gold, 2);
    }
}

// The decided battle's result over the middle of the map area.
void Client::renderOutcome(SDL_Renderer* renderer) const {
    if (!world.battle || !world.battle->finished()) {
        return;
    }
    const int middle = (width - panelWidth) / 2;
    rect(renderer, {middle - 220, 100, 440, 68}, frame::bar);
    text(renderer, middle - 170, 112, world.battle->status(), gold, 2);
    text(renderer, middle - 170, 140, "N: NEUE PARTIE   H: PROTOKOLL", ink, 1);
}

std::string Client::footerMessage() const {
    if (!movementMessage.empty()) {
        return movementMessage;
    }
    if (bridgeMode) {
        return "BRUECKE BAUEN: FLUSS ANKLICKEN  |  B / ESC: BEENDEN";
    }
    if (hoveredCity) {
        const City& city = world.cities.at(*hoveredCity);
        return "STADT: " + city.name + (city.capital ? " - HAUPTSTADT" : "");
    }
    return "U: EINHEIT   KLICK: AUSWAHL/ZIEL   GRUEN: REICHWEITE   RAD: ZOOM   RECHTS/MITTE: PAN   "
           "HOME: WELT   L: GELAENDE   B: BRUECKE   ENTER: ZUG ENDE   N: NEU";
}

void Client::renderFooter(SDL_Renderer* renderer) const {
    rect(renderer, {0, height - footerHeight, width, footerHeight}, frame::bar);
    const SDL_Rect clip{0, height - footerHeight, width - panelWidth, footerHeight};
    sdlCheck(SDL_RenderSetClipRect(renderer, &clip));
    text(renderer, 16, height - 22, footerMessage(), muted, 1);
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
}

}  // namespace zalvek
