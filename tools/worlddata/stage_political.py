"""Stage political: countries, dependent territories and disputed areas.

Input: the Natural Earth 1:10m country polygons of world-atlas (TopoJSON,
joined to the 1:50m attributes for sovereignty), the Natural Earth disputed
areas, the gmt-dcw Egypt/Sudan polygons (for Bir Tawil and Halaib), the German
names of iso-codes and the tables next to this file.
Output: data/countries.json and work/country-raster.npy (the owner of every
field by the polygons, as the program's country grid fills it).

Borders are recognition-oriented: the internationally recognised state owns
the land of an area it does not control (Crimea, the Golan Heights, Northern
Cyprus, Somaliland, ...), and that area is listed as a disputed area. Areas no
recognised state owns (Western Sahara, Kosovo, Abyei, Aksai Chin, Bir Tawil)
are entries of their own with the status "disputed".
"""
import gettext
import json
import pathlib

import numpy as np
from shapely.affinity import translate
from shapely.geometry import MultiPolygon, Polygon, box, shape
from shapely.ops import unary_union

import geodata
import names
import other_names
import polyfill
import topojson

ISO = pathlib.Path("/usr/share/iso-codes/json/iso_3166-1.json")
ISO_GERMAN = pathlib.Path("/usr/share/locale/de/LC_MESSAGES/iso_3166-1.mo")
# Arcs are simplified to 100 m, a fiftieth of a field: invisible on the grid,
# and it halves the points the program scans.
SIMPLIFY_DEGREES = 0.001
# Reassigned areas are widened by this much so that the slightly different
# border lines of two sources leave no slivers behind.
SNAP_DEGREES = 0.002
SLIVER_AREA = 0.0005  # square degrees, about a quarter of a field
# A state restored from gmt-dcw inside another is widened by only 20 m.
TINY_SNAP_DEGREES = 0.0002


def _world_atlas(context):
    return context.cache / "npm/node_modules/world-atlas/countries-10m.json"


def _iso_codes():
    """numeric -> alpha-3, and alpha-3 -> German short name."""
    german = gettext.GNUTranslations(ISO_GERMAN.open("rb"))
    numeric, display = {}, {}
    for entry in json.loads(ISO.read_text())["3166-1"]:
        numeric[entry["numeric"]] = entry["alpha_3"]
        source = entry.get("common_name", entry["name"])
        display[entry["alpha_3"]] = names.ascii_name(german.gettext(source))
    return numeric, display


def _sovereignty(context):
    """alpha-3 -> sovereign alpha-3 of the dependencies in the 1:50m attributes."""
    records = [p for p, _ in geodata.naturalearth(context, "ne_50m_admin_0_countries")]

    def code(p):
        return p["ISO_A3"] if p["ISO_A3"] != "-99" else p["ADM0_A3"]

    by_admin = {p["ADMIN"]: code(p) for p in records}
    # The world-atlas features are keyed by ISO numeric code, so a dependency
    # is also filed under the code its numeric one names; a numeric code that
    # several records share (Ashmore and Cartier Islands have Australia's)
    # names no single territory and is left out.
    numeric_count = {}
    for p in records:
        numeric_count[p["ISO_N3"]] = numeric_count.get(p["ISO_N3"], 0) + 1
    by_numeric = {p["ISO_N3"]: code(p) for p in records
                  if p["ISO_N3"] != "-99" and numeric_count[p["ISO_N3"]] == 1}
    sovereign = {}
    for p in records:
        if p["ADMIN"] != p["SOVEREIGNT"] and p["SOVEREIGNT"] in by_admin:
            sovereign[code(p)] = by_admin[p["SOVEREIGNT"]]
            if p["ISO_N3"] in by_numeric:
                sovereign[by_numeric[p["ISO_N3"]]] = by_admin[p["SOVEREIGNT"]]
    return sovereign


def _shapely(polygons):
    parts = []
    for rings in polygons:
        if len(rings[0]) < 4:
            continue
        polygon = Polygon(rings[0], [ring for ring in rings[1:] if len(ring) >= 4])
        parts.append(polygon if polygon.is_valid else polygon.buffer(0))
    return unary_union(parts) if parts else MultiPolygon()


def _parts(geometry):
    if geometry.is_empty:
        return []
    if geometry.geom_type == "Polygon":
        return [geometry]
    return [g for g in getattr(geometry, "geoms", []) if g.geom_type == "Polygon"]


def _rings(polygon):
    """A shapely polygon as rings of 5-decimal points; None when degenerate."""
    rounded = geodata.round_polygons([geodata.polygon_rings(polygon)])
    return rounded[0] if rounded else None


def _close_at_pole(ring):
    """A ring that jumps across the 180 degree meridian (Antarctica, cut off
    short of the pole in the source) closed along the meridian and the pole."""
    for k in range(len(ring) - 1):
        (ax, ay), (bx, by) = ring[k], ring[k + 1]
        if abs(ax - bx) > 180:
            side = 180.0 if ax > 0 else -180.0
            detour = [(side, ay), (side, -90.0), (-side, -90.0), (-side, by)]
            return ring[:k + 1] + detour + ring[k + 1:]
    return ring


def _jumps(ring):
    """Whether an edge of the ring crosses the 180 degree meridian (an edge
    along the pole line crosses no scan line and does not count)."""
    return any(abs(a[0] - b[0]) > 180 and a[1] != b[1] for a, b in zip(ring, ring[1:]))


def _split_at_meridian(rings):
    """A polygon given across the 180 degree meridian, cut into the pieces
    east and west of it."""
    shifted = [[(x + 360.0 if x < 0 else x, y) for x, y in ring] for ring in rings]
    polygon = _shapely([shifted])
    west = polygon.intersection(box(-180, -90, 180, 90))
    east = translate(polygon.intersection(box(180, -90, 540, 90)), xoff=-360)
    return [geodata.polygon_rings(p) for p in _parts(west) + _parts(east)]


def _load_countries(context):
    """id -> list of polygons (rings of (lon, lat)), from the world-atlas features."""
    numeric, _ = _iso_codes()
    by_name = dict(names.read_table("country-features.tsv", "\t", 2))
    features = topojson.read_polygons(_world_atlas(context), "countries", SIMPLIFY_DEGREES)
    countries = {}
    for number, properties, polygons in features:
        name = properties.get("name")
        code = by_name.get(name) or numeric.get(number)
        if code is None:
            raise ValueError(f"country feature without code: {name}")
        for rings in polygons:
            if code == "ATA":
                rings = [_close_at_pole(ring) for ring in rings]
            if any(_jumps(ring) for ring in rings):
                countries.setdefault(code, []).extend(_split_at_meridian(rings))
            else:
                countries.setdefault(code, []).append(rings)
    return countries, {p.get("name"): polys for _, p, polys in features}


def _dcw_polygon(code):
    """The gmt-dcw polygons of one ISO-2 country as a shapely geometry."""
    return unary_union([Polygon(r).buffer(0) for r in geodata.gmt_rings([f"-E{code}"])])


def _area_geometry(source, context, countries, features, disputed):
    kind, _, value = source.partition(":")
    if kind == "NE":
        return unary_union([disputed[code] for code in value.split("+")])
    if kind == "FEATURE":
        return _shapely(features[value])
    if kind == "DCW":
        pair, _, seed = value.partition(":")
        dcw_code, country = pair.split("-")
        seed_point = shape({"type": "Point", "coordinates": [float(v) for v in seed.split(",")]})
        overlap = _dcw_polygon(dcw_code).intersection(_shapely(countries[country]))
        for part in _parts(overlap):
            if part.contains(seed_point):
                return part
        raise ValueError(f"no {source} piece around the seed point")
    raise ValueError(f"unknown area source {source}")


def _transfer(countries, area, target, snap=SNAP_DEGREES):
    """Gives the land of `area` to `target`, cut from every other country."""
    widened = area.buffer(snap)
    minx, miny, maxx, maxy = widened.bounds
    gained = []
    for code, polygons in countries.items():
        if code == target:
            continue
        kept = []
        for rings in polygons:
            xs = [x for x, _ in rings[0]]
            ys = [y for _, y in rings[0]]
            if max(xs) < minx or min(xs) > maxx or max(ys) < miny or min(ys) > maxy:
                kept.append(rings)
                continue
            polygon = _shapely([rings])
            if not polygon.intersects(widened):
                kept.append(rings)
                continue
            gained.extend(_parts(polygon.intersection(widened)))
            for part in _parts(polygon.difference(widened)):
                if part.area >= SLIVER_AREA:
                    kept.append(geodata.polygon_rings(part))
        countries[code] = kept
    countries.setdefault(target, []).extend(geodata.polygon_rings(p) for p in gained if p.area > 0)


def _disputed_layer(context):
    result = {}
    for properties, polygons in geodata.naturalearth(context, "ne_10m_admin_0_disputed_areas"):
        result[properties["BRK_A3"]] = _shapely(polygons)
    return result


def _restore_collapsed(countries):
    """A state smaller than the TopoJSON grid of world-atlas (the Vatican)
    collapses to a line there; it takes its outline from gmt-dcw, cut out of
    the country around it."""
    alpha2 = {e["alpha_3"]: e["alpha_2"] for e in json.loads(ISO.read_text())["3166-1"]}
    for code in sorted(countries):
        if code in alpha2 and not geodata.round_polygons(countries[code]):
            countries[code] = []
            _transfer(countries, _dcw_polygon(alpha2[code]), code, snap=TINY_SNAP_DEGREES)


def build(context):
    countries, features = _load_countries(context)
    _restore_collapsed(countries)
    disputed = _disputed_layer(context)
    areas = []
    for code, source, land, status, name in names.read_table("disputed-areas.tsv", "\t", 5):
        geometry = _area_geometry(source, context, countries, features, disputed)
        if land != "-":
            _transfer(countries, geometry, land)
        polygons = [r for r in (_rings(p) for p in _parts(geometry)) if r]
        areas.append({"id": code, "name": name, "status": status, "polygons": polygons})

    _, display = _iso_codes()
    sovereign = _sovereignty(context)
    overrides = {row[0]: row[1:] for row in names.read_table("country-names.tsv", "\t", 4)}
    entries = []
    others = other_names.CountryNames(context)
    for code in sorted(countries):
        status, owner, name = overrides.get(code, ("-", "-", None))
        if status == "-":
            status = "dependent" if code in sovereign else "country"
        if owner == "-":
            owner = sovereign.get(code, code) if status == "dependent" else code
        entry = {"id": code, "name": name or display[code], "status": status}
        if owner != code:
            entry["sovereign_id"] = owner
        if others(code, entry["name"]):
            entry["other_names"] = others(code, entry["name"])
        entry["polygons"] = geodata.round_polygons(countries[code])
        entries.append(entry)
    return {"schema_version": 1, "countries": entries, "disputed_areas": areas}


def _check(document):
    status = {entry["id"]: entry["status"] for entry in document["countries"]}
    iso = {entry["alpha_3"] for entry in json.loads(ISO.read_text())["3166-1"]}
    seen = set()
    for entry in document["countries"] + document["disputed_areas"]:
        if entry["id"] in seen:
            raise ValueError(f"{entry['id']}: the id of a country and a disputed area, or of two of them")
        seen.add(entry["id"])
    for entry in document["disputed_areas"]:
        # An area's id is what --country and the water territories name: a state's code
        # would select the state.
        if entry["id"] in iso:
            raise ValueError(f"{entry['id']} ({entry['name']}): a disputed area with a state's ISO code")
    for entry in document["countries"]:
        owner = entry.get("sovereign_id", entry["id"])
        if owner not in status:
            raise ValueError(f"{entry['id']}: unknown sovereign {owner}")
        if entry["status"] == "dependent" and (owner == entry["id"] or status[owner] != "country"):
            raise ValueError(f"{entry['id']}: a dependent territory needs a sovereign state")
    for entry in document["countries"] + document["disputed_areas"]:
        for ring in (ring for rings in entry["polygons"] for ring in rings):
            if _jumps(ring):
                raise ValueError(f"{entry['id']}: an edge crosses the 180 degree meridian")


def run(context):
    document = build(context)
    _check(document)
    text = json.dumps(document, separators=(",", ":"), ensure_ascii=True)
    target = context.data / "countries.json"
    if not target.exists() or target.read_text() != text:
        target.write_text(text)
    raster = polyfill.fill([entry["polygons"] for entry in document["countries"]])
    np.save(context.work("country-raster.npy"), raster)
    points = sum(len(ring) for entry in document["countries"] for rings in entry["polygons"] for ring in rings)
    disputed_points = sum(len(ring) for entry in document["disputed_areas"]
                          for rings in entry["polygons"] for ring in rings)
    statuses = {}
    for entry in document["countries"]:
        statuses[entry["status"]] = statuses.get(entry["status"], 0) + 1
    print(f"  {len(document['countries'])} countries {statuses}, "
          f"{len(document['disputed_areas'])} disputed areas, "
          f"{points} + {disputed_points} polygon points, {len(text) / 1e6:.1f} MB", flush=True)
