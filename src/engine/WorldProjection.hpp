#pragma once

#include "Hex.hpp"
#include "Map.hpp"

#include <algorithm>
#include <cmath>

// Where geographic points and field rows of a map lie in world units. A world map of
// width x height fields spans 360 degrees of longitude from the date line (x = 0) eastwards
// and 180 degrees of latitude from the north pole, which lies half a row above the centres of
// row 0. The expressions are fixed here, so that a point converts to the same last bit
// wherever it is converted.
namespace zalvek {

// Inclusive range of field rows or of q in one row.
struct FieldSpan {
    int first = 0;
    int last = -1;
};

// Longitude of a point `column` field widths east of the date line; not folded.
inline double longitudeOfColumn(double column, int width) { return column * 360.0 / width - 180.0; }

// Field widths east of the date line of a point `degrees` of longitude east of it.
inline double columnEastOfDateLine(double degrees, int width) { return degrees * width / 360.0; }

// Latitude of a point `row` rows below the centres of row 0.
inline double latitudeOfRow(double row, int height) { return 90.0 - (row + 0.5) * 180.0 / height; }

// Geography (longitude, latitude) of a world point; the longitude is not folded.
inline Point geographyOfWorld(Point world, int width, int height) {
    return {longitudeOfColumn(world.x / sqrt3, width), latitudeOfRow(world.y / 1.5, height)};
}

inline Point geographyOfWorld(const Map& map, Point world) {
    return geographyOfWorld(world, map.width(), map.height());
}

// Any longitude folded into [-180, 180).
inline double foldedLongitude(double longitude) { return longitude - 360.0 * std::floor((longitude + 180.0) / 360.0); }

// Rows from the north pole down to a latitude: 0.5 at the centres of row 0.
inline double rowsFromPole(double latitude, int height) { return height * (90.0 - latitude) / 180.0; }

// World x of a point `degrees` of longitude east of the date line.
inline double worldXEastOfDateLine(double degrees, int width) { return degrees * sqrt3 * width / 360; }

inline double worldYOfLatitude(double latitude, int height) { return (rowsFromPole(latitude, height) - 0.5) * 1.5; }

// World point of a geography (longitude, latitude); a longitude in [-180, 180) lies in the
// stored copy of the map.
inline Point worldOfGeography(Point geography, int width, int height) {
    return {worldXEastOfDateLine(180 + geography.x, width), worldYOfLatitude(geography.y, height)};
}

inline Point worldOfGeography(const Map& map, Point geography) {
    return worldOfGeography(geography, map.width(), map.height());
}

// The rows whose fields can reach into the world band top <= y <= bottom (a field reaches 1
// above and below its centre), with some to spare, cut to the map's rows 0 .. height - 1.
inline FieldSpan rowsAcross(double top, double bottom, int height) {
    return {std::max(0, static_cast<int>(std::floor((top - 1) / 1.5))),
            std::min(height - 1, static_cast<int>(std::ceil((bottom + 1) / 1.5)))};
}

// The rows that can show in the screen rows top .. bottom of a view that puts world y = 0 at
// screen y `originY` and draws `rowScale` pixels per world unit vertically.
inline FieldSpan visibleRows(double top, double bottom, double originY, double rowScale, int height) {
    return rowsAcross((top - originY) / rowScale, (bottom - originY) / rowScale, height);
}

// The q of row r whose fields can reach into left <= x <= right, with one field to spare on
// either side; not cut to the map.
inline FieldSpan columnsAcross(double left, double right, int r) {
    return {static_cast<int>(std::floor(axialQ(left, r))) - 1, static_cast<int>(std::ceil(axialQ(right, r))) + 1};
}

}  // namespace zalvek
