#pragma once

#include "layers/AllBordersLayer.hpp"
#include "layers/BridgePreviewLayer.hpp"
#include "layers/CityLayer.hpp"
#include "layers/CountryBorderLayer.hpp"
#include "layers/LakeDetailsLayer.hpp"
#include "layers/MapLayer.hpp"
#include "layers/MovementRangeLayer.hpp"
#include "layers/ObjectiveLayer.hpp"
#include "layers/PathPreviewLayer.hpp"
#include "layers/ReplayLayer.hpp"
#include "layers/RiverLayer.hpp"
#include "layers/RoadLayer.hpp"
#include "layers/ScaleBarLayer.hpp"
#include "layers/TerrainLayer.hpp"
#include "layers/TileCursorLayer.hpp"
#include "layers/UnitLayer.hpp"

#include <SDL.h>

#include <array>

namespace zalvek {

// The map area's layers, each once, and the order in which a frame draws them.
class MapLayers {
public:
    TerrainLayer terrain;
    LakeDetailsLayer lakeDetails;
    RoadLayer roads;
    AllBordersLayer allBorders;
    CountryBorderLayer countryBorder;
    RiverLayer rivers;
    MovementRangeLayer movementRange;
    TileCursorLayer tileCursor;
    CityLayer cities;
    ObjectiveLayer objectives;
    ScaleBarLayer scaleBar;
    UnitLayer units;
    ReplayLayer replay;
    BridgePreviewLayer bridgePreview;
    PathPreviewLayer pathPreview;

    // Bottom to top.
    auto ordered() {
        return std::to_array<MapLayer*>({&terrain, &lakeDetails, &roads, &allBorders, &countryBorder, &rivers,
                                         &movementRange, &tileCursor, &cities, &objectives, &scaleBar, &units,
                                         &replay, &bridgePreview, &pathPreview});
    }

    // Draws every layer the view shows, bottom to top, into the current target; the caller
    // clips it to the map area.
    void draw(const Client& client, SDL_Renderer* renderer);
    void dropCaches();
};

}  // namespace zalvek
