"""Stage waters: national waters, seas and lakes on the world grid.

Input: the Water fields of the world map (work/terrain-cities.npy, which
stage documents writes into data/world.json), the GSHHG lakes at the field
centres (work/rasters/surface.npy), data/countries.json with the country
raster of stage political, the Natural Earth ocean, lakes and marine areas
with the shelf seas it leaves out (shelf_seas.py),
the OpenStreetMap national waters (12 nautical miles) and lakes of geo-maps,
GSHHG lake shores, the GeoNames places (letters that lake names lost, see
lake_names.py) and the name tables next to this file.
Output: data/water-territories.json, data/seas.json, data/lakes.json.

Every Water field is sea or inland water: inland where the full-resolution
shoreline has a lake or a lagoon cut off from the sea, even under the coarse
outline of a sea, unless that lake water is itself a sea (the Caspian); sea
where the Natural Earth ocean or a named marine area covers it; inland where
a lake covers it; otherwise the class of the nearest classified Water field.
The grid's own cuts are no test: it severs fjords from the sea behind narrows
narrower than a field, and they stay sea. A Water field belongs to the
country whose polygon covers it, else to the country whose national waters
cover it; where two claims overlap (Crimea, Western Sahara), or the waters'
code has no country here, to the country of the nearest land. Land fields no
polygon covers (small islands, shores) go to the country of the nearest land.
"""
import json
import pathlib
import re

import numpy as np
from scipy import ndimage
from shapely import affinity
from shapely.geometry import LineString, Point, Polygon, box, shape
from shapely.ops import unary_union

import grid
import geodata
import lake_names
import names
import polyfill
import shelf_seas
import terrain_codes


NONE = polyfill.NONE
SEA, INLAND = 1, 2
# Local marine kinds are listed before seas and oceans, so that the most
# specific name wins where areas overlap.
KIND_ORDER = {"ocean": 2, "sea": 1}
SEAM_PADDING = 512  # columns repeated at both sides for nearest-field searches
SHORELINE_LAKE = 2  # lake water in the surface raster of stage rasters
# The Natural Earth lake layer that numbers lakes of a register after their name.
REGISTER_LAYER = "ne_10m_lakes_europe"


# ---------------------------------------------------------------- sources

def water_mask(context):
    """Water fields of the world map, from the terrain with the cities stamped
    in (the terrain that data/world.json is written from)."""
    terrain = np.load(context.work("terrain-cities.npy"))
    if terrain.shape != (grid.HEIGHT, grid.WIDTH):
        raise ValueError("work/terrain-cities.npy is not the world grid; run the terrain stages first")
    return terrain == terrain_codes.WATER


def shoreline_lake_mask(context):
    """Fields whose centre lies in a lake of the full-resolution shoreline."""
    return np.load(context.work("rasters") / "surface.npy") == SHORELINE_LAKE


def _npm(context, package):
    return context.cache / "npm/node_modules/@geo-maps" / package / "map.geo.json"


# ---------------------------------------------------------------- grid helpers

def _nearest(valid):
    """Per field the (row, column) of the nearest field where `valid` is set,
    searching across the date-line seam."""
    padded = np.concatenate((valid[:, -SEAM_PADDING:], valid, valid[:, :SEAM_PADDING]), axis=1)
    rows, columns = ndimage.distance_transform_edt(~padded, return_distances=False, return_indices=True)
    rows = rows[:, SEAM_PADDING:-SEAM_PADDING]
    columns = (columns[:, SEAM_PADDING:-SEAM_PADDING] - SEAM_PADDING) % grid.WIDTH
    return rows, columns


def _spread(values, valid):
    """`values` where `valid`, elsewhere the value of the nearest valid field."""
    rows, columns = _nearest(valid)
    return values[rows, columns]


def spans(owner, mask, width=grid.WIDTH):
    """Row runs [row, start, count, owner] of equal owner over the fields of
    `mask`, sorted by row and start."""
    result = []
    for row in np.flatnonzero(mask.any(axis=1)):
        values = np.where(mask[row], owner[row].astype(np.int64), -1)
        change = np.flatnonzero(np.diff(values)) + 1
        starts = np.concatenate(([0], change))
        ends = np.concatenate((change, [width]))
        for start, end in zip(starts, ends):
            if values[start] >= 0:
                result.append([int(row), int(start), int(end - start), int(values[start])])
    return result


# ---------------------------------------------------------------- seas

# English water words that a German name keeps only where the name table says so.
ENGLISH_WATER_WORD = re.compile(r"\b(River|Channel|Sound|Sd|Bight|Inlet|Passages?|Entrance|Basin|Straits?|Str|"
                                r"Bay|Gulf|Lakes?|Seas?|Reef|Fjord|of|The|and)\b")


def _sea_name(name, table):
    if name in table:
        return table[name]
    name = " ".join(name.split())
    for pattern, german in ((r"^Gulf of (.+)$", r"Golf von \1"), (r"^Bay of (.+)$", r"Bucht von \1"),
                            (r"^Strait of (.+)$", r"Strasse von \1"), (r"^Sea of (.+)$", r"\1-See"),
                            (r"^(\S+) Sea$", r"\1see"), (r"^(\S+) Bay$", r"\1bucht"),
                            (r"^(\S+) Strait$", r"\1strasse"), (r"^(\S+) Gulf$", r"Golf von \1")):
        if re.match(pattern, name):
            return names.ascii_name(re.sub(pattern, german, name))
    return names.ascii_name(name)


def sea_areas(context):
    table = dict(names.read_table("sea-names.tsv", "\t", 2))
    areas, seen, english = [], {}, set()
    marine = [(properties["name"], properties["featurecla"].lower(), polygons)
              for properties, polygons in geodata.naturalearth(context, "ne_10m_geography_marine_polys")
              if properties.get("name")]
    ocean = [rings for _, polygons in geodata.naturalearth(context, "ne_10m_ocean") for rings in polygons]
    marble = json.loads(context.work("sources.json").read_text())["marble"]
    for source, kind, polygons in marine + shelf_seas.shelf_seas(marble, ocean):
        name = _sea_name(source, table)
        if source not in table and ENGLISH_WATER_WORD.search(name):
            english.add(source)
        slug = re.sub(r"[^a-z0-9]+", "-", names.ascii_name(source).lower()).strip("-")
        seen[slug] = seen.get(slug, 0) + 1
        areas.append({"id": slug if seen[slug] == 1 else f"{slug}-{seen[slug]}", "name": name,
                      "kind": kind, "polygons": geodata.round_polygons(polygons)})
    if english:
        raise ValueError("sea names left half English, to be listed in sea-names.tsv: " + ", ".join(sorted(english)))
    areas.sort(key=lambda a: (KIND_ORDER.get(a["kind"], 0), a["name"], a["id"]))
    return areas


# ---------------------------------------------------------------- lakes

def _gshhg_lake(lon, lat):
    """The GSHHG full-resolution lake shore (level 2) around a point."""
    region = f"-R{lon - 0.4}/{lon + 0.4}/{lat - 0.3}/{lat + 0.3}"
    point = Point(lon, lat)
    for ring in geodata.gmt_rings([region, "-Df", "-W2"]):
        if ring[0] == ring[-1] and shape({"type": "Polygon", "coordinates": [ring]}).contains(point):
            return [[ring]]
    raise ValueError(f"no GSHHG lake around {lon},{lat}")


def _river_channel(context, argument):
    """A channel beside a Natural Earth river line: the line between two
    longitudes, moved sideways by `offset` metres towards the side of a
    point, as a strip `width` metres wide (the Neue Donau beside the Danube
    in Vienna, which no source here outlines)."""
    name, offset, width, west, east, side = argument.split(";")
    side_point = Point(*map(float, side.split(",")))
    lines = [LineString(ring) for properties, polygons in _river_lines(context)
             if properties.get("name") == name for ring in polygons]
    river = unary_union(lines).intersection(box(float(west), -90, float(east), 90))
    scale = np.cos(np.radians(side_point.y)) * 111320.0  # metres per degree of longitude
    metres = affinity.scale(river, scale, 111320.0, origin=(0, 0))
    target = affinity.scale(side_point, scale, 111320.0, origin=(0, 0))
    candidates = [metres.parallel_offset(float(offset), s) for s in ("left", "right")]
    moved = min(candidates, key=lambda line: line.distance(target))
    strip = moved.buffer(float(width) / 2, cap_style=2)
    return [geodata.polygon_rings(affinity.scale(strip, 1 / scale, 1 / 111320.0, origin=(0, 0)))]


def _river_lines(context):
    sources = json.loads(context.work("sources.json").read_text())
    document = json.loads(pathlib.Path(sources["naturalearth"]["ne_10m_rivers_lake_centerlines"]).read_text())
    for feature in document["features"]:
        geometry = feature["geometry"] or {"type": "MultiLineString", "coordinates": []}
        lines = [geometry["coordinates"]] if geometry["type"] == "LineString" else geometry["coordinates"]
        yield feature["properties"], lines


class OsmWater:
    """The unnamed OpenStreetMap lake and water-body pieces, loaded once."""

    def __init__(self, context):
        self.polygons = []
        for package in ("earth-lakes-10m", "earth-waterbodies-10m"):
            for _, polygons in geodata.features(_npm(context, package)):
                self.polygons.extend(polygons)
        outer = [np.asarray(p[0])[:, :2] for p in self.polygons]
        self.boxes = np.array([[o[:, 0].min(), o[:, 1].min(), o[:, 0].max(), o[:, 1].max()] for o in outer])

    def nearest(self, lon, lat, reach=0.01):
        """The piece nearest to a point, within `reach` degrees."""
        near = np.flatnonzero((self.boxes[:, 0] - reach <= lon) & (self.boxes[:, 2] + reach >= lon)
                              & (self.boxes[:, 1] - reach <= lat) & (self.boxes[:, 3] + reach >= lat))
        point = Point(lon, lat)
        best = min(((shape({"type": "Polygon", "coordinates": self.polygons[i]}).distance(point), i)
                    for i in near), default=None)
        if best is None or best[0] > reach:
            raise ValueError(f"no OpenStreetMap water near {lon},{lat}")
        return self.polygons[best[1]]


def _apart(polygons, others):
    """Whether the bounding boxes of two polygon lists are disjoint."""
    def bounds(polygon_list):
        points = np.asarray([point[:2] for rings in polygon_list for point in rings[0]])
        return points.min(axis=0), points.max(axis=0)
    (low, high), (other_low, other_high) = bounds(polygons), bounds(others)
    return bool((high < other_low).any() or (other_high < low).any())


def lake_areas(context, osm):
    """Named lakes: the table's (drawn in detail) first, then every other
    named Natural Earth lake."""
    natural, registers = {}, set()
    for layer in ("ne_10m_lakes", "ne_10m_lakes_europe"):
        for properties, polygons in geodata.naturalearth(context, layer):
            name = properties.get("name")
            # The first layer naming a lake gives its outline, unless the two
            # outlines lie apart: the world layer calls Lake Bolsena "Lago di
            # Bracciano", which the European layer puts where it is.
            if name and (name not in natural or _apart(natural[name], polygons)):
                natural[name] = polygons
                if layer == REGISTER_LAYER:
                    registers.add(name)
    areas, used = [], set()
    for lake_id, name, kind, detail, source in names.read_table("lake-names.tsv", "\t", 5):
        method, _, argument = source.partition(":")
        if method == "NE":
            polygons = natural[argument]
            used.add(argument)
        elif method == "GSHHG":
            polygons = _gshhg_lake(*map(float, argument.split(",")))
        elif method == "RIVER":
            polygons = _river_channel(context, argument)
        else:
            pieces = [osm.nearest(*map(float, seed.split(","))) for seed in argument.split(";")]
            polygons = [p for k, p in enumerate(pieces) if p not in pieces[:k]]
        area = {"id": lake_id, "name": name, "polygons": geodata.round_polygons(polygons)}
        if kind:
            area["kind"] = kind
        if detail == "yes":
            area["detail"] = True
        areas.append(area)
    exonyms = dict(names.read_table("lake-exonyms.tsv", "\t", 2))
    restore = lake_names.Restorer(json.loads(context.work("places.json").read_text()))
    taken = {a["id"] for a in areas}
    mended, lost = 0, 0
    for name in sorted(set(natural) - used):
        if name in exonyms:
            german = exonyms[name]
        else:
            lon, lat = np.mean(np.asarray(natural[name][0][0])[:, :2], axis=0)
            whole = restore(name, float(lon), float(lat), name in registers)
            if whole is None:
                lost += 1
                continue
            mended += whole != name
            german = names.ascii_name(whole)
        slug = re.sub(r"[^a-z0-9]+", "-", names.ascii_name(name).lower()).strip("-") or "see"
        while slug in taken:
            slug += "-2"
        taken.add(slug)
        areas.append({"id": slug, "name": german, "polygons": geodata.round_polygons(natural[name])})
    print(f"  lake names: {mended} mended, {lost} with lost letters left unnamed", flush=True)
    return areas


def nested_first(areas):
    """The areas in their order, except that an area whose inner point lies in
    an earlier, larger area moves directly before that area: the first area
    that contains a point names it, so a bay listed after its lake (North
    Channel after Lake Huron) would never be named."""
    shapes = []
    for area in areas:
        parts = [Polygon(rings[0], rings[1:]).buffer(0) for rings in area["polygons"]]
        shapes.append(unary_union(parts) if parts else Polygon())
    order = list(range(len(areas)))
    for index, inner in enumerate(shapes):
        if inner.is_empty:
            continue
        point = inner.representative_point()
        position = order.index(index)
        for earlier, other in enumerate(order[:position]):
            if shapes[other].area > inner.area and shapes[other].contains(point):
                order.insert(earlier, order.pop(position))
                break
    return [areas[i] for i in order]


# ---------------------------------------------------------------- classification

def lakes_apart_from_sea(lake_water, marine):
    """The fields of `lake_water` except the pieces of it that make up a sea:
    a hex-connected piece holding more than half of the Water fields of a
    marine area (`marine`: area index per field). The shoreline draws the
    Caspian as a lake, which its marine area keeps a sea; a lagoon or pond
    under the coarse outline of a larger sea holds only a sliver of it."""
    pieces = grid.hex_components(lake_water)
    covered = marine != NONE
    area, piece = marine[covered].astype(np.int64), pieces[covered].astype(np.int64)
    stride = int(piece.max()) + 1
    pairs, shared = np.unique(area * stride + piece, return_counts=True)
    pair_area, pair_piece = pairs // stride, pairs % stride
    seas = pair_piece[(pair_piece > 0) & (2 * shared > np.bincount(area)[pair_area])]
    return lake_water & ~np.isin(pieces, seas)


def classify(context, water, seas, osm):
    """SEA or INLAND per Water field (0 elsewhere)."""
    ocean = [p for _, polygons in geodata.naturalearth(context, "ne_10m_ocean") for p in polygons]
    marine = polyfill.fill([area["polygons"] for area in seas])
    sea = (polyfill.fill([ocean]) != NONE) | (marine != NONE)
    lakes = [p for layer in ("ne_10m_lakes", "ne_10m_lakes_europe", "ne_10m_lakes_north_america")
             for _, polygons in geodata.naturalearth(context, layer) for p in polygons]
    lake = polyfill.fill([lakes + osm.polygons]) != NONE
    apart = lakes_apart_from_sea(water & shoreline_lake_mask(context), np.where(water, marine, NONE))
    known = np.where(apart | (lake & ~sea), INLAND, np.where(sea, SEA, 0)).astype(np.uint8)
    known[~water] = 0
    classes = _spread(known, known > 0)
    classes[~water] = 0
    return classes


# ---------------------------------------------------------------- ownership

def _maritime(context, ids):
    """Owner index per field by the national waters, and where claims overlap."""
    aliases = dict(names.read_table("maritime-codes.tsv", "\t", 2))
    features = [(p.get("A3"), polygons) for p, polygons in geodata.features(_npm(context, "countries-maritime-10m"))
                if aliases.get(p.get("A3")) != "-"]
    features.sort(key=lambda f: f[0] or "")
    first = polyfill.fill([polygons for _, polygons in features])
    last = polyfill.fill([polygons for _, polygons in reversed(features)])
    index = {code: ids.index(code) for code in ids}
    lookup = np.full(len(features) + 1, NONE, dtype=np.uint16)
    for k, (code, _) in enumerate(features):
        code = aliases.get(code, code)
        if code in index:
            lookup[k] = index[code]
    covered = first != NONE
    code = np.where(covered, lookup[np.minimum(first, len(features))], NONE)
    last_first = len(features) - 1 - last.astype(np.int64)
    overlap = covered & (last_first != first)
    return code, covered, overlap


def ownership(context, water, land_owner, ids):
    """Owner per field of the water layer and of the land supplements."""
    nearest = _spread(land_owner, land_owner != NONE)
    code, covered, overlap = _maritime(context, ids)
    claimed = np.where(overlap | (code == NONE), nearest, code)
    water_owner = np.where(land_owner != NONE, land_owner, np.where(covered, claimed, NONE))
    water_owner[~water] = NONE
    land_supplement = np.where(~water & (land_owner == NONE), nearest, NONE).astype(np.uint16)
    return water_owner.astype(np.uint16), land_supplement


# ---------------------------------------------------------------- lakes on the grid

def lake_fields(areas, classes):
    """Area index per field: fields whose centre a lake covers, and inland
    Water fields reached from them without leaving the inland water."""
    label = polyfill.fill([a["polygons"] for a in areas])
    inland = classes == INLAND
    components, _ = ndimage.label(inland, structure=np.ones((3, 3)))
    seeds = inland & (label != NONE)
    rows, columns = _nearest(seeds)
    reached = inland & (label == NONE) & (components == components[rows, columns])
    label = np.where(reached, label[rows, columns], label)
    return label


def run(context):
    water = water_mask(context)
    countries = json.loads((context.data / "countries.json").read_text())["countries"]
    ids = [c["id"] for c in countries]
    land_owner = np.load(context.work("country-raster.npy"))
    print("  seas and lakes", flush=True)
    seas = nested_first(sea_areas(context))
    osm = OsmWater(context)
    lakes = nested_first(lake_areas(context, osm))
    print("  classifying water", flush=True)
    classes = classify(context, water, seas, osm)
    print("  ownership", flush=True)
    water_owner, land_supplement = ownership(context, water, land_owner, ids)
    owned = water_owner != NONE
    territories = {
        "schema_version": 1, "width": grid.WIDTH, "height": grid.HEIGHT, "countries": ids,
        "spans": spans(water_owner, owned),
        "marine_spans": spans(water_owner, owned & (classes == SEA)),
        "land_spans": spans(land_supplement, land_supplement != NONE),
        "interior_water_spans": spans(water_owner, owned & (classes == INLAND)),
    }
    label = lake_fields(lakes, classes)
    for index, area in enumerate(lakes):
        fields = label == index
        if area.get("detail") and not fields.any():
            # A lake smaller than a field still lists the field it lies in.
            lon, lat = shape({"type": "Polygon", "coordinates": area["polygons"][0]}).representative_point().coords[0]
            column, row = grid.field_at(lon, lat)
            fields[row, column] = True
        area["hex_spans"] = [s[:3] for s in spans(label, fields)]
    unnamed = (classes == INLAND) & (label == NONE)
    documents = {
        "water-territories.json": territories,
        "seas.json": {"schema_version": 1, "areas": seas},
        "lakes.json": {"schema_version": 1, "width": grid.WIDTH, "height": grid.HEIGHT, "areas": lakes,
                       "water_hex_spans": [s[:3] for s in spans(np.zeros_like(label), unnamed)]},
    }
    np.save(context.work("water-classes.npy"), classes)
    for name, document in documents.items():
        text = json.dumps(document, separators=(",", ":"), ensure_ascii=True)
        target = context.data / name
        if not target.exists() or target.read_text() != text:
            target.write_text(text)
        print(f"  {name}: {len(text) / 1e6:.1f} MB", flush=True)
    print(f"  spans: water {len(territories['spans'])}, marine {len(territories['marine_spans'])}, "
          f"land {len(territories['land_spans'])}, interior {len(territories['interior_water_spans'])}; "
          f"{len(seas)} seas, {len(lakes)} lakes, "
          f"{len(documents['lakes.json']['water_hex_spans'])} unnamed inland water spans", flush=True)
