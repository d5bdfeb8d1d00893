#pragma once

#include "Camera.hpp"
#include "ClientSaves.hpp"
#include "drawing/CityFootprint.hpp"
#include "drawing/CityGraphics.hpp"
#include "drawing/CountryFlags.hpp"
#include "drawing/RiverGraphics.hpp"
#include "drawing/TerrainIcons.hpp"
#include "drawing/UnitSizing.hpp"
#include "drawing/WorldOverview.hpp"
#include "panel/PanelLayout.hpp"
#include "panel/PlaceSearch.hpp"
#include "panel/ScaleBar.hpp"
#include "raster/LayerCache.hpp"
#include "startup/StartOptions.hpp"
#include "Sdl.hpp"
#include "World.hpp"
#include "WorkerThreads.hpp"
#include "WorldProjection.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvek {

class MapLayers;
class StartupSteps;
class TurnReplay;
struct CityPlacement;
struct LoadedWorld;

// The one client: owns the loaded world, the view, what is hovered and selected, the interaction modes and the map
// layers with their caches; answers events and draws frames. Member definitions are split by concern: ClientView
// (camera and maps), ClientInput (events), ClientHover, ClientOrders (orders), ClientUnits and ClientCities (their
// queries), ClientCountries (active country, captions, waters), ClientBridges (bridge building and river hover),
// ClientFrame (the frame), panel/ (side panel, minimap, search, scale bar), startup/ (the hand-over of the loaded
// world); the terrain and tile cursor layers hold the Client members that draw through them.
class Client {
public:
    // The window's frame at interface scale 1 (see PanelLayout): a header above the map area,
    // the side panel on its right, a footer below.
    static constexpr int headerHeight = PanelLayout::headerHeight;
    static constexpr int panelWidth = PanelLayout::panelWidth;
    static constexpr int footerHeight = PanelLayout::footerHeight;

    // The world the start-up filled, handed over once with its graphics.
    explicit Client(LoadedWorld loaded);
    // A client of this map and cities alone, with the regular grid of a world map built.
    Client(Map loaded, std::vector<City> loadedCities);
    // The run loop and the layers' work ahead on other threads refer to the client, so it stays
    // where it was made.
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    // --- view and maps -------------------------------------------------------------------
    // The map units, battles and selections live on: the regular grid of a world map, else
    // the loaded map itself. Its fields are placed in the loaded map's world units.
    const Map& gameMap() const { return world.regularMap ? *world.regularMap : world.map; }
    const Map* worldMap() const { return world.map.isWorld() ? &world.map : nullptr; }
    Point gameWorld(Hex h) const { return gameMap().sourcePoint(hexToWorld(h)); }
    std::optional<Hex> gameAt(Point world) const {
        return gameMap().canonical(worldToHex(gameMap().gridPoint(world)));
    }
    Camera gameCamera() const;

    // Where the window's parts stand at the current window size and interface scale, in layout
    // pixels; the frame's drawing and the mouse tests on the panel read it.
    PanelLayout layout() const { return {width, height, uiScale}; }
    // The map area in drawable pixels, where the camera and every map layer work.
    SDL_Rect viewport() const {
        const PanelLayout parts = layout();
        return parts.drawable(parts.map);
    }
    bool onMap(Point screen) const { return PanelLayout::inside(viewport(), screen); }
    Point mapCenter() const {
        const SDL_Rect area = viewport();
        return {area.x + area.w * 0.5, area.y + area.h * 0.5};
    }
    // The mouse in layout pixels, for the tests on the header, the panel and the footer.
    Point layoutMouse() const { return layout().layoutPoint(mouse); }
    // The interface scale asked for, or else the one the window size and the display suggest.
    void chooseUiScale();

    double verticalScaleForZoom(double zoom) const;
    void adjustProjection(Point anchor);
    void zoom(double factor, Point anchor);
    void centerOn(Point world, double scale);
    void panTo(Point world);
    void fit();
    void focusGeography(Point geography, double scale);
    void focusOperation();
    // The view Tab gives a battle: the centre of its units' and objectives' fields and the
    // closest zoom, never below operationScale, that shows them all within operationMargin
    // pixels inside the map area. None without a battle or with nothing on its fields.
    struct OperationView {
        Point centre;
        double scale;
    };
    static constexpr double operationScale = 4;
    static constexpr int operationMargin = 64;
    std::optional<OperationView> operationView() const;
    // Keeps the camera offset of a wrapping map within two periods of the origin.
    void normalizeCamera();
    Hex smokeTarget() const;

    // Calls f(displayed, canonical) for every field that can appear in the map area. On a
    // wrapping map the displayed field is unwrapped, so each visible copy of a stored field
    // comes once with its own position.
    template <typename F>
    void forVisibleOn(const Map& grid, const Camera& view, F&& f) const;
    template <typename F>
    void forVisible(F&& f) const {
        forVisibleOn(world.map, camera, f);
    }
    template <typename F>
    void forVisibleGame(F&& f) const { forVisibleOn(gameMap(), gameCamera(), f); }

    // Calls f(screen point) for every visible copy of the unit's field, within the map area
    // widened by 38 pixels on every side.
    template <typename F>
    void unitCopies(const Unit& unit, F&& f) const;

    // The key a cache drawn now with this view would store.
    CacheKey currentKey(const Camera& view) const { return {view, width, height, mapGeneration}; }

    // --- terrain (TerrainLayer, TileCursorLayer) -------------------------------------------
    // The one detail-zoom test: terrain textures, city symbol sizes and lake details.
    bool terrainDetailsVisible() const { return camera.scale >= 14; }
    // The one overview test, of the terrain and the river layer: zoomed out below this scale, a
    // world map shows its terrain and rivers in the overview raster.
    static constexpr double overviewScale = 2;
    bool overviewVisible() const { return world.map.isWorld() && camera.scale < overviewScale; }
    // The terrain of the whole map area, into the current target; the caller sets the clip. With
    // a region, world maps leave out field pieces that cannot show inside it.
    void drawTerrain(SDL_Renderer* renderer, const SDL_Rect* region = nullptr) const;
    // The terrain layer, kept in a window-sized texture until the view or the map changes; on a
    // world map at detail zoom a pan by whole pixels shifts it and draws only the uncovered strips.
    void renderTerrain(SDL_Renderer* renderer) const;
    // Cuts game field `visible` into the pieces of the detailed map's fields it covers and calls
    // draw(field corners, piece, terrain of the detailed field) per piece, all on the screen.
    // Defined in ClientFieldPieces.hpp.
    template <typename Draw>
    void sourceFieldPieces(Hex visible, Draw&& draw) const;
    void outline(SDL_Renderer* renderer, Hex h, SDL_Color color, bool thick, bool gameplay) const;
    // Marks a game field in every visible copy of the world.
    void highlight(SDL_Renderer* renderer, Hex canonical, SDL_Color color) const;
    void renderTileCursor(SDL_Renderer* renderer) const;

    // --- world overview and minimap (TerrainLayerOverview, ClientOverview) -----------------
    WorldOverview miniGeometry() const;
    void renderMini(SDL_Renderer* renderer) const;
    // The pixel raster of the map area, rivers included on request.
    void renderOverview(SDL_Renderer* renderer, bool includeRivers) const;

    // --- rivers and bridges (ClientBridges, layers/RiverLayer) ------------------------------
    // The river graphics identify segments by game river index and carry the source river
    // index, which names rivers and bridges; without a grid both are the same.
    std::size_t riverSourceOf(std::size_t index) const;
    // The river layer's ribbons of the segments near the view, rebuilt when the view, size or
    // map changed.
    const RiverGraphics& riverGraphics() const;
    // The river layer's ribbons around the mouse, enough for every hit test there.
    const RiverGraphics& riversAroundMouse() const;
    // Pixels per world unit of the view, its two stretches averaged; sizes ribbons and bridges.
    double physicalRiverScale() const {
        return camera.scale * std::sqrt(camera.verticalScale * camera.horizontalScale);
    }
    // Draws the ribbons of the map area, or of the region of it, and returns the pixels it drew on.
    PixelBounds drawRiverBands(SDL_Renderer* renderer, const SDL_Rect* region = nullptr) const;
    // The river layer, kept in a window-sized texture until the view or the map changes.
    void renderRivers(SDL_Renderer* renderer) const;
    // The river segment a click in bridge mode would bridge.
    std::optional<RiverGraphics::Choice> bridgeCandidate() const;
    void renderBridgePreview(SDL_Renderer* renderer) const;
    void buildBridge();
    // The deck centre a path between neighbouring fields a and b (on the screen at from and to)
    // runs through when a bridge joins them.
    std::optional<Point> bridgeWaypoint(Hex a, Hex b, Point from, Point to) const;
    // What updateHover finds under the mouse: the source river of a bridge glyph, and the
    // name of a river ribbon where no city or water is hovered.
    std::optional<std::size_t> bridgeUnderMouse() const;
    std::optional<std::string> riverUnderMouse() const;
    std::vector<std::string> bridgeHoverLines() const;
    void drawBridgeInfo(SDL_Renderer* renderer) const;

    // --- units and orders (ClientOrders) ----------------------------------------------------
    // Units show, as counters or symbols, from a field width of unit_size::counterField pixels on.
    bool unitsVisible() const { return unitSizing().form != UnitForm::Hidden; }
    // The form and box of every unit at the current zoom, from the game field's size on the screen.
    UnitSizing unitSizing() const;
    // The unit a click at the point picks: the one on the game field under it; off the game
    // grid, the unit whose box covers the point.
    std::optional<int> unitAt(Point screen) const;
    void selectUnit(int id, bool focus);
    // A unit can still act this turn while it has not attacked and either has not moved or has
    // ammunition left for an attack.
    static bool canStillAct(const Unit& unit) { return !unit.attacked && (!unit.moved || unit.ammo > 0); }
    void nextUnit();
    void moveTo(Hex target);
    void attackUnit(int defender);
    void renewMovement();
    // Backspace or Ctrl+Z: Blue's newest move of the turn, while no dice were rolled since.
    void takeBackMove();
    void restartBattle();
    // --- battles generated around a city (ClientBattleSite) -----------------------------------
    std::optional<std::size_t> battleCity;      // where the current battle was generated; none: the default
    std::optional<std::size_t> battleHereAsked;  // the city a first G asked about; a second G starts there
    void battleHere();
    // Generates the battle around the city into the world; throws the generator's refusal.
    void useBattleAt(std::size_t city);

    // --- units on the map (ClientUnits) -------------------------------------------------------
    // The first and last world copy of a game field that can touch the map area, as multiples
    // of the game map's width added to q; only copy 0 on a map that does not wrap.
    std::pair<int, int> fieldCopies(Hex canonical) const;
    // Every unit's symbol with its strength bar at each visible copy of its field.
    void renderUnits(SDL_Renderer* renderer) const;
    // Whether the selected unit's range and the path to the hovered field are shown.
    bool movementPreviewVisible() const;
    // The game field under the mouse, through the game camera; none off the map area.
    std::optional<Hex> hoveredGameField() const;
    // The fields the selected unit can reach, tinted green with their borders outlined.
    void fillReachable(SDL_Renderer* renderer) const;
    // The hovered target's outline and an arrow along the path the unit would take there.
    void renderPathPreview(SDL_Renderer* renderer) const;

    // --- side panel (ClientPanel) ------------------------------------------------------------
    // The rows the unit list shows: `rows` consecutive units of the army from index `first`,
    // the page of the selected unit; `hidden` units are left out.
    struct UnitListWindow {
        std::size_t first = 0;
        std::size_t rows = 0;
        std::size_t hidden = 0;
    };
    // The one window both the drawing and the click test of the unit list use.
    UnitListWindow unitListWindow() const;
    // Where the first objective line stands; the unit list ends above it.
    int objectivesTop() const;

    // --- place search (ClientSearch) --------------------------------------------------------
    using PlaceSearchField = zalvek::PlaceSearchField;
    void openPlaceSearch();
    void placeSearchKey(const SDL_KeyboardEvent& key);
    std::string placeMatchText(const PlaceMatch& match) const;
    void renderPlaceSearch(SDL_Renderer* renderer) const;
    // Goes to the chosen place: a city, a country, a sea's or lake's area, or the longest
    // connected stretch of a river (ClientPlaceFocus).
    void focusPlace(const PlaceMatch& match);
    // The fields of the loaded map along the longest connected stretch of the named river.
    std::vector<Point> riverStretch(std::size_t name) const;
    // Centres the view on the box of the world points, each taken in the world copy nearest
    // to the first, at the largest zoom at which the box fits the map area.
    void fitWorldPoints(const std::vector<Point>& points);
    PlaceSearchField placeSearch;
    ClientSaves saves;  // saving, loading and F9's list of saves (ClientSaves.hpp)

    // --- map scale (ClientScaleBar; the scale bar layer draws it) --------------------------
    // The map's scale at the centre's latitude, its bar in layout pixels; none on other maps and
    // in the world view.
    std::optional<ScaleBar> mapScale() const;
    // The box in the map's lower left corner that holds the scale bar and the hovered position,
    // as wide as the longest position text, so that city labels keep clear of it wherever the
    // mouse is; none while no scale bar shows. In drawable pixels; the layer draws it scaled like
    // the frame.
    std::optional<SDL_Rect> scaleBarBox() const;

    // --- cities (ClientCities; placed and drawn by the city layer) -------------------------
    // A city drawn this frame, with its symbol's screen centre and its label.
    using CityPlacement = zalvek::CityPlacement;
    // Derives where every city's symbol sits: its anchor field, the game field holding it, and a
    // land field for a city whose position lies in the water. Two cities on one game field
    // throw "Mehrere Staedte auf einem Stadtfeld".
    void placeCities();
    // The world position of a city's symbol.
    Point cityWorld(std::size_t index) const;
    // The marker size in pixels; 0 below the detail zoom, where cities are small squares.
    int citySymbolSize() const;
    // The cities shown in the map area with collision-free labels, kept by the city layer.
    const std::vector<CityPlacement>& cityPlacements() const;
    // The city under a screen point: by label, marker, city field, then nearest marker.
    std::optional<std::size_t> cityAt(Point screen) const;
    // The hover step of the cities: the city under the mouse while it is over the map.
    void hoverCity();
    void renderCities(SDL_Renderer* renderer) const;
    // City fields of maps that are not world maps, marked at the detail zoom.
    void renderOperationCities(SDL_Renderer* renderer) const;
    // Selects the city of this name (any case) and centres the view on it; throws
    // "Stadt nicht gefunden: " with the name in upper case.
    void focusCity(std::string name);

    CityGraphics cityGraphics;

    // --- start-up (ClientStartup) -----------------------------------------------------------
    using StartOptions = zalvek::StartOptions;
    // What follows the hand-over of the world: the hover state, the start-view checks of smoke
    // mode, the unit check and the start focus of the command line.
    void applyStart(const StartOptions& options);
    // The army of the game map and the battle on it; a restart loads both again.
    void loadArmy(const std::filesystem::path& data);
    void loadScenario(const std::filesystem::path& data);
    // Merges the urban centres into the city list and fills urbanCityIndices.
    void mergeUrbanCentres();

    // --- countries, seas and lakes (ClientCountries) -----------------------------------------
    // The selected country, else the hovered one: the country whose border and caption show.
    std::optional<std::size_t> activeCountry() const;
    // The owner of a field of the loaded world map in the country grid, national water included.
    std::optional<std::size_t> countryForField(Hex field) const;
    // "LAND: " or "GEBIET: " and the active country's name; empty without one.
    std::string countrySelectionLabel() const;
    // The panel heading for the water under the mouse; empty over land.
    std::string_view waterHoverHeading() const;
    // Whether a sea's name says it is a fjord, in any letter case.
    static bool isFjord(const std::string& sea);
    // Selects the country with this code (any case) and fits the view to its main territory;
    // throws "Land nicht gefunden: " or "Land ohne Gebiet: " with the code in upper case.
    void focusCountry(std::string code);
    // The country's border lines at its main territory (see mainPolygons), or all of them when
    // none lies there.
    std::vector<std::vector<Point>> mainTerritoryLines(std::size_t country) const;
    // Longitude in [-180, 180) and latitude of a world point of the loaded world map.
    Point geographyOf(Point world) const;
    // The country's border polylines in world units, cached by the border layer until the map
    // generation changes.
    const std::vector<std::vector<Point>>& linesOf(std::size_t country) const;
    // The border layer's mesh of the map area drawn in one call, and the layer through its
    // texture (layers->countryBorder).
    void renderCountryGeometry(SDL_Renderer* renderer) const;
    void renderCountry(SDL_Renderer* renderer) const;
    // The detail lakes through their cache texture, and drawn into the current target with the
    // pixels they drew on returned (layers->lakeDetails).
    void renderLakeDetails(SDL_Renderer* r) const;
    PixelBounds drawLakeDetails(SDL_Renderer* renderer) const;

    CountryFlags flags;

    // --- input and hover -----------------------------------------------------------------
    void event(const SDL_Event& event);
    void updateHover();
    // The window's new size; the view keeps its centre. While the size is held (the built-in
    // checks run at one fixed size whatever the desktop does), the last new size waits for
    // releaseSize; a window the desktop forced below the least size of the scale is held at it.
    void resize(int newWidth, int newHeight);
    void holdSize();
    void releaseSize();

    // --- frame ---------------------------------------------------------------------------
    void render(SDL_Renderer* renderer) const;

    World world;
    // The map area's layers with their caches, drawn in their order by every frame.
    std::unique_ptr<MapLayers> layers;
    Camera camera;
    bool showLog = false;
    std::optional<std::size_t> logTop;  // the log's top entry while scrolled back, else newest last
    // Red's turn shown event by event after Blue's ends (ClientReplay.hpp), if turned on.
    std::unique_ptr<TurnReplay> replay;
    bool replayTurns = false;
    Point unitWorld(const Unit& unit) const;
    std::optional<int> selectedUnit;
    MovementRange range;
    std::string movementMessage;
    mutable Texture miniTexture;
    std::optional<std::size_t> hoveredBridge;
    std::optional<std::string> hoveredRiver;
    bool hoveredInlandWater = false;
    bool hoveredNationalWater = false;
    std::optional<std::string> hoveredLake;
    std::optional<std::string> hoveredSea;
    std::optional<std::size_t> hoveredCountry;
    std::optional<std::size_t> selectedCountry;
    TerrainArt terrainArt;
    bool citiesVisible = true;
    // The thin borders of every country (key K).
    bool allBordersVisible = true;
    bool legendVisible = false;
    std::optional<std::size_t> hoveredCity;
    // The city whose urban area holds the hovered city field, where no city itself is hovered.
    std::optional<std::size_t> hoveredUrbanCity;
    std::optional<std::size_t> selectedCity;
    // The drawable area's size in pixels.
    int width = 1280;
    int height = 850;
    // The interface scale (see UiScale); the one asked for on the command line, if any, and the
    // display's density in dots per inch (0 when unknown) from which it is otherwise chosen.
    int uiScale = 1;
    std::optional<int> askedUiScale;
    double displayDpi = 0;
    bool sizeHeld = false;
    std::optional<SDL_Point> heldSize;
    Point mouse;
    std::optional<Hex> hovered;
    std::optional<Hex> selected;
    bool running = true;
    bool dragging = false;
    bool bridgeMode = false;
    unsigned mapGeneration = 0;

private:
    static std::optional<Map> regularGrid(const Map& source);
    void keyDown(const SDL_KeyboardEvent& key);
    void mouseDown(const SDL_MouseButtonEvent& button);
    void mapClick();
    std::optional<std::size_t> unitListRow() const;

    // --- countries, seas and lakes: captions and hover steps (ClientCountries, ClientHover) ---
    void renderCountryCaption(SDL_Renderer* renderer) const;
    void renderHoverCountry(SDL_Renderer* renderer, bool plain) const;
    void renderDisputedArea(SDL_Renderer* renderer) const;
    void hoverCountry(Point geography);
    void cityDecidesCountry();
    void hoverWater(Point geography);
    void hoverUrbanArea();

    void renderHeader(SDL_Renderer* renderer) const;
    void renderPanel(SDL_Renderer* renderer) const;
    void renderLegend(SDL_Renderer* renderer) const;
    void renderUnitPanel(SDL_Renderer* renderer) const;
    void renderUnitList(SDL_Renderer* renderer) const;
    void renderUnitCard(SDL_Renderer* renderer, const Unit& unit) const;
    std::string orderHint(const Unit& unit) const;
    void renderFieldLine(SDL_Renderer* renderer) const;
    void renderCityCard(SDL_Renderer* renderer) const;
    void renderHoverCard(SDL_Renderer* renderer) const;
    // The hover card of the unit under the mouse in place of the country or water card.
    void renderUnitHoverCard(SDL_Renderer* renderer, const Unit& unit) const;
    void renderTurnButton(SDL_Renderer* renderer) const;
    void renderBattleLog(SDL_Renderer* renderer) const;
    void renderOutcome(SDL_Renderer* renderer) const;
    void renderFooter(SDL_Renderer* renderer) const;
    std::string footerMessage() const;
};

// The client on the data of `start`, started as the program starts it: its world filled step by
// step on `steps`, on up to `threads` threads, and handed over, then the start applied.
std::unique_ptr<Client> startClient(SDL_Renderer* renderer, const Client::StartOptions& start, StartupSteps& steps,
                                    unsigned threads = workerCount());

template <typename F>
void Client::forVisibleOn(const Map& grid, const Camera& view, F&& f) const {
    const double columnScale = view.scale * view.horizontalScale;
    const double leftX = (0 - view.x) / columnScale;
    const SDL_Rect area = viewport();
    const double rightX = (area.x + area.w - view.x) / columnScale;
    const FieldSpan rows = visibleRows(area.y, area.y + area.h, view.y, view.scale * view.verticalScale, grid.height());
    for (int r = rows.first; r <= rows.last; ++r) {
        const FieldSpan columns = columnsAcross(leftX, rightX, r);
        int left = columns.first;
        int right = columns.last;
        if (!grid.wraps()) {
            const int shift = grid.offsetRows() ? r / 2 : 0;
            left = std::max(left, -shift);
            right = std::min(right, grid.width() - shift - 1);
        }
        for (int q = left; q <= right; ++q) {
            if (const std::optional<Hex> c = grid.canonical(Hex{q, r})) {
                f(Hex{q, r}, *c);
            }
        }
    }
}

template <typename F>
void Client::unitCopies(const Unit& unit, F&& f) const {
    constexpr double margin = 38;
    const Point w = unitWorld(unit);
    const double s = camera.scale * camera.horizontalScale;
    const double period = world.map.period();
    const double m = margin / s;
    const SDL_Rect area = viewport();
    const int right = area.x + area.w;
    int first = 0;
    int last = 0;
    if (world.map.wraps()) {
        first = static_cast<int>(std::ceil(((0 - camera.x) / s - w.x - m) / period));
        last = static_cast<int>(std::floor(((right - camera.x) / s - w.x + m) / period));
    }
    for (int k = first; k <= last; ++k) {
        const Point at{(w.x + k * period) * s + camera.x, w.y * camera.scale * camera.verticalScale + camera.y};
        if (at.x >= -margin && at.x <= right + margin && at.y >= area.y - margin && at.y <= height + 4) {
            f(at);
        }
    }
}

}  // namespace zalvek
