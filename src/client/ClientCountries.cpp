// Countries and waters in the client: which country is active, what the water under the mouse
// is called, the country captions of header and panel, fitting the view to a country, and the
// client's entry points into the border and lake layers.

#include "Client.hpp"
#include "drawing/Font.hpp"
#include "layers/MapLayers.hpp"
#include "MainTerritory.hpp"
#include "raster/LayerCache.hpp"
#include "WorldProjection.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace zalvek {

namespace {

constexpr std::size_t selectionNameLength = 26;
constexpr std::size_t hoverNameLength = 29;
constexpr std::size_t disputedNameLength = 45;

bool disputed(const Country& country) { return country.status == "disputed"; }

// Border lines end within this many degrees of the polygons they trace.
constexpr double lineMargin = 1;

// The most populous capital within the country's polygons.
std::optional<Point> capitalOf(const Country& country, const std::vector<City>& cities) {
    const City* best = nullptr;
    for (const City& city : cities) {
        if (city.capital && (best == nullptr || city.population > best->population) &&
            std::any_of(country.polygons.begin(), country.polygons.end(),
                        [&](const CountryPolygon& p) { return p.contains(city.geography); })) {
            best = &city;
        }
    }
    return best ? std::optional<Point>(best->geography) : std::nullopt;
}

const char* disputedPrefix(const std::string& status) {
    return status == "special" ? "SONDERSTATUS: "
           : status == "claim" ? "ABWEICHENDER ANSPRUCH: "
                               : "STATUS UMSTRITTEN: ";
}

}  // namespace

std::optional<std::size_t> Client::activeCountry() const {
    return selectedCountry ? selectedCountry : hoveredCountry;
}

std::optional<std::size_t> Client::countryForField(Hex field) const {
    if (!world.map.isWorld() || world.countries.entries.empty()) {
        return std::nullopt;
    }
    return world.countryGrid.owner(world.map, field);
}

std::string Client::countrySelectionLabel() const {
    const std::optional<std::size_t> active = activeCountry();
    if (!active) {
        return {};
    }
    const Country& country = world.countries.entries.at(*active);
    return (country.status == "country" ? "LAND: " : "GEBIET: ") + country.name.substr(0, selectionNameLength);
}

std::string_view Client::waterHoverHeading() const {
    if (hoveredLake) {
        return world.lakes.isRiverArm(*hoveredLake) ? "FLUSSARM UNTER MAUS" : "SEE UNTER MAUS";
    }
    if (hoveredInlandWater) {
        return "BINNENGEWAESSER";
    }
    if (hoveredSea) {
        return isFjord(*hoveredSea) ? "FJORD UNTER MAUS" : "MEER UNTER MAUS";
    }
    if (hoveredNationalWater) {
        return "GEWAESSER UNTER MAUS";
    }
    return {};
}

bool Client::isFjord(const std::string& sea) { return upper(sea).find("FJORD") != std::string::npos; }

Point Client::geographyOf(Point point) const {
    const Point geography = geographyOfWorld(world.map, point);
    return {foldedLongitude(geography.x), geography.y};
}

const std::vector<std::vector<Point>>& Client::linesOf(std::size_t country) const {
    return layers->countryBorder.linesOf(*this, country);
}

void Client::renderCountryGeometry(SDL_Renderer* renderer) const {
    layers->countryBorder.renderGeometry(*this, LayerCanvas::of(renderer));
}

void Client::renderCountry(SDL_Renderer* renderer) const {
    layers->countryBorder.render(*this, LayerCanvas::of(renderer));
}

void Client::renderLakeDetails(SDL_Renderer* r) const { layers->lakeDetails.render(*this, LayerCanvas::of(r)); }

PixelBounds Client::drawLakeDetails(SDL_Renderer* renderer) const {
    return layers->lakeDetails.drawLakes(*this, renderer);
}

// Selects the country with the code (any letter case) and fits the view to its main territory
// (the border lines at the polygons around its capital), every line taken in the world copy
// nearest to the longest of them, so a country across the date line is shown in one piece; the
// border still shows every part.
void Client::focusCountry(std::string code) {
    const std::string wanted = upper(std::move(code));
    const auto& entries = world.countries.entries;
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [&](const Country& country) { return upper(country.id) == wanted; });
    if (found == entries.end() || !world.map.isWorld() || world.countryGrid.empty()) {
        throw std::runtime_error("Land nicht gefunden: " + wanted);
    }
    const std::size_t index = static_cast<std::size_t>(found - entries.begin());
    const std::vector<std::vector<Point>> lines = mainTerritoryLines(index);
    if (lines.empty()) {
        throw std::runtime_error("Land ohne Gebiet: " + wanted);
    }
    selectedCountry = index;

    const auto longest = std::max_element(lines.begin(), lines.end(), [](const auto& a, const auto& b) {
        return a.size() < b.size();
    });
    std::vector<Point> points(longest->begin(), longest->end());
    for (const std::vector<Point>& line : lines) {
        points.insert(points.end(), line.begin(), line.end());
    }
    fitWorldPoints(points);
}

std::vector<std::vector<Point>> Client::mainTerritoryLines(std::size_t country) const {
    const std::vector<std::vector<Point>>& lines = linesOf(country);
    const Country& entry = world.countries.entries.at(country);
    const std::vector<std::size_t> kept = mainPolygons(entry, capitalOf(entry, world.cities));
    // A line belongs to the main territory when its first point lies at one of its polygons, in
    // any world copy.
    constexpr double shifts[] = {-360.0, 0.0, 360.0};
    const auto near = [&](Point geography) {
        return std::any_of(kept.begin(), kept.end(), [&](std::size_t i) {
            const CountryPolygon& p = entry.polygons[i];
            return std::any_of(std::begin(shifts), std::end(shifts), [&](double shift) {
                const double x = geography.x + shift;
                return x >= p.minimum.x - lineMargin && x <= p.maximum.x + lineMargin &&
                       geography.y >= p.minimum.y - lineMargin && geography.y <= p.maximum.y + lineMargin;
            });
        });
    };
    std::vector<std::vector<Point>> main;
    for (const std::vector<Point>& line : lines) {
        if (near(geographyOf(line.front()))) {
            main.push_back(line);
        }
    }
    return main.empty() ? lines : main;
}

// The selected country's flag, label and status in the header.
void Client::renderCountryCaption(SDL_Renderer* renderer) const {
    if (!selectedCountry) {
        return;
    }
    const Country& country = world.countries.entries.at(*selectedCountry);
    const PanelLayout parts = layout();
    if (!disputed(country)) {
        flags.draw(renderer, country.id, parts.countryFlag.x, parts.countryFlag.y);
    }
    text(renderer, parts.countryLabel.x, parts.countryLabel.y, countrySelectionLabel(), gold, 1);
    const SDL_Point status = parts.countryStatus;
    if (disputed(country)) {
        text(renderer, status.x, status.y, "STATUS UMSTRITTEN", gold, 1);
    } else if (country.status == "dependent") {
        text(renderer, status.x, status.y, "ABHAENGIGES GEBIET", muted, 1);
    }
}

// The hovered country in the hover card: a plain country's flag beside its name, which the card
// writes; under another item the flag and the country's name below it.
void Client::renderHoverCountry(SDL_Renderer* renderer, bool plain) const {
    if (!hoveredCountry) {
        return;
    }
    const Country& country = world.countries.entries.at(*hoveredCountry);
    const PanelLayout::HoverCard card = layout().hoverCard;
    if (plain) {
        if (!disputed(country)) {
            flags.draw(renderer, country.id, card.flagBesideName.x, card.flagBesideName.y);
        }
        return;
    }
    if (!disputed(country)) {
        flags.draw(renderer, country.id, card.countryFlag.x, card.countryFlag.y);
    }
    text(renderer, card.countryName.x, card.countryName.y, country.name.substr(0, hoverNameLength), muted, 1);
}

// The disputed area under the mouse, in the header, with its kind of status.
void Client::renderDisputedArea(SDL_Renderer* renderer) const {
    if (!world.map.isWorld() || hoveredBridge || !onMap(mouse)) {
        return;
    }
    if (const std::optional<std::size_t> area = world.countries.disputedAt(geographyOf(camera.toWorld(mouse)))) {
        const Country& found = world.countries.disputedAreas[*area];
        const SDL_Point at = layout().disputedLine;
        text(renderer, at.x, at.y, disputedPrefix(found.status) + found.name.substr(0, disputedNameLength), gold, 1);
    }
}

}  // namespace zalvek
