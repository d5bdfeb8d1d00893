// Checks of the lakes: every lake of the lake file named under the mouse, river arms that stay
// narrow, the detail lakes' water drawn over shore fields and in one colour with all water.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"
#include "drawing/PixelColors.hpp"
#include "drawing/TerrainDisplay.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zalvek::checks {

namespace {

constexpr std::uint32_t black = 0xFF000000u;

// The bounding box of all polygons of an area, in degrees.
struct Box {
    Point low;
    Point high;
    Point centre() const { return {(low.x + high.x) / 2, (low.y + high.y) / 2}; }
};

Box boxOf(const Country& area) {
    Box box{{180, 90}, {-180, -90}};
    for (const CountryPolygon& p : area.polygons) {
        box.low = {std::min(box.low.x, p.minimum.x), std::min(box.low.y, p.minimum.y)};
        box.high = {std::max(box.high.x, p.maximum.x), std::max(box.high.y, p.maximum.y)};
    }
    return box;
}

bool inside(const Country& area, Point geography) {
    return std::any_of(area.polygons.begin(), area.polygons.end(),
                       [&](const CountryPolygon& p) { return p.contains(geography); });
}

// Centres the area at the zoom that shows its box about `pixels` across, within the limits.
void showArea(Client& client, const Country& area, double pixels, double lowest, double highest) {
    const Box box = boxOf(area);
    const Point a = worldOfGeography(client.world.map, box.low);
    const Point b = worldOfGeography(client.world.map, box.high);
    const double across = std::max(std::abs(b.x - a.x) * client.camera.horizontalScale,
                                   std::abs(b.y - a.y) * client.verticalScaleForZoom(Camera::maxScale));
    client.centerOn(worldOfGeography(client.world.map, box.centre()),
                    std::clamp(pixels / std::max(across, 1e-9), lowest, highest));
}

Point mouseGeography(const Client& client, Point screen) {
    return client.geographyOf(client.camera.toWorld(screen));
}

// Whole pixels of the map area spread over the area's box, nearest to its centre first.
std::vector<Point> samplePoints(const Client& client, const Country& area) {
    constexpr int steps = 16;
    const Box box = boxOf(area);
    const Point centre = client.camera.toScreen(worldOfGeography(client.world.map, box.centre()));
    std::vector<Point> points;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const Point geography{box.low.x + (box.high.x - box.low.x) * i / steps,
                                  box.low.y + (box.high.y - box.low.y) * j / steps};
            const Point p = rounded(client.camera.toScreen(worldOfGeography(client.world.map, geography)));
            if (client.onMap(p)) {
                points.push_back(p);
            }
        }
    }
    const auto distance = [&](Point p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
    std::sort(points.begin(), points.end(), [&](Point a, Point b) { return distance(a) < distance(b); });
    return points;
}

// A pixel of the map area whose centre lies in the area: the scan conversion of the detail
// lakes fills exactly those. With its index in a read-back of the map area.
struct Probe {
    int x;
    int y;
    std::size_t index;
};

std::vector<Probe> areaPixels(const Client& client, const Country& area) {
    const SDL_Rect view = client.viewport();
    const Box box = boxOf(area);
    const Point a = client.camera.toScreen(worldOfGeography(client.world.map, {box.low.x, box.high.y}));
    const Point b = client.camera.toScreen(worldOfGeography(client.world.map, {box.high.x, box.low.y}));
    std::vector<Probe> probes;
    const int top = std::max(view.y, static_cast<int>(a.y) - 1);
    const int bottom = std::min(view.y + view.h - 1, static_cast<int>(b.y) + 1);
    for (int y = top; y <= bottom; ++y) {
        for (int x = std::max(0, static_cast<int>(a.x) - 1); x <= std::min(view.w - 1, static_cast<int>(b.x) + 1);
             ++x) {
            if (inside(area, mouseGeography(client, {x + 0.5, y + 0.5}))) {
                probes.push_back({x, y, static_cast<std::size_t>(y - view.y) * view.w + x});
            }
        }
    }
    return probes;
}

bool waterField(const Client& client, Point screen) {
    const std::optional<Hex> field = client.world.map.canonical(worldToHex(client.camera.toWorld(screen)));
    return field && client.world.map.at(*field).terrain == Terrain::Water;
}

}  // namespace

void checkLakeNames(Client& client, SDL_Renderer* renderer) {
    // International lakes, the Austrian lakes added to the data and Vienna's river arms.
    constexpr std::array expected{
        "Plattensee",           "Bodensee",   "Genfer See",       "Wolfgangsee", "Mondsee",       "Achensee",
        "Millstaetter See",     "Grundlsee",  "Hallstaetter See", "Woerthersee", "Ossiacher See", "Faaker See",
        "Weissensee",           "Neue Donau", "Alte Donau"};
    for (const char* name : expected) {
        require(lakeNamed(client, name) != nullptr, std::string("Seen-Mouseover fehlgeschlagen: ") + name);
    }
    for (const Country& lake : client.world.lakes.areas()) {
        const std::string message = "Seen-Mouseover fehlgeschlagen: " + lake.name;
        showArea(client, lake, 200, 1, Camera::maxScale);
        const std::string_view heading =
            client.world.lakes.isRiverArm(lake.name) ? "FLUSSARM UNTER MAUS" : "SEE UNTER MAUS";
        // The first place inside the lake, not inside a lake listed before it, where no city
        // takes the mouse.
        bool named = false;
        for (const Point p : samplePoints(client, lake)) {
            const Point geography = mouseGeography(client, p);
            if (!inside(lake, geography) || client.world.lakes.at(geography) != lake.name) {
                continue;
            }
            hoverAt(client, p);
            if (client.hoveredCity) {
                continue;
            }
            require(client.hoveredLake == lake.name && client.waterHoverHeading() == heading, message);
            if (client.world.lakes.isRiverArm(lake.name)) {
                // A river arm is drawn as narrow water over land fields, never as a water field.
                require(!waterField(client, p), "Flussarm wurde zu einem Wasserhex vergroessert");
            }
            named = true;
            break;
        }
        require(named, message);
    }

    // Detail lakes: their outline is drawn at a zoom below the terrain textures, also over the
    // land fields of their shores.
    const OffscreenTarget target(renderer, client.width, client.height);
    const SDL_Rect area = client.viewport();
    for (const Country& lake : client.world.lakes.detailAreas()) {
        showArea(client, lake, 300, 7, 13);
        target.clear();
        client.renderLakeDetails(renderer);
        const std::vector<std::uint32_t> drawn = target.pixels(area);
        const std::vector<Probe> probes = areaPixels(client, lake);
        const bool any =
            std::any_of(probes.begin(), probes.end(), [&](const Probe& p) { return drawn[p.index] != black; });
        require(any, "Massstaebliche Seegeometrie im Detail-Layer fehlt");
        for (const Probe& p : probes) {
            if (!waterField(client, {p.x + 0.5, p.y + 0.5})) {
                require(drawn[p.index] != black,
                        "See-/Flusswasser im geschuetzten Uferhex nicht sichtbar: " + lake.name);
            }
        }
    }

    // The Wolfgangsee's middle, then the side panel, then the land west of the lake.
    const Point lake = boxOf(*lakeNamed(client, "Wolfgangsee")).centre();
    hoverGeography(client, lake, 30);
    require(client.hoveredLake == "Wolfgangsee", "Seen-Mouseover fehlgeschlagen: Wolfgangsee");
    hoverAt(client, panelMiddle(client));
    require(!client.hoveredLake, "Seename bleibt ausserhalb der Karte sichtbar");
    hoverGeography(client, lake, 30);
    hoverAt(client, rounded(client.camera.toScreen(worldOfGeography(client.world.map, {13.30, 47.75}))));
    require(!client.hoveredLake && client.hoveredCountry && client.waterHoverHeading().empty(),
            "Wechsel vom See zur Landanzeige fehlgeschlagen");
    pass("Seennamen per Mouseover, internationale und ergaenzte oesterreichische Seen samt Detailwasser");
}

void checkLakeWater(Client& client, SDL_Renderer* renderer) {
    const std::vector<Country>& lakes = client.world.lakes.detailAreas();
    require(lakes.size() >= 10, "Zu wenige Gewaesser fuer globale Wasserpruefung");
    const OffscreenTarget target(renderer, client.width, client.height);
    const SDL_Rect area = client.viewport();
    const std::uint32_t water = pixelValue(color(Terrain::Water));
    std::size_t probed = 0;
    for (const Country& lake : lakes) {
        std::size_t own = 0;
        for (const double zoom : {7.0, 10.0, 13.0}) {
            client.centerOn(worldOfGeography(client.world.map, boxOf(lake).centre()), zoom);
            target.clear();
            sdlCheck(SDL_RenderSetClipRect(renderer, &area));
            client.renderTerrain(renderer);
            client.renderLakeDetails(renderer);
            sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
            const std::vector<std::uint32_t> drawn = target.pixels(area);
            for (const Probe& p : areaPixels(client, lake)) {
                if (drawn[p.index] != water) {
                    char detail[64];
                    std::snprintf(detail, sizeof detail, " (Pixel %d,%d: %08x statt %08x)", p.x, p.y,
                                  static_cast<unsigned>(drawn[p.index]), static_cast<unsigned>(water));
                    throw std::runtime_error("Abweichende Wasserflaeche: " + lake.name + ", Zoom " + number(zoom) +
                                             detail);
                }
                ++own;
            }
        }
        require(own > 0, "Betroffener See ohne Pixelprobe");
        probed += own;
    }
    pass("Einheitliche Wasserflaeche fuer " + std::to_string(lakes.size()) + " Detailgewaesser in drei Zoomstufen, " +
         std::to_string(probed) + " Pixelproben");
}

}  // namespace zalvek::checks
