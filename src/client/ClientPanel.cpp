// The side panel: minimap slot, unit list or terrain legend, selection card, field line,
// hover card and turn button.

#include "Client.hpp"
#include "Font.hpp"

namespace zalvek {

namespace {

// Draws the panel at the right edge of the window in immediate calls, with most parts at fixed
// heights from the top and the turn button measured from the bottom. renderPanel lays the
// background first and then calls the part methods, so their text lands on top of it. The parts
// read the client's selection, hover, camera and mouse state without changing it, so that state
// has to be current before a frame is drawn. City and country indices are looked up with at(),
// which throws on an index outside its list.
constexpr SDL_Color panel{25, 39, 42, 255};
constexpr SDL_Color button{44, 64, 65, 255};
// The wrap width handed to wrapWords by the hover card, used both at the normal text edge and at
// the indented one beside a flag.
constexpr std::size_t hoverColumns = 29;

}  // namespace

void Client::renderPanel(SDL_Renderer* renderer) const {
    // The common left text edge; a window 1280 wide puts it at 1032. The part methods compute the
    // same value themselves, so a new margin has to be changed in each of them.
    const int sx = width - 248;
    rect(renderer, {width - panelWidth, headerHeight, panelWidth, height - headerHeight - footerHeight}, panel);
    text(renderer, sx, 103, "WELTUEBERSICHT", gold, 2);
    renderMini(renderer);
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
    renderCityCard(renderer);
}

// The hovered city, else the selected one; without a city the selected field.
void Client::renderCityCard(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    const std::optional<std::size_t> shown = hoveredCity ? hoveredCity : selectedCity;
    if (shown) {
        const City& city = cities.at(*shown);
        // Cut to 18 characters to limit the width of the large text; shorter and empty names pass
        // unchanged.
        text(renderer, sx, 590, city.name.substr(0, 18), ink, 2);
        text(renderer, sx, 610,
             "GROESSE " + std::to_string(city.sizeClass) + "  EW " + std::to_string(city.population), muted, 1);
        text(renderer, sx, 624,
             "INDUSTRIE " + std::to_string(city.industry) + "  INFRA " + std::to_string(city.infrastructure) +
                 "  FEST " + std::to_string(city.fortification),
             muted, 1);
    } else if (selected) {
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

// Names what lies under the mouse; a city beats a river, a river beats the waters, and those
// beat an urban field and the plain country.
void Client::renderHoverCard(SDL_Renderer* renderer) const {
    const int sx = width - 248;
    // Stays empty with the mouse outside the map area or where gameAt finds no field, and then
    // urban is false without the map being read.
    const std::optional<Hex> field = onMap(mouse) ? gameAt(camera.toWorld(mouse)) : std::nullopt;
    const bool urban = field && gameMap().at(*field).terrain == Terrain::City;
    const char* heading = hoveredCity    ? "STADT UNTER MAUS"
                          : hoveredRiver ? "FLUSS UNTER MAUS"
                          : urban        ? "STADTGEBIET"
                                         : "LAND UNTER MAUS";
    text(renderer, sx, 690, heading, gold, 1);

    const bool water = hoveredLake || hoveredSea || hoveredInlandWater || hoveredNationalWater;
    // True exactly when the name chain below ends in its country branch, so a new branch there
    // needs its condition here too, or its text would be indented as if beside a flag.
    const bool plainCountry = hoveredCountry && !hoveredCity && !hoveredRiver && !water && !urban;
    std::string name = "-";
    if (hoveredCity) {
        name = cities.at(*hoveredCity).name;
    } else if (hoveredRiver) {
        name = *hoveredRiver;
    } else if (hoveredLake) {
        name = *hoveredLake;
    } else if (hoveredInlandWater) {
        // Inland water is tested before the sea and national water after it, so a sea's name gives
        // way to the first and hides the second.
        name = "Name nicht erfasst";
    } else if (hoveredSea) {
        name = *hoveredSea;
    } else if (hoveredNationalWater) {
        name = "Name nicht erfasst";
    } else if (urban) {
        name = "Stadtgebiet - Ortsname fehlt";
    } else if (hoveredCountry) {
        name = countries.entries.at(*hoveredCountry).name;
    }
    // A plain country's name stands beside its flag.
    const int x = plainCountry ? width - 206 : sx;
    // Wrapped lines grow downwards 12 pixels apart: three pieces stand at 704, 716 and 728.
    int y = 704;
    for (const std::string& piece : wrapWords(name, hoverColumns)) {
        text(renderer, x, y, piece, ink, 1);
        y += 12;
    }
}

void Client::renderTurnButton(SDL_Renderer* renderer) const {
    rect(renderer, {width - 256, height - 78, 242, 36}, button);
    text(renderer, width - 248, height - 65, "KARTENBETRACHTER", ink, 1);
}

}  // namespace zalvek
