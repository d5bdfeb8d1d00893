"""Stage rivers: traces the Natural Earth rivers along hexagon edges.

Input: work/terrain.npy and the river layers. Output: work/rivers.json, the
river edges in the map document's river order (by row, storage column, then
east, south-east, south-west) with width class, name and bridge names.

Width classes follow the river's rank in Natural Earth (1 narrow to 3 wide).
Names are German where the table river-names.txt has one; other rivers of
width class 2 or more keep their source name in plain ASCII, and the small
rivers without a German name stay unnamed (which keeps river-names.json
small). At the world view an atlas shows only the large rivers, so the small
unnamed rivers (width class 1) are left out except around the default battle,
where every river is kept for play. A named river passes the towns beside
it on their real bank (banks.py), and a line that ends at the sea or a lake
goes on to the grid's water. Bridges are placed at the real crossings listed
in bridges.txt and, unnamed, where a wide river passes a large city.
"""
import json
import math

import numpy as np

import banks
import grid
import hexlines
import names
import sampling
from river_ranks import WIDE_RANK, WIDEST_RANK
from terrain_codes import WATER

LAYERS = ["ne_10m_rivers_lake_centerlines", "ne_10m_rivers_europe",
          "ne_10m_rivers_north_america"]
# The regional layers add small rivers of ranks 10 to 12; only the largest of
# them are kept, so that Europe and North America are not much denser than the
# rest of the world.
REGIONAL_MAX_RANK = 10
SKIPPED_CLASSES = {"Intermittent River", "River (Intermittent)",
                   "Lake Centerline (Intermittent)"}
# A listed bridge is put on the nearest edge of its river within this many
# world units (a field is 1.73 wide).
BRIDGE_REACH = 4.0
# Unnamed bridges: cities of at least this population on a river of at least
# width class 2 within this many world units of the city centre.
BRIDGE_CITY_POPULATION = 300000
BRIDGE_CITY_REACH = 2.5
BUCKETS_X = math.ceil(hexlines.PERIOD / 8)
# Every river with a point this close to the centre of the default battle's
# objectives is kept whole, however small.
BATTLE_REACH_KM = 300.0
EARTH_RADIUS_KM = 6371.0088
# A river that ends at the sea or a lake of its source is carried on to the
# grid's water over at most this many edges (about two fields).
MOUTH_STEPS = 4


def width_class(layer, rank):
    if layer != LAYERS[0] or rank is None:
        return 1
    return 3 if rank <= WIDEST_RANK else 2 if rank <= WIDE_RANK else 1


class NameTable:
    def __init__(self):
        self.rules = {}
        for row in names.read_table("river-names.txt"):
            box = tuple(float(v) for v in row[2].split()) if len(row) > 2 else None
            self.rules.setdefault(row[0], []).append((row[1], box))

    def german(self, source, points):
        """The German name of a source line, or None."""
        for german, box in self.rules.get(source, ()):
            if box is None:
                return german
            inside = sum(box[0] <= lon <= box[2] and box[1] <= lat <= box[3]
                         for lon, lat in points)
            if inside * 2 > len(points):
                return german
        return None


def battle_centre(data):
    """(longitude, latitude) of the centre of the default battle's objectives."""
    objectives = json.loads((data / "battles.json").read_text())["world"]["objectives"]
    return (sum(o["longitude"] for o in objectives) / len(objectives),
            sum(o["latitude"] for o in objectives) / len(objectives))


def near(points, centre, reach_km):
    """Whether a point of the line lies within reach_km of centre (great circle)."""
    lon0, lat0 = (math.radians(v) for v in centre)
    for lon, lat in points:
        lon, lat = math.radians(lon), math.radians(lat)
        half = (math.sin((lat - lat0) / 2) ** 2
                + math.cos(lat) * math.cos(lat0) * math.sin((lon - lon0) / 2) ** 2)
        if 2 * EARTH_RADIUS_KM * math.asin(min(1.0, math.sqrt(half))) <= reach_km:
            return True
    return False


def river_lines(sources, battle):
    """(rank, width class, German name or '', coordinates) of every river
    line that is drawn, major rivers first."""
    table = NameTable()
    lines = []
    for order, layer in enumerate(LAYERS):
        features = json.loads(open(sources["naturalearth"][layer], encoding="utf-8").read())["features"]
        for index, feature in enumerate(features):
            props, geometry = feature["properties"], feature["geometry"]
            if geometry is None or props.get("featurecla") in SKIPPED_CLASSES:
                continue
            if order > 0 and (props.get("scalerank") or 0) > REGIONAL_MAX_RANK:
                continue
            parts = ([geometry["coordinates"]] if geometry["type"] == "LineString"
                     else geometry["coordinates"])
            rank = props.get("scalerank")
            source = props.get("name") or ""
            everything = [p for part in parts for p in part]
            width = width_class(layer, rank)
            name = table.german(source, everything) if source else None
            if name is None:
                name = names.alphabet_name(source) if width >= 2 else ""
            if width == 1 and not name and not near(everything, battle, BATTLE_REACH_KM):
                continue
            for part in parts:
                lines.append(((order, rank if rank is not None else 99, index),
                              width, name, part))
    lines.sort(key=lambda line: line[0])
    return lines


def _water_at(terrain, field):
    column, row = grid.storage(field)
    return 0 <= row < grid.HEIGHT and terrain[row, column] == WATER


def at_mouth(point, source_water):
    """Whether a line's end point lies at the source's sea or lake: on or
    beside a field whose centre lies in it."""
    column, row = grid.field_at(*point)
    return any(source_water[r, c] for c, r in [(column, row)] + grid.neighbours(column, row))


def to_water(corner, terrain):
    """Corners from `corner` (excluded) on to the nearest corner at a water
    field, within MOUTH_STEPS steps; empty when `corner` is at water already
    or no water is that near."""
    def wet(c):
        return any(_water_at(terrain, f) for f in hexlines.corner_fields(c))

    if wet(corner):
        return []
    came_from = {corner: None}
    frontier = [corner]
    for _ in range(MOUTH_STEPS):
        reached = []
        for at in frontier:
            for step in hexlines.corner_neighbours(at):
                if step in came_from:
                    continue
                came_from[step] = at
                if wet(step):
                    path = [step]
                    while came_from[path[-1]] != corner:
                        path.append(came_from[path[-1]])
                    return path[::-1]
                reached.append(step)
        frontier = reached
    return []


def trace_edges(lines, terrain, source_water, towns, courses):
    """Edge key -> [width class, name] for every edge a river runs along,
    leaving out edges with water on both sides, and counts of the mouths
    carried on to the water and of the towns by bank. A named river passes
    the towns near it on their own bank (banks.py). A line that ends at the
    source's sea or lake goes on along the shortest way of edges to the
    grid's water there, where the grid's coast lies farther out than the
    source's."""
    edges = {}
    mouths = 0
    sides = np.zeros(3, dtype=int)
    for _, width, name, coordinates in lines:
        chain = hexlines.trace(hexlines.unwrap(coordinates))
        if name:
            chain, *counts = banks.keep_sides(chain, coordinates, towns, courses)
            sides += counts
        if at_mouth(coordinates[-1], source_water):
            extension = to_water(chain[-1], terrain)
            chain = chain + extension
            mouths += bool(extension)
        if at_mouth(coordinates[0], source_water):
            extension = to_water(chain[0], terrain)
            chain = extension[::-1] + chain
            mouths += bool(extension)
        for one, other in zip(chain, chain[1:]):
            a, b = (grid.storage(f) for f in hexlines.edge_fields(one, other))
            if not (0 <= a[1] < grid.HEIGHT and 0 <= b[1] < grid.HEIGHT):
                continue
            if terrain[a[1], a[0]] == WATER and terrain[b[1], b[0]] == WATER:
                continue
            key = (min(a, b, key=lambda f: (f[1], f[0])), max(a, b, key=lambda f: (f[1], f[0])))
            entry = edges.setdefault(key, [width, name])
            entry[0] = max(entry[0], width)
            if not entry[1]:
                entry[1] = name
    return edges, mouths, sides


def forward_direction(a, b):
    """(owner, direction) of the edge between fields a and b (storage)."""
    for owner, other in ((a, b), (b, a)):
        for direction in range(3):
            if grid.forward_neighbour(owner[0], owner[1], direction) == other:
                return owner, direction
    raise ValueError(f"fields {a} and {b} are not neighbours")


def edge_midpoint(owner, direction):
    column, row = owner
    other = grid.forward_neighbour(column, row, direction)
    ax, ay = (column + 0.5 * (row % 2)) * hexlines.SQRT3, 1.5 * row
    bx, by = (other[0] + 0.5 * (other[1] % 2)) * hexlines.SQRT3, 1.5 * other[1]
    bx += round((ax - bx) / hexlines.PERIOD) * hexlines.PERIOD
    return (ax + bx) / 2.0, (ay + by) / 2.0


def world_distance(point, other):
    dx = point[0] - other[0]
    dx -= round(dx / hexlines.PERIOD) * hexlines.PERIOD
    return math.hypot(dx, point[1] - other[1])


def place_bridges(rivers, terrain, places):
    """Sets 'bridge' (a list of names, possibly empty) on river entries."""
    def land(entry):
        (column, row), direction = entry["owner"], entry["direction"]
        other = grid.forward_neighbour(column, row, direction)
        return terrain[row, column] != WATER and terrain[other[1], other[0]] != WATER

    # Edges by bucket of 8 x 8 world units, for the nearest-edge searches.
    buckets = {}
    for entry in rivers:
        x, y = entry["mid"]
        buckets.setdefault((int(x // 8) % BUCKETS_X, int(y // 8)), []).append(entry)

    def nearest(point, reach, accept):
        best, best_distance = None, reach
        bx, by = int(point[0] // 8), int(point[1] // 8)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for entry in buckets.get(((bx + dx) % BUCKETS_X, by + dy), ()):
                    distance = world_distance(entry["mid"], point)
                    if distance < best_distance and accept(entry) and land(entry):
                        best, best_distance = entry, distance
        return best

    for row in names.read_table("bridges.txt"):
        lon, lat = (float(v) for v in row[0].split())
        river, bridge = row[1], row[2]
        entry = nearest(hexlines.world_point(lon, lat), BRIDGE_REACH,
                        lambda e, river=river: e["name"] == river)
        if entry is None:
            raise RuntimeError(f"no {river} edge for the bridge {bridge}")
        entry.setdefault("bridge", []).append(bridge)

    for place in places:
        if place["population"] < BRIDGE_CITY_POPULATION:
            continue
        lon, lat = place["loc"]["coordinates"]
        point = hexlines.world_point(lon, lat)
        entry = nearest(point, BRIDGE_CITY_REACH, lambda e: e["width"] >= 2)
        if entry is not None:
            entry.setdefault("bridge", [])


def run(context):
    sources = json.loads(context.work("sources.json").read_text())
    terrain = np.load(context.work("terrain.npy"))
    lines = river_lines(sources, battle_centre(context.data))
    print(f"  tracing {len(lines)} river lines", flush=True)
    ne = sources["naturalearth"]
    source_water = sampling.rasterize(ne["ne_10m_ocean"]) | sampling.rasterize(ne["ne_10m_lakes"])
    places = sorted(json.loads(context.work("places.json").read_text()),
                    key=lambda p: (-p["population"], p["cityId"]))
    edges, mouths, (near, wrong, left) = trace_edges(lines, terrain, source_water, banks.Towns(places),
                                                       banks.Courses())
    print(f"  {mouths} river mouths carried on to the water; {near} towns by named rivers, "
          f"{wrong - left} of {wrong} moved to their own bank", flush=True)
    rivers = []
    for (a, b), (width, name) in edges.items():
        owner, direction = forward_direction(a, b)
        rivers.append({"owner": owner, "direction": direction, "width": width, "name": name})
    rivers.sort(key=lambda e: (e["owner"][1], e["owner"][0], e["direction"]))
    for entry in rivers:
        entry["mid"] = edge_midpoint(entry["owner"], entry["direction"])
    place_bridges(rivers, terrain, places)
    for entry in rivers:
        del entry["mid"]
    bridges = sum("bridge" in e for e in rivers)
    print(f"  {len(rivers)} river edges, {bridges} bridges", flush=True)
    context.work("rivers.json").write_text(json.dumps(rivers, separators=(",", ":")))
    marks = np.zeros(terrain.shape, dtype=np.uint8)
    for entry in rivers:
        marks[entry["owner"][1], entry["owner"][0]] = entry["width"]
    np.save(context.work("river-fields.npy"), marks)
