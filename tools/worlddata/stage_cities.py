"""Stage cities: selects the cities, their urban fields and parameters.

Input: work/terrain.npy, work/places.json (GeoNames), data/countries.json.
Output: work/cities.json with the city list, the urban centres and their
fields, and the terrain with the city fields of the centres
(work/terrain-cities.npy).

Cities of the map are the GeoNames places of at least CITY_POPULATION
inhabitants and the capitals. Urban centres (cities that own city fields on the
map) are the capitals, the places of at least CENTRE_POPULATION inhabitants, of
EUROPE_CENTRE_POPULATION in Europe, and the towns of extra-towns.txt. Left out
are the entries of skipped-places.txt, the districts that GeoNames lists
beside their city and the parts of a larger place's municipality; a name loses
a description after a dash and a section number. A position that the country polygons put outside the
place's own country moves to the nearest point inside it. Capitals and cities
of MAJOR_POPULATION inhabitants get a city field of their own first, the
largest first; a centre without an urban field close by gets the land field at
its position as its own city field. Every centre keeps the urban field at its
position as its own ground; every other mapped urban field belongs to the
centre in reach with the smallest distance divided by the root of its
inhabitants, so the fields of a shared urban area go to the large city (Wien
east of the Danube, not Schwechat). Centres the program could not anchor are
left out and the fields assigned again among the others.
"""
import json
import math
import re

import numpy as np
from scipy import spatial

import grid
import hexlines
import names
import other_names
import territory
from terrain_codes import CITY, WATER

CITY_POPULATION = 100000
CENTRE_POPULATION = 50000
EUROPE_CENTRE_POPULATION = 10000
EUROPE = (-25.0, 34.0, 45.0, 72.0)  # west, south, east, north
# Feature codes of GeoNames places that are no towns of their own: sections of
# cities, historical, abandoned and destroyed places.
SKIPPED_CODES = {"PPLX", "PPLH", "PPLQ", "PPLW", "PPLCH"}
# An urban field belongs to one of the centres within this many world units.
URBAN_REACH = 12.0
# A centre owns its own field when no urban field lies within this hex
# distance of its position (the program anchors a city within 2 fields).
OWN_FIELD_DISTANCE = 1
ANCHOR_DISTANCE = 2
# Capitals and cities of this size always get a city field of their own.
MAJOR_POPULATION = 500000
# A district: a plain populated place (not the seat of an administration)
# within one field of a place of its region with DISTRICT_FACTOR times its
# inhabitants (the quarters of Warsaw, Mexico City, Ankara ...).
DISTRICT_FACTOR = 4
# A part of a municipality: a place that is no seat of a region and whose
# GeoNames municipality codes repeat or extend those of a place of its region
# with DISTRICT_FACTOR times its inhabitants within MUNICIPALITY_REACH km (the
# quarters of Madrid and Naples, the zones of Rome, a locality of Quito). Codes
# of fewer than MUNICIPALITY_DIGITS digits name provinces, not municipalities;
# the US codes name townships that hold several towns.
MUNICIPALITY_REACH = 30.0
MUNICIPALITY_DIGITS = 5
TOWNSHIP_CODES = {"US"}
# GeoNames gives some towns the very codes of a neighbouring city (Cornella de
# Llobregat those of Barcelona). A place with exactly the codes of the larger
# place is a town of its own when a place of another municipality lies within
# NEIGHBOUR_SHARE of its distance from the larger place: it lies among other
# municipalities, not within the larger one.
NEIGHBOUR_SHARE = 1.0 / 3.0
EARTH_KM = 6371.0
# A name ending in a number is a numbered section: without the number it is the
# place's name (Delmas 73), or a district when a larger place of its region
# within MUNICIPALITY_REACH km has that name (Marseille 01 to 16).
SECTION_NUMBER = re.compile(r"^(.*\S)\s+\d+$")
# A name that adds a description after a dash names the place before it
# (Palikir - National Government Center, BABOR - VILLE).
DESCRIPTION = " - "
# GeoNames country codes of areas that countries.json holds under another id.
COUNTRY_ALIASES = {"BQ": "NLD", "CC": "AUS", "CX": "AUS", "EH": "SAH", "GF": "FRA", "GP": "FRA",
                   "MQ": "FRA", "RE": "FRA", "SJ": "NOR", "XK": "KOS", "YT": "FRA"}
ISO = "/usr/share/iso-codes/json/iso_3166-1.json"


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


# GeoNames country codes whose place names are Cyrillic, given in the English
# romanisation: the map spells them in the German one.
CYRILLIC_LANGUAGES = {"RU": "ru", "UA": "uk"}
# Danish names write the a with ring as aa in plain letters (Aarhus, Aalborg).
DANISH_LETTERS = str.maketrans({"\u00e5": "aa", "\u00c5": "Aa"})


class Namer:
    def __init__(self):
        self.exonyms = {(row[0], names.alphabet_name(row[1])): row[2]
                        for row in names.read_table("city-names.txt")}

    def __call__(self, place):
        source = source_name(place["name"])
        local = names.alphabet_name(source)
        if place["country"] == "DK":
            local = names.alphabet_name(source.translate(DANISH_LETTERS))
        if (place["country"], local) in self.exonyms:
            return self.exonyms[(place["country"], local)]
        language = CYRILLIC_LANGUAGES.get(place["country"])
        return names.alphabet_name(names.german_cyrillic(source, language)) if language else local


def source_name(name):
    """The place's own name in a GeoNames name: without a description after a
    dash and without a section number, in mixed case where it is all capitals."""
    name = name.split(DESCRIPTION)[0].strip()
    section = SECTION_NUMBER.match(name)
    if section:
        name = section.group(1)
    return name.title() if name.isupper() else name


def km_between(a, b):
    (lon_a, lat_a), (lon_b, lat_b) = a["loc"]["coordinates"], b["loc"]["coordinates"]
    east = math.remainder(lon_a - lon_b, 360.0) * math.cos(math.radians((lat_a + lat_b) / 2))
    return math.hypot(east, lat_a - lat_b) * 111.32


def in_europe(lon, lat):
    return EUROPE[0] <= lon <= EUROPE[2] and EUROPE[1] <= lat <= EUROPE[3]


def is_major(city):
    return city["capital"] or city["population"] >= MAJOR_POPULATION


def country_codes():
    """GeoNames (ISO 3166 alpha-2) country code -> id in countries.json."""
    codes = {e["alpha_2"]: e["alpha_3"] for e in json.loads(open(ISO).read())["3166-1"]}
    codes.update(COUNTRY_ALIASES)
    return codes


class Districts:
    """Remembers the selected places by field, to recognise the districts
    that GeoNames lists beside their city."""

    def __init__(self, places=()):
        self.by_field = {}
        self.by_region = {}
        self.coded = [p for p in places if municipality(p) and p["featureCode"] not in SKIPPED_CODES]
        self.tree = spatial.cKDTree([unit_vector(p) for p in self.coded] or np.zeros((1, 3)))

    def is_district(self, place, home):
        if place["featureCode"] != "PPL":
            return False
        region = (place["country"], place["adminCode"])
        return any(other_region == region and population >= DISTRICT_FACTOR * place["population"]
                   for field in _within(home, 1)
                   for other_region, population in self.by_field.get(field, ()))

    def add(self, place, home):
        self.by_field.setdefault(home, []).append(((place["country"], place["adminCode"]),
                                                   place["population"]))
        self.by_region.setdefault((place["country"], place["adminCode"]), []).append(place)

    def part_of(self, place):
        """The larger place of its region within reach of which `place` is a
        part: a numbered section of it or a part of its municipality."""
        if place["featureCode"] in ("PPLC", "PPLA"):
            return None
        codes = municipality(place)
        numbered = SECTION_NUMBER.match(place["name"])
        for other in self.by_region.get((place["country"], place["adminCode"]), ()):
            if other["population"] < DISTRICT_FACTOR * place["population"] \
                    or km_between(place, other) > MUNICIPALITY_REACH:
                continue
            if numbered and numbered.group(1) == other["name"]:
                return other
            own = municipality(other)
            if own and codes[:len(own)] == own and place["country"] not in TOWNSHIP_CODES \
                    and not (codes == own and self.among_other_municipalities(place, other)):
                return other
        return None

    def among_other_municipalities(self, place, larger):
        """Whether a place of another municipality than `place`'s lies within
        NEIGHBOUR_SHARE of its distance from `larger`."""
        reach = NEIGHBOUR_SHARE * km_between(place, larger)
        own = municipality(place)[0]
        return any(municipality(self.coded[i])[0] != own and self.coded[i]["country"] == place["country"]
                   for i in self.tree.query_ball_point(unit_vector(place), reach / EARTH_KM))


def unit_vector(place):
    lon, lat = (math.radians(v) for v in place["loc"]["coordinates"])
    return math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon), math.sin(lat)


def municipality(place):
    """The GeoNames municipality codes of a place, when they are long enough
    to name a municipality."""
    codes = tuple(c for c in (place.get("muni"), place.get("muniSub")) if c)
    return codes if codes and len(codes[0]) >= MUNICIPALITY_DIGITS and codes[0].isdigit() else ()


def select(places, countries, others=lambda place, name: []):
    extra = {(row[0], names.alphabet_name(row[1])) for row in names.read_table("extra-towns.txt")}
    skipped = {int(row[0]) for row in names.read_table("skipped-places.txt")}
    namer = Namer()
    codes = country_codes()
    land = territory.Territory(countries["countries"], countries["disputed_areas"])
    districts = Districts(places)
    cities, centres, ids, moves, parts = [], [], set(), [], []
    for place in sorted(places, key=lambda p: (-p["population"], p["cityId"])):
        if place["featureCode"] in SKIPPED_CODES:
            continue
        lon, lat = place["loc"]["coordinates"]
        if place["cityId"] in skipped:
            # A place of a merged city still has its quarters (the boroughs of New York).
            districts.add(place, grid.field_at(lon, lat))
            continue
        name = namer(place)
        capital = place["featureCode"] == "PPLC"
        is_city = place["population"] >= CITY_POPULATION or capital
        is_centre = (place["population"] >= CENTRE_POPULATION or capital
                     or (place["population"] >= EUROPE_CENTRE_POPULATION and in_europe(lon, lat))
                     or (place["country"], names.alphabet_name(place["name"])) in extra)
        if not name or not (is_city or is_centre):
            continue
        home = grid.field_at(lon, lat)
        if not capital and districts.is_district(place, home):
            continue
        if not capital and districts.part_of(place):
            parts.append(name)
            continue
        districts.add(place, home)
        given = (round(lon, 5), round(lat, 5))
        lon, lat = land.place(codes[place["country"]], *given)
        if (lon, lat) != given:
            moves.append((math.dist(given, (lon, lat)) * 111.32, name))
        slug = "-".join(name.lower().replace(".", " ").split())
        # The id ends with the country code, which no shortening cuts off.
        key = f"{slug[:45]}-{place['country'].lower()}"
        if key in ids:
            key = f"{key}-{place['cityId']}"
        ids.add(key)
        record = {"id": key, "name": name[:80], "longitude": lon,
                  "latitude": lat, "capital": capital,
                  "population": place["population"], "parameters": parameters(place)}
        record["other_names"] = others(place, name[:80])
        if is_city:
            cities.append(dict(record, tier=tier(place)))
        if is_centre:
            centres.append(record)
    print(f"  {len(parts)} parts of larger places left out", flush=True)
    if moves:
        distance, name = max(moves)
        print(f"  {len(moves)} positions moved into their country, at most {distance:.2f} km ({name})",
              flush=True)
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


def anchor_score(field, target):
    """Order in which the program prefers a centre's fields as its anchor."""
    x, y = field_world(*field)
    dx = math.remainder(x - target[0], hexlines.PERIOD)
    return dx * dx + (y - target[1]) ** 2, field[1] * grid.WIDTH + field[0]


def next_in_row(field, taken):
    """Whether `field` or a field beside it in its row is in `taken`: on the
    game grid two such fields can round to one."""
    column, row = field
    return any(((column + d) % grid.WIDTH, row) in taken for d in (-1, 0, 1))


def reserve_fields(terrain, centres, positions):
    """Index -> field of every major centre, largest first: the land field
    nearest its position within the anchor distance that is no neighbour of a
    larger one's field in its row. Where only water is in reach (the capitals
    of atolls), the nearest free field becomes land."""
    reserved, taken = {}, set()
    for index, centre in enumerate(centres):
        if not is_major(centre):
            continue
        home = grid.field_at(centre["longitude"], centre["latitude"])
        near = sorted(_within(home, ANCHOR_DISTANCE), key=lambda f: anchor_score(f, positions[index]))
        free = [f for f in near if not next_in_row(f, taken)]
        land = [f for f in free if terrain[f[1], f[0]] != WATER]
        if not free:
            raise ValueError(f"no free field for {centre['name']}")
        reserved[index] = (land or free)[0]
        taken.add(reserved[index])
    return reserved


def assign_fields(terrain, centres):
    """Owner (index into centres or -1) of every urban field, keyed by
    (column, row), and the fields reserved for the major centres; adds own
    city fields for centres without urban fields."""
    rows, columns = np.nonzero(terrain == CITY)
    urban = set(zip(columns.tolist(), rows.tolist()))
    positions = [hexlines.world_point(c["longitude"], c["latitude"]) for c in centres]
    reserved = reserve_fields(terrain, centres, positions)
    own_fields = {field: index for index, field in reserved.items()}
    for index, centre in enumerate(centres):
        home = grid.field_at(centre["longitude"], centre["latitude"])
        if index in reserved or any((n in urban) for n in _within(home, OWN_FIELD_DISTANCE)):
            continue
        land = [f for f in _within(home, ANCHOR_DISTANCE) if terrain[f[1], f[0]] != WATER]
        if not land:
            continue
        best = min(land, key=lambda f: (math.dist(field_world(*f), positions[index]),
                                        f[1], f[0]))
        own_fields.setdefault(best, index)
    for field in own_fields:
        urban.add(field)
        terrain[field[1], field[0]] = CITY

    owners = weighted_owners(urban, centres, positions)
    owners.update(own_ground(urban, centres, positions, own_fields))
    # A major centre is anchored to its reserved field: fields of its own that
    # the program would prefer belong to no centre.
    for field, owner in owners.items():
        if owner in reserved and field != reserved[owner] and \
                anchor_score(field, positions[owner]) < anchor_score(reserved[owner], positions[owner]):
            owners[field] = -1
    return owners, reserved


def field_km(field, centre):
    """Distance in km between the centre of a field and a centre's position."""
    lon, lat = grid.geography(*field)
    east = math.remainder(lon - centre["longitude"], 360.0) * math.cos(math.radians((lat + centre["latitude"]) / 2))
    return math.hypot(east, lat - centre["latitude"]) * 111.32


def weighted_owners(urban, centres, positions):
    """Owner of every urban field: of the centres within URBAN_REACH world
    units, the one with the smallest distance in km divided by the square
    root of its inhabitants (a city's extent grows with the root of its size),
    or -1 where no centre is in reach. Copies of the positions across the date
    line keep the reach whole there."""
    points = np.array(positions + [(x + hexlines.PERIOD, y) for x, y in positions]
                      + [(x - hexlines.PERIOD, y) for x, y in positions])
    tree = spatial.cKDTree(points)
    fields = sorted(urban, key=lambda f: (f[1], f[0]))
    reach = tree.query_ball_point(np.array([field_world(*f) for f in fields]), URBAN_REACH)
    weights = [math.sqrt(max(c["population"], 1)) for c in centres]
    owners = {}
    for field, near in zip(fields, reach):
        candidates = sorted({n % len(centres) for n in near})
        owners[field] = min(candidates, key=lambda i: (field_km(field, centres[i]) / weights[i], i),
                            default=-1)
    return owners


def own_ground(urban, centres, positions, own_fields):
    """Field -> centre for the ground a town keeps whatever larger city is
    near, beside the fields in `own_fields`: the urban field at its position,
    unless a larger (earlier) centre keeps that field or one beside it in its
    row (the game grid could round the two to one); a centre left without one
    keeps the free urban field nearest its position within OWN_FIELD_DISTANCE,
    preferring one that no kept field touches in its row."""
    own = dict(own_fields)
    having = set(own.values())
    homes = [grid.field_at(c["longitude"], c["latitude"]) for c in centres]
    for index, home in enumerate(homes):
        if index not in having and home in urban and home not in own and not next_in_row(home, own):
            own[home] = index
            having.add(index)
    for index, home in enumerate(homes):
        if index in having:
            continue
        free = [f for f in _within(home, OWN_FIELD_DISTANCE) if f in urban and f not in own]
        if free:
            own[min(free, key=lambda f: (next_in_row(f, own), anchor_score(f, positions[index])))] = index
    return own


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
        near = [f for f in by_owner.get(index, ()) if hex_distance(f, home) <= reach]
        result.append(min(near, key=lambda f: anchor_score(f, target)) if near else None)
    return result


def kept_centres(centres, reserved, anchored):
    """Indices of the centres that keep their place as urban centres, in order."""
    keep, taken = [], set()
    for index in sorted(range(len(centres)), key=lambda i: (i not in reserved, i)):
        anchor = anchored[index]
        if anchor is None or next_in_row(anchor, taken):
            if index in reserved:
                raise ValueError(f"{centres[index]['name']} lost its reserved field")
            continue
        taken.add(anchor)
        keep.append(index)
    return sorted(keep)


def run(context):
    terrain = np.load(context.work("terrain.npy"))
    places = json.loads(context.work("places.json").read_text())
    countries = json.loads((context.data / "countries.json").read_text())
    cities, centres = select(places, countries, other_names.CityNames(context))
    # Centres the program cannot anchor stay plain cities, and so do centres
    # anchored next to the anchor of a major or larger centre in the same row:
    # on the game grid two such fields can round to one field. The fields are
    # then assigned again among the centres that stay, until all of them stay.
    while True:
        chosen = terrain.copy()
        owners, reserved = assign_fields(chosen, centres)
        keep = kept_centres(centres, reserved, anchors(centres, owners, chosen))
        if len(keep) == len(centres):
            break
        centres = [centres[i] for i in keep]
    terrain = chosen
    print(f"  {len(cities)} cities, {len(centres)} urban centres, {len(owners)} urban fields",
          flush=True)
    np.save(context.work("terrain-cities.npy"), terrain)
    context.work("cities.json").write_text(json.dumps({
        "cities": cities, "centres": centres,
        "fields": [[row, column, owner] for (column, row), owner
                   in sorted(owners.items(), key=lambda item: (item[0][1], item[0][0]))],
    }, separators=(",", ":")))
