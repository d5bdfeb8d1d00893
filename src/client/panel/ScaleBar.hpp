#pragma once

#include "Hex.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

namespace zalvek {

// A map scale bar: a round length (1, 2 or 5 times a power of ten kilometres) and the pixels it
// spans along the parallel at the given latitude.
struct ScaleBar {
    double kilometres = 0;
    double pixels = 0;
};

inline constexpr double earthRadiusKm = 6371.0088;  // mean radius
inline constexpr double degree = 3.14159265358979323846 / 180;

// The longest round length whose great-circle distance between two points of the parallel at
// this latitude fits into maxPixels, on a map showing pixelsPerDegree per degree of longitude.
// Near the poles the latitude is held at 85 degrees, where a parallel still has length.
inline std::optional<ScaleBar> scaleBar(double pixelsPerDegree, double latitude, double maxPixels) {
    if (!(pixelsPerDegree > 0) || !std::isfinite(pixelsPerDegree) || !(maxPixels > 0)) {
        return std::nullopt;
    }
    const double parallel = std::cos(std::min(std::abs(latitude), 85.0) * degree);
    // Distance and longitude span of two points on the parallel: d = 2R asin(cos(lat) sin(dLon / 2)).
    const auto distance = [&](double span) { return 2 * earthRadiusKm * std::asin(parallel * std::sin(span / 2)); };
    const auto span = [&](double km) { return 2 * std::asin(std::sin(km / (2 * earthRadiusKm)) / parallel); };
    const double longest = distance(std::min(maxPixels / pixelsPerDegree, 180.0) * degree);
    const double power = std::pow(10.0, std::floor(std::log10(longest)));
    double kilometres = power;
    for (const double step : {5.0, 2.0}) {
        if (step * power <= longest) {
            kilometres = step * power;
            break;
        }
    }
    return ScaleBar{kilometres, span(kilometres) / degree * pixelsPerDegree};
}

// "500 KM", "2 KM", "0.5 KM" in plain decimals.
inline std::string scaleLabel(double kilometres) {
    char text[32];
    std::snprintf(text, sizeof text, kilometres >= 1 ? "%.0f KM" : "%.3g KM", kilometres);
    return text;
}

// Latitude then longitude with two decimals and the hemisphere letters N/S and O/W:
// "48.21 N 16.37 O".
inline std::string coordinateText(Point geography) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f %c %.2f %c", std::abs(geography.y), geography.y < 0 ? 'S' : 'N',
                  std::abs(geography.x), geography.x < 0 ? 'W' : 'O');
    return text;
}

}  // namespace zalvek
