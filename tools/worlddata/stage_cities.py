"""Stage cities: selects the cities, their urban fields and parameters.

Input: work/terrain.npy, work/places.json (GeoNames). Output: work/cities.json
with the city list, the urban centres and their fields, and the terrain with
the city fields of the centres (work/terrain-cities.npy).

Cities of the map are the GeoNames places of at least CITY_POPULATION
inhabitants and the capitals. Urban centres (cities that own city fields on the
map) are the places of at least CENTRE_POPULATION inhabitants, of
EUROPE_CENTRE_POPULATION in Europe, and the towns of extra-towns.txt. Each
mapped urban field belongs to the nearest centre; a centre without an urban
field close by gets the land field at its position as its own city field.
"""
import json
import math

import numpy as np
from scipy import spatial

import grid
import hexlines
import names
from terrain_codes import CITY, WATER

CITY_POPULATION = 100000
CENTRE_POPULATION = 50000
EUROPE_CENTRE_POPULATION = 10000
EUROPE = (-25.0, 34.0, 45.0, 72.0)  # west, south, east, north
# Feature codes of GeoNames places that are no towns of their own: sections of
# cities, historical, abandoned and destroyed places.
SKIPPED_CODES = {"PPLX", "PPLH", "PPLQ", "PPLW", "PPLCH"}
# An urban field belongs to the nearest centre within this many world units.
URBAN_REACH = 12.0
# A centre owns its own field when no urban field lies within this hex
# distance of its position (the program anchors a city within 2 fields).
OWN_FIELD_DISTANCE = 1


def tier(place):
    population, capital = place["population"], place["featureCode"] == "PPLC"
    if population >= 8000000 or (capital and population >= 500000):
        return 0
    if population >= 1000000 or capital:
        return 1
    return 2


def size_class(population):
    return 1 if population < 50000 else 2 if population < 250000 else 3 if population < 1000000 else 4


def parameters(place):
    """Economic and military weight from population and role."""
    population = max(place["population"], 1)
    capital = place["featureCode"] == "PPLC"
    regional = place["featureCode"] == "PPLA"
    scale = min(5, max(0, int(math.log10(population)) - 2))   # 1000 -> 1, 10 M -> 5
    return {
        "size_class": size_class(place["population"]),
        "industry": min(5, scale + (1 if capital else 0)),
        "infrastructure": min(5, scale + (1 if capital or regional else 0)),
        "fortification": min(5, (3 if capital else 1 if regional else 0) + (1 if population >= 1000000 else 0)),
    }


class Namer:
    def __init__(self):
        self.exonyms = {(row[0], names.ascii_name(row[1])): row[2]
                        for row in names.read_table("city-names.txt")}

    def __call__(self, place):
        local = names.ascii_name(place["name"])
        return self.exonyms.get((place["country"], local), local)


def in_europe(lon, lat):
    return EUROPE[0] <= lon <= EUROPE[2] and EUROPE[1] <= lat <= EUROPE[3]


def select(places):
    extra = {(row[0], names.ascii_name(row[1])) for row in names.read_table("extra-towns.txt")}
    namer = Namer()
    cities, centres, ids = [], [], set()
    for place in sorted(places, key=lambda p: (-p["population"], p["cityId"])):
        if place["featureCode"] in SKIPPED_CODES:
            continue
        lon, lat = place["loc"]["coordinates"]
        name = namer(place)
        is_city = place["population"] >= CITY_POPULATION or place["featureCode"] == "PPLC"
        is_centre = (place["population"] >= CENTRE_POPULATION
                     or (place["population"] >= EUROPE_CENTRE_POPULATION and in_europe(lon, lat))
                     or (place["country"], names.ascii_name(place["name"])) in extra)
        if not name or not (is_city or is_centre):
            continue
        slug = "-".join(name.lower().replace(".", " ").split())
        key = f"{slug}-{place['country'].lower()}"[:48]
        if key in ids:
            key = f"{key}-{place['cityId']}"
        ids.add(key)
        record = {"id": key, "name": name[:80], "longitude": round(lon, 5),
                  "latitude": round(lat, 5), "capital": place["featureCode"] == "PPLC",
                  "population": place["population"], "parameters": parameters(place)}
        if is_city:
            cities.append(dict(record, tier=tier(place)))
        if is_centre:
            centres.append(record)
    return cities, centres


def field_world(column, row):
    return (column + 0.5 * (row % 2)) * hexlines.SQRT3, 1.5 * row


def hex_distance(a, b):
    (aq, ar), (bq, br) = grid.axial(*a), grid.axial(*b)
    best = None
    for shift in (-grid.WIDTH, 0, grid.WIDTH):
        dq, dr = aq - bq + shift, ar - br
        d = (abs(dq) + abs(dr) + abs(dq + dr)) // 2
        best = d if best is None else min(best, d)
    return best


def assign_fields(terrain, centres):
    """Owner (index into centres or -1) of every urban field, keyed by
    (column, row); adds own city fields for centres without urban fields."""
    rows, columns = np.nonzero(terrain == CITY)
    urban = set(zip(columns.tolist(), rows.tolist()))
    positions = [hexlines.world_point(c["longitude"], c["latitude"]) for c in centres]
    own_fields = {}
    for index, centre in enumerate(centres):
        home = grid.field_at(centre["longitude"], centre["latitude"])
        if any((n in urban) for n in _within(home, OWN_FIELD_DISTANCE)):
            continue
        land = [f for f in _within(home, 2) if terrain[f[1], f[0]] != WATER]
        if not land:
            continue
        best = min(land, key=lambda f: (math.dist(field_world(*f), positions[index]),
                                        f[1], f[0]))
        own_fields.setdefault(best, index)
    for field in own_fields:
        urban.add(field)
        terrain[field[1], field[0]] = CITY

    # Nearest centre for every urban field (with copies across the date line).
    points = np.array(positions + [(x + hexlines.PERIOD, y) for x, y in positions]
                      + [(x - hexlines.PERIOD, y) for x, y in positions])
    tree = spatial.cKDTree(points)
    fields = sorted(urban, key=lambda f: (f[1], f[0]))
    world = np.array([field_world(*f) for f in fields])
    distance, nearest = tree.query(world, distance_upper_bound=URBAN_REACH)
    owners = {}
    for field, d, n in zip(fields, distance, nearest):
        owners[field] = int(n % len(centres)) if math.isfinite(d) else -1
    owners.update(own_fields)
    return owners


def _within(home, distance):
    column, row = home
    found = {home}
    frontier = [home]
    for _ in range(distance):
        frontier = [n for f in frontier for n in grid.neighbours(*f) if n not in found]
        found.update(frontier)
    return found


def anchors(centres, owners, terrain):
    """The field the program anchors each centre to (or None): its nearest own
    city field within 2 fields of its position (4 when that is water)."""
    by_owner = {}
    for field, owner in owners.items():
        if owner >= 0:
            by_owner.setdefault(owner, []).append(field)
    result = []
    for index, centre in enumerate(centres):
        home = grid.field_at(centre["longitude"], centre["latitude"])
        reach = 4 if terrain[home[1], home[0]] == WATER else 2
        target = hexlines.world_point(centre["longitude"], centre["latitude"])
        best = None
        for field in by_owner.get(index, ()):
            if hex_distance(field, home) > reach:
                continue
            x, y = field_world(*field)
            dx = math.remainder(x - target[0], hexlines.PERIOD)
            score = (dx * dx + (y - target[1]) ** 2, field[1] * grid.WIDTH + field[0])
            best = min(best, (score, field)) if best else (score, field)
        result.append(best[1] if best else None)
    return result


def run(context):
    terrain = np.load(context.work("terrain.npy"))
    places = json.loads(context.work("places.json").read_text())
    cities, centres = select(places)
    owners = assign_fields(terrain, centres)
    anchored = anchors(centres, owners, terrain)
    # Centres the program cannot anchor stay plain cities, and so do centres
    # anchored next to a larger centre's anchor in the same row: on the game
    # grid two such fields can round to one field. Their fields remain urban
    # without a centre.
    keep, taken = [], set()
    for index, anchor in enumerate(anchored):
        if anchor is None:
            continue
        column, row = anchor
        if ((column - 1) % grid.WIDTH, row) in taken or ((column + 1) % grid.WIDTH, row) in taken:
            continue
        taken.add(anchor)
        keep.append(index)
    renumber = {old: new for new, old in enumerate(keep)}
    owners = {f: renumber.get(o, -1) for f, o in owners.items()}
    centres = [centres[i] for i in keep]
    print(f"  {len(cities)} cities, {len(centres)} urban centres, {len(owners)} urban fields",
          flush=True)
    np.save(context.work("terrain-cities.npy"), terrain)
    context.work("cities.json").write_text(json.dumps({
        "cities": cities, "centres": centres,
        "fields": [[row, column, owner] for (column, row), owner
                   in sorted(owners.items(), key=lambda item: (item[0][1], item[0][0]))],
    }, separators=(",", ":")))
