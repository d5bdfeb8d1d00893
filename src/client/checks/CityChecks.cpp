// Checks of the cities: focusing Vienna by name, its marker in the map and in a world copy, and
// the key that hides and shows the cities.

#include "checks/CheckSupport.hpp"
#include "Client.hpp"
#include "layers/CityLayer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zalvek::checks {

namespace {

std::optional<Client::CityPlacement> placementOf(const Client& client, std::size_t city) {
    for (const Client::CityPlacement& p : client.cityPlacements()) {
        if (p.index == city) {
            return p;
        }
    }
    return std::nullopt;
}

Point markerOf(const Client::CityPlacement& p) {
    return {static_cast<double>(p.x), static_cast<double>(p.y)};
}

std::optional<std::size_t> cityNamed(const Client& client, const std::string& name) {
    const auto found = std::find_if(client.world.cities.begin(), client.world.cities.end(),
                                    [&](const City& city) { return city.name == name; });
    return found == client.world.cities.end()
               ? std::nullopt
               : std::optional<std::size_t>(static_cast<std::size_t>(found - client.world.cities.begin()));
}

int fieldKey(const Map& grid, Hex h) {
    return h.r * grid.width() + grid.column(h);
}

bool near(Point a, Point b) {
    return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

}  // namespace

void checkCitySites(Client& client) {
    const Map& game = client.gameMap();
    std::vector<std::size_t> anchored;
    for (std::size_t i = 0; i < client.world.cities.size(); ++i) {
        if (i < client.world.cityAnchors.size() && client.world.cityAnchors[i]) {
            anchored.push_back(i);
        }
    }
    // Where each anchored city stands.
    for (const std::size_t i : anchored) {
        const std::string& name = client.world.cities[i].name;
        const Point world = client.cityWorld(i);
        const std::optional<Hex> field = client.gameAt(world);
        require(field && game.at(*field).terrain != Terrain::Water, "Stadt im Wasser: " + name);
        require(near(client.gameWorld(*field), world), "Stadt-Icon liegt nicht im Zentrum seines Stadtfelds: " + name);
        const auto owner = client.world.cityFields.find(fieldKey(game, *field));
        require(owner != client.world.cityFields.end() && owner->second == i,
                "Stadtfeld gehoert nicht eindeutig zu seinem Ort: " + name);
    }

    // Each anchored city's symbol at the detail zoom, whole in the map area, its name beside it
    // and under the mouse. The world is cut into tiles of the map area less a margin, and one
    // view shows all cities of a tile well inside the map area.
    constexpr double zoom = 14;
    constexpr int margin = 60;
    // No city is selected, so no label claims its place first.
    client.focusGeography(vienna, zoom);
    const SDL_Rect area = client.viewport();
    const Point tile{(area.w - 2.0 * margin) / (zoom * client.camera.horizontalScale),
                     (area.h - 2.0 * margin) / (zoom * client.camera.verticalScale)};
    const auto tileOf = [&](std::size_t i) {
        const Point w = client.cityWorld(i);
        return std::pair<int, int>{static_cast<int>(std::floor(w.y / tile.y)),
                                   static_cast<int>(std::floor(w.x / tile.x))};
    };
    std::sort(anchored.begin(), anchored.end(), [&](std::size_t a, std::size_t b) { return tileOf(a) < tileOf(b); });
    std::optional<std::pair<int, int>> shown;
    std::unordered_map<std::size_t, Client::CityPlacement> placed;
    for (const std::size_t i : anchored) {
        const std::string& name = client.world.cities[i].name;
        const bool first = tileOf(i) != shown;
        if (first) {
            shown = tileOf(i);
            client.centerOn({(shown->second + 0.5) * tile.x, (shown->first + 0.5) * tile.y}, zoom);
            placed.clear();
            for (const Client::CityPlacement& p : client.cityPlacements()) {
                placed.emplace(p.index, p);
            }
        }
        const Point at = rounded(client.camera.toScreen(client.cityWorld(i)));
        const auto found = placed.find(i);
        require(found != placed.end() && found->second.symbolSize > 0 && std::abs(found->second.x - at.x) <= 1 &&
                    std::abs(found->second.y - at.y) <= 1,
                "Stadt ohne vollstaendiges Symbol: " + name);
        const Client::CityPlacement& p = found->second;
        if (p.label) {
            // The label stands at one of the places around the marker, a few pixels off it.
            const int reach = std::max(p.symbolSize / 2, 4) + 4;
            const LabelRect& l = *p.label;
            const bool beside =
                l.x <= p.x + reach && l.x + l.w >= p.x - reach && l.y <= p.y + reach && l.y + l.h >= p.y - reach;
            require(beside, "Stadtgrafik und Name nicht gemeinsam positioniert: " + name);
        }
        // The first city of a view through the whole hover state, the others through the city
        // lookup it uses, which spares recomputing water and rivers for every city. The mouse then
        // leaves the map: where no other place is free, the hovered city's label stands over other
        // markers, and the others are looked up in the placements without it, checked here.
        if (first) {
            hoverAt(client, at);
        }
        require((first ? client.hoveredCity : client.cityAt(at)) == i,
                "Stadtgrafik ohne passenden Mouseover-Namen: " + name);
        if (first) {
            hoverAt(client, panelMiddle(client));
        }
    }
    // Towns on the Balaton's shore keep a city field of their own with the symbol on it.
    for (const char* town : {"Zamardi", "Siofok"}) {
        const std::optional<std::size_t> i = cityNamed(client, town);
        require(i && *i < client.world.cityAnchors.size() && client.world.cityAnchors[*i],
                std::string("Uferstadt hat abweichendes Stadtsymbol: ") + town);
        const Point site = client.cityWorld(*i);
        const std::optional<Hex> field = client.gameAt(site);
        client.centerOn(site, 18);
        hoverAt(client, rounded(client.camera.toScreen(site)));
        const auto owner = field ? client.world.cityFields.find(fieldKey(game, *field)) : client.world.cityFields.end();
        require(client.hoveredCity == i && owner != client.world.cityFields.end() && owner->second == *i,
                std::string("Uferstadt-Name und Stadtfeld stimmen nicht ueberein: ") + town);
    }

    // The buildings drawn for Graz are its city field, and the mouse there names Graz.
    const char* grazField = "Graz-Gebaeude ist kein Stadtfeld";
    const std::optional<std::size_t> graz = cityNamed(client, "Graz");
    require(graz.has_value(), grazField);
    const Point buildings = client.cityWorld(*graz);
    const std::optional<Hex> field = client.gameAt(buildings);
    require(field && game.at(*field).terrain == Terrain::City, grazField);
    client.centerOn(buildings, 18);
    hoverAt(client, rounded(client.camera.toScreen(buildings)));
    require(client.hoveredCity == graz, "Graz-Gebaeude ohne passenden Menueintrag");
    pass(std::to_string(anchored.size()) + " Stadtorte mit geografischen Namen, Stadtgebiets-Mouseover und Graz");
}

namespace {

// While it lives, the client has no army and no battle, so no unit symbol or objective marker
// stands on a city.
class GameAside {
public:
    explicit GameAside(Client& client)
        : client(client), army(std::move(client.world.army)), battle(std::move(client.world.battle)) {
        client.world.army = Army();
        client.world.battle.reset();
    }
    ~GameAside() {
        client.world.army = std::move(army);
        client.world.battle = std::move(battle);
    }
    GameAside(const GameAside&) = delete;
    GameAside& operator=(const GameAside&) = delete;

private:
    Client& client;
    Army army;
    std::optional<Battle> battle;
};

// Colours compared without the alpha byte, which in a target texture depends on what lay below.
bool sameColor(std::uint32_t a, std::uint32_t b) {
    return ((a ^ b) & 0xFFFFFFu) == 0;
}

// The pixels of a city marker drawn alone over black, and where it covers the ground fully.
struct Icon {
    std::vector<std::uint32_t> pixels;
    std::vector<bool> opaque;
    std::size_t covered = 0;

    bool shownIn(const std::vector<std::uint32_t>& picture) const {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            if (opaque[i] && !sameColor(picture[i], pixels[i])) {
                return false;
            }
        }
        return true;
    }
};

void fill(SDL_Renderer* renderer, SDL_Color c) {
    sdlCheck(SDL_RenderSetClipRect(renderer, nullptr));
    sdlCheck(SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a));
    sdlCheck(SDL_RenderClear(renderer));
}

Icon drawnIcon(const Client& client, SDL_Renderer* renderer, const OffscreenTarget& target, Point centre, int size,
               int style, SDL_Rect square) {
    Icon icon;
    fill(renderer, {0, 0, 0, 255});
    client.cityGraphics.draw(renderer, centre, size, style);
    icon.pixels = target.pixels(square);
    fill(renderer, {255, 255, 255, 255});
    client.cityGraphics.draw(renderer, centre, size, style);
    const std::vector<std::uint32_t> overWhite = target.pixels(square);
    icon.opaque.resize(icon.pixels.size());
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        icon.opaque[i] = sameColor(icon.pixels[i], overWhite[i]) && !sameColor(icon.pixels[i], 0);
        icon.covered += icon.opaque[i] ? 1 : 0;
    }
    return icon;
}

// Whether the screen point lies inside the convex polygon, or at most a pixel outside.
bool withinPolygon(const std::array<Point, 6>& polygon, Point p) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i];
        const Point b = polygon[(i + 1) % polygon.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        // The corners run clockwise on the screen; outside is to the left of an edge.
        const double side = ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
        if (side < -1) {
            return false;
        }
    }
    return true;
}

}  // namespace

void checkCityIcons(Client& client, SDL_Renderer* renderer) {
    // Each with the size class its number of inhabitants puts it in.
    struct Town {
        const char* name;
        int style;
    };
    constexpr std::array towns{Town{"Wien", 3}, Town{"Gaenserndorf", 0}, Town{"Stockerau", 0}, Town{"Siofok", 1}};
    const GameAside aside(client);
    const OffscreenTarget target(renderer, client.width, client.height);
    const SDL_Rect area = client.viewport();
    struct Seen {
        int style;
        int size;
        std::vector<std::uint32_t> pixels;
        std::vector<bool> opaque;
    };
    std::vector<Seen> seen;
    for (const Town& town : towns) {
        const char* name = town.name;
        const std::optional<std::size_t> city = cityNamed(client, name);
        require(city.has_value(), "Stadt fuer Iconpruefung fehlt");
        client.focusGeography(vienna, 18);
        client.centerOn(client.cityWorld(*city), 18);
        hoverAt(client, panelMiddle(client));
        const std::optional<Client::CityPlacement> placed = placementOf(client, *city);
        const int size = placed ? placed->symbolSize : 0;
        const SDL_Rect square =
            placed ? SDL_Rect{placed->x - size / 2 - 1, placed->y - size / 2 - 1, size + 3, size + 3} : SDL_Rect{};
        SDL_Rect inside;
        require(size > 0 && SDL_IntersectRect(&square, &area, &inside) && SDL_RectEquals(&inside, &square),
                "Stadt-Icon ausserhalb der Sichtpruefung");
        const Point centre{static_cast<double>(placed->x), static_cast<double>(placed->y)};
        const int style = town.style;
        std::array<Icon, CityGraphics::sizeStyles> styles;
        for (int s = 0; s < CityGraphics::sizeStyles; ++s) {
            styles[s] = drawnIcon(client, renderer, target, centre, size, s, square);
        }
        const Icon& icon = styles[style];
        require(icon.covered * 10 >= static_cast<std::size_t>(size * size), "Stadt-Icon ohne vollstaendige Gebaeude");
        // The name's plate, its text on a dark rectangle, leaves the buildings free.
        if (placed->label) {
            const LabelRect& l = *placed->label;
            const SDL_Rect plate{l.x - 2, l.y - 2, l.w + 4, l.h + 4};
            for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
                const SDL_Point pixel{square.x + static_cast<int>(i % square.w),
                                      square.y + static_cast<int>(i / square.w)};
                require(!icon.opaque[i] || !SDL_PointInRect(&pixel, &plate), "Stadtname verdeckt das Stadt-Icon");
            }
        }

        // The city layer alone shows the marker of the city's size class.
        fill(renderer, {0, 0, 0, 255});
        client.renderCities(renderer);
        const std::vector<std::uint32_t> layer = target.pixels(square);
        if (!icon.shownIn(layer)) {
            const bool otherClass =
                std::any_of(styles.begin(), styles.end(), [&](const Icon& i) { return i.shownIn(layer); });
            require(!otherClass, std::string("Stadtgroessen-Symbol falsch: ") + name);
            require(false, std::string("Stadt-Icon durch Wasser, Raster oder Beschriftung beschnitten: ") + name);
        }

        // Its buildings stay within the city's own field.
        const std::optional<Hex> field = client.gameAt(client.cityWorld(*city));
        const Point offset = client.cityWorld(*city);
        std::array<Point, 6> hexagon = corners(*field);
        for (Point& corner : hexagon) {
            const Point world = client.gameMap().sourcePoint(corner);
            corner = client.camera.toScreen({world.x - client.gameWorld(*field).x + offset.x, world.y});
        }
        for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
            const Point pixel{square.x + static_cast<double>(i % square.w) + 0.5,
                              square.y + static_cast<double>(i / square.w) + 0.5};
            require(!icon.opaque[i] || withinPolygon(hexagon, pixel),
                    std::string("Stadt-Icon ragt in ein Nachbarhex: ") + name);
        }

        // In the whole frame nothing covers it: no water, no field outline, no label.
        client.render(renderer);
        require(icon.shownIn(target.pixels(square)),
                std::string("Stadt-Icon durch Wasser, Raster oder Beschriftung beschnitten: ") + name);
        seen.push_back({style, size, icon.pixels, icon.opaque});
    }
    // Markers of one size class look the same wherever they stand.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        for (std::size_t j = i + 1; j < seen.size(); ++j) {
            if (seen[i].style == seen[j].style && seen[i].size == seen[j].size) {
                require(seen[i].pixels == seen[j].pixels && seen[i].opaque == seen[j].opaque,
                        "Uneinheitliches Stadt-Icon");
            }
        }
    }
    pass("Vollstaendige Stadt-Icons im eigenen Hexzentrum: Wien, Gaenserndorf, Stockerau und Siofok");
}

void checkCityFocus(Client& client) {
    const char* focus = "Stadtfokus oder Beschriftung fehlgeschlagen";
    client.focusCity("wien");
    const std::optional<std::size_t> wien = client.selectedCity;
    require(
        wien && client.world.cities[*wien].name == "Wien" && client.selected == client.gameAt(client.cityWorld(*wien)),
        focus);
    const std::optional<Client::CityPlacement> placed = placementOf(client, *wien);
    require(placed && placed->label, focus);

    const char* marker = "Stadtmarkierung nicht korrekt auswaehlbar";
    press(client, SDLK_ESCAPE);
    require(!client.selectedCity, marker);
    click(client, markerOf(*placed));
    require(client.selectedCity == wien && client.selected == client.gameAt(client.cityWorld(*wien)), marker);

    const char* copy = "Stadtmarkierung in wiederholter Weltkopie fehlerhaft";
    const Point world = client.cityWorld(*wien);
    client.centerOn({world.x + client.world.map.period(), world.y}, client.camera.scale);
    press(client, SDLK_ESCAPE);
    const std::optional<Client::CityPlacement> repeated = placementOf(client, *wien);
    require(repeated.has_value(), copy);
    click(client, markerOf(*repeated));
    require(client.selectedCity == wien, copy);

    hoverAt(client, markerOf(*repeated));
    press(client, SDLK_c);
    hoverAt(client, markerOf(*repeated));
    require(!client.citiesVisible && client.cityPlacements().empty() && !client.selectedCity && !client.hoveredCity,
            "Staedte ausblenden fehlgeschlagen");
    press(client, SDLK_c);
    hoverAt(client, markerOf(*repeated));
    require(client.citiesVisible && client.hoveredCity == wien && placementOf(client, *wien),
            "Staedte einblenden fehlgeschlagen");
    pass("Stadtfokus, Markerwahl, Namen und C-Umschaltung");
}

}  // namespace zalvek::checks
