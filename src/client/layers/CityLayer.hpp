#pragma once

#include "drawing/CityLabels.hpp"
#include "drawing/PointIndex.hpp"
#include "layers/MapLayer.hpp"
#include "raster/LayerCache.hpp"

#include <SDL.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace zalvek {

struct City;

// A city drawn this frame: the screen centre of its symbol, the text scale of its label and
// the label's rectangle when one fits, and the marker size (0 below the detail zoom).
struct CityPlacement {
    std::size_t index = 0;
    int x = 0;
    int y = 0;
    int scale = 1;
    std::optional<LabelRect> label;
    int symbolSize = 0;
};

// City symbols and labels; city fields of other maps at the detail zoom. Keeps the cities
// placed for the last view and, per tier, the index of the cities that tier shows.
class CityLayer final : public MapLayer {
public:
    bool shown(const Client& client) const override;
    void draw(const Client& client, const LayerCanvas& canvas) override;
    // Forgets the placements and the tier indexes.
    void dropCache() override;
    // Forgets the placements only; the next request places the cities anew.
    void forgetPlacements();

    // The cities shown in the map area, each visible world copy once, with collision-free
    // labels; the selected and the hovered city claim their labels first. Kept until the view,
    // the hovered or selected city, the city list or its visibility changes, so the hover step
    // and the drawing of a frame place them once.
    const std::vector<CityPlacement>& placements(const Client& client);
    // The marker size in pixels; 0 below the detail zoom, where cities are small squares.
    static int symbolSize(const Client& client);
    void renderCities(const Client& client, SDL_Renderer* renderer);
    // City fields of maps that are not world maps, marked at the detail zoom.
    static void renderOperationCities(const Client& client, SDL_Renderer* renderer);

private:
    // The cities of one tier or below, in ascending order, by the world positions of their
    // symbols: cities[i] is point i of the index.
    struct TierCities {
        std::vector<std::size_t> cities;
        PointIndex index;
        std::size_t listSize = 0;  // the length of the city list it was built from
    };
    static constexpr int tiers = 4;

    // The cities of tier maxTier (0 to 3) or below, built on first use after the city tables
    // were filled.
    const TierCities& citiesUpToTier(const Client& client, int maxTier);

    // What the kept placements were made for.
    struct PlacementKey {
        CacheKey view;
        std::optional<std::size_t> hovered;
        std::optional<std::size_t> selected;
        bool visible = false;
        const City* cities = nullptr;
        std::size_t count = 0;
        // Labels keep clear of the unit boxes, so they move when a unit does.
        std::vector<Hex> unitFields;
        // And of the objective markers and names.
        std::vector<Hex> objectiveFields;

        friend bool operator==(const PlacementKey&, const PlacementKey&) = default;
    };

    std::array<std::optional<TierCities>, tiers> tierCities_;
    std::optional<PlacementKey> placementKey_;
    std::vector<CityPlacement> placed_;
};

}  // namespace zalvek
