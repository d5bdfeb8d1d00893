// The river layer of the view, river and bridge hover, bridge building and the bridge card.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "raster/LayerCache.hpp"
#include "panel/PanelText.hpp"
#include "raster/PixelPicture.hpp"
#include "raster/SolidRaster.hpp"

namespace zalvek {

namespace {

// Below this zoom a world map shows its rivers in the overview raster.
constexpr double riverLayerScale = 2;
// Below this zoom river segments are too close together to pick one for a bridge.
constexpr double bridgePickScale = 7;
// The river graphics cover the view and this many world units around it.
constexpr double riverMargin = 6;

constexpr SDL_Color newBridgeColor{170, 231, 170, 255};

// What the river layer holds where no ribbon lies, as a cleared layer texture does.
constexpr std::uint32_t transparentPixel = 0;

// A streaming texture for the river layer drawn on the CPU, blended over the map as the layer
// texture is.
Texture riverStreamingTexture(SDL_Renderer* renderer, int w, int h) {
    Texture texture = opaqueStreamingTexture(renderer, w, h);
    sdlCheck(SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND));
    return texture;
}

// Whether the river texture is the CPU path's: streaming, and of the given size when one is given.
bool streamingTexture(const Texture& texture, std::optional<SDL_Point> size = std::nullopt) {
    if (!texture) {
        return false;
    }
    int access = 0;
    SDL_Point actual{};
    sdlCheck(SDL_QueryTexture(texture.get(), nullptr, &access, &actual.x, &actual.y));
    return access == SDL_TEXTUREACCESS_STREAMING && (!size || (actual.x == size->x && actual.y == size->y));
}

// How far from the mouse, in pixels, a hit test at this physical scale can find something: the
// loose pick tolerance of a wide river, or a bridge's half length and half width with their
// four pixels to spare, stay below it.
double hitReach(double physical) { return physical + 20; }

// The bridge card of the side panel: its clip (left edge counted from the window's right
// edge), the title row, the first name row and the row pitch. Names take at most three rows.
constexpr int bridgeCardInset = 262;
constexpr SDL_Rect bridgeCardClip{0, 650, 254, 72};
constexpr int bridgeCardTitle = 655;
constexpr int bridgeCardRows = 669;
constexpr int bridgeCardPitch = 12;
constexpr std::size_t bridgeNameColumns = 29;
constexpr std::size_t bridgeNameLines = 3;

// Whether source river `river` carries a bridge; read from the edge itself, as the river layer
// asks this for every segment of the view.
bool sourceBridged(const Map& map, std::size_t river) {
    return river < map.rivers().size() && map.rivers()[river].bridge;
}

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

const RiverIndex& Client::gameRiverIndex() const {
    const std::vector<RiverEdge>& rivers = gameMap().rivers();
    if (!riverIndex || riverIndexEdges != rivers.data() || riverIndexCount != rivers.size()) {
        riverIndex.emplace(gameMap());
        riverIndexEdges = rivers.data();
        riverIndexCount = rivers.size();
    }
    return *riverIndex;
}

RiverGraphics Client::riversNear(const Camera& view, Point lo, Point hi) const {
    RiverGraphics graphics;
    const Map& game = gameMap();
    const Point low{lo.x - riverMargin, lo.y - riverMargin};
    const Point high{hi.x + riverMargin, hi.y + riverMargin};
    const double physical = physicalRiverScale();
    const RiverEdge* first = game.rivers().data();
    const auto add = [&](Point a, Point b, const RiverEdge& edge) {
        const auto index = static_cast<std::size_t>(&edge - first);
        graphics.add(a, b, view.toScreen(a), view.toScreen(b), riverWidthPixels(edge.widthClass, physical),
                     edge.bridge, riverSourceOf(index), index);
    };
    gameRiverIndex().near(low, high, [&](std::size_t i) {
        riverSegments(game, low, high, [](Point p) { return p; }, add, i, i + 1);
    });
    return graphics;
}

const RiverGraphics& Client::riverGraphics() const {
    const CacheKey key = currentKey(camera);
    if (visibleRivers && riverGeometryKey == key) {
        return *visibleRivers;
    }
    const Camera view = gameCamera();
    visibleRivers = riversNear(view, view.toWorld({0, static_cast<double>(headerHeight)}),
                               view.toWorld({static_cast<double>(width - panelWidth),
                                             static_cast<double>(height - footerHeight)}));
    riverGeometryKey = key;
    return *visibleRivers;
}

const RiverGraphics& Client::riversAroundMouse() const {
    const CacheKey key = currentKey(camera);
    if (mouseRivers && mouseRiversKey == key && mouseRiversAt.x == mouse.x && mouseRiversAt.y == mouse.y) {
        return *mouseRivers;
    }
    const Camera view = gameCamera();
    const double reach =
        hitReach(physicalRiverScale()) / (view.scale * std::min(view.horizontalScale, view.verticalScale));
    const Point at = view.toWorld(mouse);
    mouseRivers = riversNear(view, {at.x - reach, at.y - reach}, {at.x + reach, at.y + reach});
    mouseRiversKey = key;
    mouseRiversAt = mouse;
    return *mouseRivers;
}

RiverGraphics::Layers Client::riverLayers(const SDL_Rect& area, bool whole) const {
    const Camera view = gameCamera();
    const PixelFrame frame = pixelFrame(view);
    const Point lo = view.toWorld({static_cast<double>(area.x), static_cast<double>(area.y)});
    const Point hi = view.toWorld({static_cast<double>(area.x + area.w), static_cast<double>(area.y + area.h)});
    // The region in the frame's own coordinates, where the ribbons are computed.
    const RiverGraphics::Region local{
        {static_cast<double>(area.x - frame.origin.dx), static_cast<double>(area.y - frame.origin.dy)},
        {static_cast<double>(area.x + area.w - frame.origin.dx), static_cast<double>(area.y + area.h - frame.origin.dy)}};
    return riversNear(frame.local, lo, hi).layers(physicalRiverScale(), {frame.origin, whole}, &local);
}

PixelBounds Client::drawRiverBands(SDL_Renderer* renderer, const SDL_Rect* region) const {
    const SDL_Rect area = region != nullptr ? *region : viewport();
    riverLayers(area, softwareRenderer(renderer)).draw(renderer);
    PixelBounds drawn;
    drawn.add(area.x, area.y, area.x + area.w - 1, area.y + area.h - 1);
    return drawn;
}

Client::RiverRasterPlan Client::riverRasterPlan(SDL_Renderer* renderer) const {
    RiverRasterPlan plan;
    sdlCheck(SDL_GetRenderDrawBlendMode(renderer, &plan.blend));
    plan.cpu = softwareRenderer(renderer) && solidBlendMode(plan.blend);
    const SDL_Rect area = viewport();
    const CacheKey key = currentKey(camera);
    plan.sized = streamingTexture(riverTexture, SDL_Point{area.w, area.h}) &&
                 riverPixels.size() == static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h);
    plan.current = plan.sized && riverKey == key;
    plan.pan = plan.sized && !plan.current ? framePan(riverKey, key, area) : std::nullopt;
    return plan;
}

bool Client::riverLayerShown() const { return !world.map.isWorld() || camera.scale >= riverLayerScale; }

bool Client::riverRedrawDue(SDL_Renderer* renderer) const {
    if (!riverLayerShown()) {
        return false;
    }
    const RiverRasterPlan plan = riverRasterPlan(renderer);
    return plan.cpu && !plan.current && !plan.pan;
}

void Client::prepareRiverLayers() const { riverLayersAhead.emplace(currentKey(camera), riverLayers(viewport(), true)); }

// The ribbons are drawn as the software renderer would draw the meshes into the layer
// texture, but on several threads; a pan by whole pixels of the view's local frame moves the
// kept pixels and draws only the uncovered strips, as the texture path does. Ribbons cover few
// of the tiles of the view, and only the tiles they were drawn on are cleared, uploaded and
// copied.
bool Client::renderRiverRaster(SDL_Renderer* renderer) const {
    const RiverRasterPlan plan = riverRasterPlan(renderer);
    // Meshes built ahead serve this frame alone.
    std::optional<std::pair<CacheKey, RiverGraphics::Layers>> ahead = std::move(riverLayersAhead);
    riverLayersAhead.reset();
    if (!plan.cpu) {
        if (streamingTexture(riverTexture)) {
            riverTexture.reset();  // the texture path makes a render target of its own
        }
        return false;
    }
    const SDL_Rect area = viewport();
    const SDL_Point origin{area.x, area.y};  // where the buffer's and the texture's pixel (0, 0) lie
    const CacheKey key = currentKey(camera);
    if (plan.current) {
        copyTiles(renderer, riverTexture.get(), riverTiles, area, origin);
        return true;
    }
    const std::optional<PixelPan> pan = plan.pan;
    const std::vector<SDL_Rect> regions = pan ? uncoveredStrips(area, *pan) : std::vector<SDL_Rect>{area};
    // The buffer stays transparent outside the marked tiles, and the texture is copied from
    // them alone.
    if (!plan.sized) {
        riverTexture.reset();
        riverTexture = riverStreamingTexture(renderer, area.w, area.h);
        riverPixels.assign(static_cast<std::size_t>(area.w) * static_cast<std::size_t>(area.h), transparentPixel);
        riverTiles.reset(width, height);
    } else if (pan) {
        shiftPixels(riverPixels, area.w, area.h, *pan);
        riverTiles.move(*pan);
    } else {
        fillTiles(riverPixels, area.w, origin, riverTiles, area, transparentPixel);
        riverTiles.reset(width, height);
    }
    // A full redraw has the one region the meshes built ahead are for.
    const bool built = ahead && ahead->first == key && !pan;
    for (const SDL_Rect& region : regions) {
        const RiverGraphics::Layers layers = built ? std::move(ahead->second) : riverLayers(region, true);
        std::vector<SolidBatch> batches;
        for (const RiverGraphics::Mesh* mesh : layers.inOrder()) {
            batches.push_back({&mesh->vertices, &mesh->indices});
        }
        // A strip is cleared whole, as the shift left in it what lay on the other side.
        const std::optional<SolidFill> fill =
            pan ? std::optional<SolidFill>(SolidFill{transparentPixel, region}) : std::nullopt;
        if (!rasterSolid(batches, plan.blend, riverPixels.data(), area.w, origin, region, fill, workerCount(),
                         &riverTiles)) {
            riverTexture.reset();  // the texture path makes a render target of its own
            riverKey = {};
            return false;
        }
    }
    for (const SDL_Rect& r : riverTiles.rects(area)) {
        uploadPixels(riverTexture.get(), riverPixels, area.w, {r.x - origin.x, r.y - origin.y, r.w, r.h});
    }
    riverKey = key;
    copyTiles(renderer, riverTexture.get(), riverTiles, area, origin);
    return true;
}

void Client::renderRivers(SDL_Renderer* renderer) const {
    if (!riverLayerShown()) {
        return;
    }
    if (renderRiverRaster(renderer)) {
        return;
    }
    renderPannedLayer(renderer, riverTexture, riverSpare, riverKey, riverBounds, currentKey(camera), viewport(),
                      [&](const SDL_Rect* region) { return drawRiverBands(renderer, region); });
}

std::optional<RiverGraphics::Choice> Client::bridgeCandidate() const {
    if (camera.scale < bridgePickScale || !onMap(mouse)) {
        return std::nullopt;
    }
    return riversAroundMouse().hit(mouse, false);
}

// A stroke across the river where a click would build: gold over an existing bridge.
void Client::renderBridgePreview(SDL_Renderer* renderer) const {
    if (!bridgeMode) {
        return;
    }
    const std::optional<RiverGraphics::Choice> candidate = bridgeCandidate();
    if (!candidate) {
        return;
    }
    const double length = std::hypot(candidate->tangent.x, candidate->tangent.y);
    if (length < 1e-8) {
        return;
    }
    const double half = 0.5 * candidate->width + 6;
    const Point across{candidate->tangent.y / length * half, -candidate->tangent.x / length * half};
    const Point c = candidate->center;
    line(renderer, {c.x + across.x, c.y + across.y}, {c.x - across.x, c.y - across.y},
         sourceBridged(world.map, candidate->source) ? gold : newBridgeColor);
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
    if (!onMap(mouse) || camera.scale < riverLayerScale) {
        return std::nullopt;
    }
    const std::optional<RiverGraphics::Choice> bridge = riversAroundMouse().hitBridge(mouse, physicalRiverScale());
    return bridge ? std::optional<std::size_t>(bridge->source) : std::nullopt;
}

std::optional<std::string> Client::riverUnderMouse() const {
    if (!world.map.isWorld() || !onMap(mouse) || hoveredCity || hoveredLake || hoveredInlandWater ||
        hoveredNationalWater || camera.scale < riverLayerScale) {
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
    SDL_Rect clip = bridgeCardClip;
    clip.x = width - bridgeCardInset;
    const int x = width - 248;
    sdlCheck(SDL_RenderSetClipRect(renderer, &clip));
    text(renderer, x, bridgeCardTitle, "BRUECKE UNTER MAUS", gold, 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SDL_Color color = riverLine && i + 1 == lines.size() ? muted : ink;
        text(renderer, x, bridgeCardRows + bridgeCardPitch * static_cast<int>(i), lines[i], color, 1);
    }
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
}

}  // namespace zalvek
