"""Which country holds a geographic point, decided as the program decides it.

The program names the country of a point by the first entry of
data/countries.json with a polygon containing it (even-odd rule, bounding
box first). Positions of cities are checked and, where the coarse coastline
of the polygons leaves them in the sea or across a border, moved to the
nearest point inside their own country, unless they lie in a disputed area
(a settlement of the West Bank stays where it is).
"""
import math

import numpy as np
from shapely.geometry import Point, Polygon
from shapely.ops import nearest_points, unary_union

# Steps, in degrees, by which a moved position goes past the border into the
# country (about 20 m to 1 km), the first one that lands inside is taken.
INWARD_STEPS = (0.0002, 0.0005, 0.001, 0.002, 0.005, 0.01)
DECIMALS = 5  # positions are written with 5 decimals


def _inside(ring, x, y):
    """Even-odd test of one ring, edges from the previous point to each point."""
    xi, yi = ring[:, 0], ring[:, 1]
    xj, yj = np.roll(xi, 1), np.roll(yi, 1)
    crossing = (y < yj) != (y < yi)
    with np.errstate(divide="ignore", invalid="ignore"):
        edge_x = xj + (xi - xj) * (y - yj) / (yi - yj)
    return bool(np.count_nonzero(crossing & (x < edge_x)) % 2)


class _Areas:
    """The areas of one list of countries.json with their polygons' boxes."""

    def __init__(self, areas):
        self.ids = [area["id"] for area in areas]
        self.polygons = []  # (area index, rings)
        boxes = []
        for index, area in enumerate(areas):
            for rings in area["polygons"]:
                arrays = [np.asarray(ring, dtype=np.float64)[:, :2] for ring in rings]
                points = np.concatenate(arrays)
                boxes.append((*points.min(axis=0), *points.max(axis=0)))
                self.polygons.append((index, arrays))
        self.boxes = np.array(boxes).reshape(-1, 4)

    def at(self, lon, lat):
        """Id of the first area with a polygon containing the point, or None."""
        hits = np.flatnonzero((self.boxes[:, 0] <= lon) & (self.boxes[:, 2] >= lon)
                              & (self.boxes[:, 1] <= lat) & (self.boxes[:, 3] >= lat))
        for k in hits:  # polygons are in area order
            index, rings = self.polygons[k]
            if _inside(rings[0], lon, lat) and not any(_inside(h, lon, lat) for h in rings[1:]):
                return self.ids[index]
        return None


class Territory:
    def __init__(self, countries, disputed_areas):
        self.countries = countries
        self.entries = _Areas(countries)
        self.disputed = _Areas(disputed_areas)
        self.shapes = {}  # id -> shapely geometry, built when a position must move

    def at(self, lon, lat):
        """Id of the country containing the point, or None."""
        return self.entries.at(lon, lat)

    def _shape(self, code):
        if code not in self.shapes:
            entry = self.countries[self.entries.ids.index(code)]
            self.shapes[code] = unary_union([Polygon(r[0], r[1:]).buffer(0) for r in entry["polygons"]])
        return self.shapes[code]

    def place(self, code, lon, lat):
        """The position itself when it lies in country `code`, else the nearest
        point inside it (rounded to the written decimals)."""
        found = self.at(lon, lat)
        if found == code or (found is not None and self.disputed.at(lon, lat) is not None):
            return lon, lat
        point = Point(lon, lat)
        shape = self._shape(code)
        if shape.is_empty:
            raise ValueError(f"{code} has no polygons for the place at {lon},{lat}")
        border = nearest_points(shape, point)[0]
        dx, dy = border.x - lon, border.y - lat
        length = math.hypot(dx, dy)
        directions = [(dx / length, dy / length)] if length > 0 else []
        directions += [(math.cos(a), math.sin(a)) for a in np.radians(np.arange(0, 360, 45))]
        for step in INWARD_STEPS:
            for ux, uy in directions:
                x = round(border.x + ux * step, DECIMALS)
                y = round(border.y + uy * step, DECIMALS)
                if self.at(x, y) == code:
                    return x, y
        raise ValueError(f"no point of {code} near {lon},{lat}")
