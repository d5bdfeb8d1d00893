#pragma once

#include "Hex.hpp"
#include "Map.hpp"
#include "World.hpp"

#include <cstddef>

// The city placement tables of a world: where each city's symbol sits and which game field
// holds it.
namespace zalvek {

// The linear storage index of a game field, the key of the world's cityFields.
inline int cityFieldKey(const Map& grid, Hex h) { return h.r * grid.width() + grid.column(h); }

// Derives cityAnchors, cityCenters, cityFields and cityShore from the cities, the urban areas
// and the maps; empty tables on maps that are not world maps. Two cities on one game field
// throw "Mehrere Staedte auf einem Stadtfeld".
void placeCities(World& world);

// The world position of a city's symbol: its anchor's game field, else its shore point, else
// its geographic position.
Point cityWorld(const World& world, std::size_t index);

}  // namespace zalvek
