// The side panel: minimap slot, unit list or terrain legend, selection card, field line,
// hover card and turn button.

#include "Client.hpp"
#include "Font.hpp"

namespace zalvek {

namespace {

constexpr SDL_Color panel{25, 39, 42, 255};
constexpr SDL_Color button{44, 64, 65, 255};
constexpr std::size_t hoverColumns = 29;

}  // namespace

void Client::renderPanel(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    rect(renderer, {width - panelWidth, headerHeight, panelWidth, height - headerHeight - footerHeight}, panel);
    text(renderer, sx, 103, "WELTUEBERSICHT", gold, 2);
    text(renderer, sx, 251, "MINIMAP: KLICK  H: LOG  B: BAU", muted, 1);
    renderUnitPanel(renderer);
    renderFieldLine(renderer);
    if (map.isWorld()) {
        renderHoverCard(renderer);
    }
    renderTurnButton(renderer);
}

void Client::renderUnitPanel(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    text(renderer, sx, 262, "EINHEITEN  -  U", gold, 2);
    text(renderer, sx, 500, "EINHEIT WAEHLEN", gold, 2);
    text(renderer, sx, 528, "LISTE ODER TASTE U", ink, 1);
    text(renderer, sx, 549, "PANZER - INFANTERIE", muted, 1);
    text(renderer, sx, 566, "AUFKLAERUNG", muted, 1);
    if (selected) {
        text(renderer, sx, 605, "Q " + std::to_string(selected->q) + " R " + std::to_string(selected->r), ink, 1);
    }
}

void Client::renderFieldLine(SDL_Renderer* renderer) const {
    if (!onMap(mouse)) {
        return;
    }
    if (const std::optional<Hex> field = gameAt(camera.toWorld(mouse))) {
        text(renderer, width - 248, 655, "FELD " + std::to_string(field->q) + " / " + std::to_string(field->r),
             muted, 1);
    }
}

void Client::renderHoverCard(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    const std::optional<Hex> field = onMap(mouse) ? gameAt(camera.toWorld(mouse)) : std::nullopt;
    const bool urban = field && gameMap().at(*field).terrain == Terrain::City;
    text(renderer, sx, 690, urban ? "STADTGEBIET" : "LAND UNTER MAUS", gold, 1);
    const std::string name = urban ? "Stadtgebiet - Ortsname fehlt" : "-";
    int y = 704;
    for (const std::string& piece : wrapWords(name, hoverColumns)) {
        text(renderer, sx, y, piece, ink, 1);
        y += 12;
    }
}

void Client::renderTurnButton(SDL_Renderer* renderer) const {
    rect(renderer, {width - 256, height - 78, 242, 36}, button);
    text(renderer, width - 248, height - 65, "KARTENBETRACHTER", ink, 1);
}

}  // namespace zalvek
