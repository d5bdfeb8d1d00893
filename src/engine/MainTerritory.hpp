#pragma once

#include "Countries.hpp"
#include "Hex.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace zalvek {

// How far from the core of a country, in kilometres, a polygon still counts as part of its main
// territory: near islands stay, overseas parts on other continents do not.
inline constexpr double mainTerritoryReach = 3000;

// The shortest great-circle distance in kilometres between two boxes of longitude and latitude
// (x, y in degrees), across the date line too; 0 where they overlap.
double boxDistance(Point lowA, Point highA, Point lowB, Point highB);

// The indices of the country's polygons that make its main territory: the core polygon (the one
// holding the capital, else the one of the largest area) and every polygon whose box lies
// within `reach` kilometres of the core's box. Empty for a country without polygons.
std::vector<std::size_t> mainPolygons(const Country& country, std::optional<Point> capital,
                                      double reach = mainTerritoryReach);

}  // namespace zalvek
