// One frame: the map area's layers in their fixed order, then header, side panel and footer.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "drawing/FrameColors.hpp"
#include "layers/MapLayers.hpp"
#include "panel/PanelText.hpp"
#include "panel/UiScale.hpp"

#include <algorithm>
#include <string>
#include <vector>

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

    // The frame around the map is drawn in layout pixels.
    const UiScaleScope scaled(renderer, uiScale);
    renderHeader(renderer);
    renderPanel(renderer);
    renderBattleLog(renderer);
    renderOutcome(renderer);
    renderFooter(renderer);
    renderPlaceSearch(renderer);
    renderSaveList(*this, renderer);
}

void Client::renderHeader(SDL_Renderer* renderer) const {
    const PanelLayout parts = layout();
    rect(renderer, parts.header, frame::bar);
    text(renderer, parts.title.x, parts.title.y, "QUESSEL: KARDENFALL", ink, 3);
    renderCountryCaption(renderer);
    const char* hint = replay                                     ? "  ROT ZIEHT ..."
                       : world.battle && world.battle->finished() ? "  N: NEUE PARTIE"
                                                                  : "  ENTER: ZUG BEENDEN";
    const std::string place = battleCity ? "SCHLACHT BEI " + upper(world.cities.at(*battleCity).name) + "  " : "";
    const std::string mode = bridgeMode     ? "BRUECKENBAU  /  B ODER ESC: BEENDEN"
                             : world.battle ? place + world.battle->status() + hint
                                            : "KARTENBETRACHTER";
    text(renderer, parts.modeLine.x, parts.modeLine.y, mode, muted, 2);
    if (world.map.isWorld()) {
        rect(renderer, parts.operationButton, frame::button);
        text(renderer, parts.operationLabel.x, parts.operationLabel.y, "TAB: OPERATION", gold, 2);
    }
}

// The decided battle's result over the middle of the map area: winner, round and the rule that decided it.
void Client::renderOutcome(SDL_Renderer* renderer) const {
    if (!world.battle || !world.battle->finished()) {
        return;
    }
    const PanelLayout parts = layout();
    rect(renderer, parts.outcome, frame::bar);
    const std::string title = world.battle->status() + " - RUNDE " + std::to_string(world.battle->round());
    text(renderer, parts.outcomeStatus.x, parts.outcomeStatus.y, title, gold, 2);
    text(renderer, parts.outcomeReason.x, parts.outcomeReason.y, world.battle->reasonText(), ink, 1);
    text(renderer, parts.outcomeHint.x, parts.outcomeHint.y, "N: NEUE PARTIE   H: PROTOKOLL", ink, 1);
}

std::string Client::footerMessage() const {
    if (replay) {
        return "ROT ZIEHT ...   LEERTASTE / ESC / KLICK: UEBERSPRINGEN   V: ROTE ZUEGE AUS/AN";
    }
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

namespace {

// The font's character cell at size 1.
constexpr int characterCell = 6;

}  // namespace

// The message in one line, or in two where one would run past the side panel's edge.
void Client::renderFooter(SDL_Renderer* renderer) const {
    const PanelLayout parts = layout();
    rect(renderer, parts.footer, frame::bar);
    sdlCheck(SDL_RenderSetClipRect(renderer, &parts.footerText));
    const int right = parts.footerText.x + parts.footerText.w;
    const auto columns = static_cast<std::size_t>(std::max(0, (right - parts.footerLine.x + 1) / characterCell));
    const std::vector<std::string> lines = footerLines(footerMessage(), columns);
    int y = parts.footerLine.y - (lines.size() > 1 ? PanelLayout::footerLineRise : 0);
    for (const std::string& line : lines) {
        text(renderer, parts.footerLine.x, y, line, muted, 1);
        y += PanelLayout::footerLinePitch;
    }
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
}

}  // namespace zalvek
