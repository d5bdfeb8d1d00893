// River and bridge hover, bridge building and the bridge card of the side panel, and the river
// layer's answers for the rest of the client.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "layers/MapLayers.hpp"
#include "panel/PanelText.hpp"
#include "raster/LayerCache.hpp"

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zalvek {

namespace {

// Below this zoom river segments are too close together to pick one for a bridge.
constexpr double bridgePickScale = 7;

// The bridge card of the side panel: its clip (left edge counted from the window's right
// edge), the title row, the first name row and the row pitch. Names take at most three rows.
constexpr std::size_t bridgeNameColumns = 29;
constexpr std::size_t bridgeNameLines = 3;

// German wants the article of the river's gender: the Danube is feminine, the Rhine masculine.
std::string overRiver(const std::string& river) {
    if (river == "Donau") {
        return " ueber die " + river;
    }
    if (river == "Rhein") {
        return " ueber den " + river;
    }
    return " ueber " + river;
}

}  // namespace

// A grid river may stand for several source rivers; a bridged one is preferred, so its bridge
// and its names are found.
std::size_t Client::riverSourceOf(std::size_t index) const {
    if (!world.regularMap) {
        return index;
    }
    const std::span<const std::size_t> sources = world.regularMap->riverSources(index);
    for (const std::size_t s : sources) {
        if (sourceBridged(world.map, s)) {
            return s;
        }
    }
    return sources.empty() ? 0 : sources.front();
}

const RiverGraphics& Client::riverGraphics() const { return layers->rivers.riverGraphics(*this); }

const RiverGraphics& Client::riversAroundMouse() const { return layers->rivers.riversAroundMouse(*this); }

PixelBounds Client::drawRiverBands(SDL_Renderer* renderer, const SDL_Rect* region) const {
    return layers->rivers.drawRiverBands(*this, LayerCanvas::of(renderer), region);
}

void Client::renderRivers(SDL_Renderer* renderer) const {
    layers->rivers.drawShown(*this, LayerCanvas::of(renderer));
}

std::optional<RiverGraphics::Choice> Client::bridgeCandidate() const {
    if (camera.scale < bridgePickScale || !onMap(mouse)) {
        return std::nullopt;
    }
    return riversAroundMouse().hit(mouse, false);
}

void Client::renderBridgePreview(SDL_Renderer* renderer) const {
    layers->bridgePreview.drawShown(*this, LayerCanvas::of(renderer));
}

void Client::buildBridge() {
    if (world.battle && world.battle->finished()) {
        movementMessage = "Partie beendet";
        return;
    }
    const std::optional<RiverGraphics::Choice> candidate = bridgeCandidate();
    if (!candidate || candidate->source >= world.map.rivers().size()) {
        movementMessage = camera.scale < bridgePickScale ? "Bitte naeher heranzoomen. B/ESC: Baumodus beenden"
                                                         : "Eine Flussstelle anklicken. B/ESC: Baumodus beenden";
        return;
    }
    const std::size_t river = candidate->source;
    const RiverEdge edge = world.map.rivers()[river];
    if (world.map.bridgeBetween(edge.a, edge.b)) {
        movementMessage = "Hier steht bereits eine Bruecke. B/ESC: Beenden";
        return;
    }
    if (!world.map.setBridge(edge.a, edge.b, true)) {
        movementMessage = "Bruecken benoetigen zwei Landufer. B/ESC: Beenden";
        return;
    }
    if (world.regularMap) {
        world.regularMap->syncSourceBridge(world.map, river);
    }
    ++mapGeneration;
    miniTexture.reset();
    if (world.battle) {
        world.battle->forgetMoves();  // moves before the new crossing can no longer be taken back
        world.battle->recordBridge(river, world.riverNames.at(river).value_or("Unbenannter Fluss"));
    }
    // A shown range is refreshed, so the new crossing can be used at once.
    if (selectedUnit && !range.empty()) {
        range = world.army.reachable(gameMap(), *selectedUnit);
    }
    movementMessage = "Bruecke gebaut - Flusssperre aufgehoben. B/ESC: Beenden";
}

std::optional<Point> Client::bridgeWaypoint(Hex a, Hex b, Point from, Point to) const {
    const Map& game = gameMap();
    const RiverEdge* edge = game.riverEdge(a, b);
    if (edge == nullptr || !edge->bridge) {
        return std::nullopt;
    }
    const std::optional<Point> deck =
        riverGraphics().bridgeCenter(static_cast<std::size_t>(edge - game.rivers().data()));
    if (!deck) {
        return std::nullopt;
    }
    // Only the deck between the two points, not a copy of the bridge elsewhere in the world.
    const Point middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    if (std::hypot(deck->x - middle.x, deck->y - middle.y) > std::hypot(to.x - from.x, to.y - from.y)) {
        return std::nullopt;
    }
    return deck;
}

std::optional<std::size_t> Client::bridgeUnderMouse() const {
    if (!onMap(mouse) || camera.scale < overviewScale) {
        return std::nullopt;
    }
    const std::optional<RiverGraphics::Choice> bridge = riversAroundMouse().hitBridge(mouse, physicalRiverScale());
    return bridge ? std::optional<std::size_t>(bridge->source) : std::nullopt;
}

std::optional<std::string> Client::riverUnderMouse() const {
    if (!world.map.isWorld() || !onMap(mouse) || hoveredCity || hoveredLake || hoveredInlandWater ||
        hoveredNationalWater || camera.scale < overviewScale) {
        return std::nullopt;
    }
    const std::optional<RiverGraphics::Choice> river = riversAroundMouse().hit(mouse, true);
    if (!river) {
        return std::nullopt;
    }
    return world.riverNames.at(river->source).value_or("Unbenannter Fluss");
}

// The bridge's names, or for an unnamed bridge what it crosses, in at most three lines; a
// named bridge adds the river it crosses.
std::vector<std::string> Client::bridgeHoverLines() const {
    if (!hoveredBridge) {
        return {};
    }
    const std::vector<std::string>& names = world.bridgeNames.at(*hoveredBridge);
    const std::optional<std::string> river = world.riverNames.at(*hoveredBridge);
    std::string joined;
    for (const std::string& name : names) {
        joined += (joined.empty() ? "" : " / ") + name;
    }
    if (joined.empty()) {
        joined = "Unbenannte Bruecke" + (river ? overRiver(*river) : "");
    }
    std::vector<std::string> lines = wrapWords(joined, bridgeNameColumns);
    if (lines.size() > bridgeNameLines) {
        lines.resize(bridgeNameLines);
        lines.back() = lines.back().substr(0, bridgeNameColumns - 3) + "...";
    }
    if (river && !names.empty()) {
        lines.push_back("Fluss: " + *river);
    }
    return lines;
}

void Client::drawBridgeInfo(SDL_Renderer* renderer) const {
    const std::vector<std::string> lines = bridgeHoverLines();
    if (lines.empty()) {
        return;
    }
    // The river line closes the card of a named bridge over a named river.
    const bool riverLine = world.riverNames.at(*hoveredBridge) && !world.bridgeNames.at(*hoveredBridge).empty();
    const PanelLayout parts = layout();
    sdlCheck(SDL_RenderSetClipRect(renderer, &parts.bridgeCard));
    text(renderer, parts.bridgeTitle.x, parts.bridgeTitle.y, "BRUECKE UNTER MAUS", gold, 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SDL_Color color = riverLine && i + 1 == lines.size() ? muted : ink;
        text(renderer, parts.bridgeLines.x, parts.bridgeLines.y + PanelLayout::bridgeLinePitch * static_cast<int>(i),
             lines[i], color, 1);
    }
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
}

}  // namespace zalvek
