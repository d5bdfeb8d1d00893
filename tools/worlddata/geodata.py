"""Reading source geometry and writing it the way the documents store it."""
import json
import pathlib
import subprocess


def usable(ring):
    """A ring the program accepts: at least 4 points, not collapsed."""
    return len(ring) >= 4 and len({tuple(p) for p in ring}) >= 3


def round_polygons(polygons):
    """Polygons with points rounded to 5 decimals; rings that collapse are
    dropped, and a polygon whose outer ring collapses is dropped whole."""
    result = []
    for rings in polygons:
        rounded = [[[round(p[0], 5), round(p[1], 5)] for p in ring] for ring in rings]
        if rounded and usable(rounded[0]):
            result.append([rounded[0]] + [ring for ring in rounded[1:] if usable(ring)])
    return result


def polygon_rings(polygon):
    """The rings of a shapely polygon as lists of (lon, lat)."""
    return [list(ring.coords) for ring in [polygon.exterior] + list(polygon.interiors)]


def geojson_polygons(geometry):
    """Polygons (lists of rings) of a GeoJSON geometry of any polygonal kind."""
    if geometry is None:
        return []
    kind = geometry["type"]
    if kind == "Polygon":
        return [geometry["coordinates"]]
    if kind == "MultiPolygon":
        return list(geometry["coordinates"])
    if kind == "GeometryCollection":
        return [p for g in geometry["geometries"] for p in geojson_polygons(g)]
    return []


def features(path):
    """(properties, polygons) of every feature of a GeoJSON file; a bare
    geometry counts as one feature without properties."""
    document = json.loads(pathlib.Path(path).read_text())
    if document["type"] == "FeatureCollection":
        return [(f.get("properties") or {}, geojson_polygons(f["geometry"]))
                for f in document["features"]]
    return [({}, geojson_polygons(document))]


def naturalearth(context, layer):
    """Features of one unpacked Natural Earth layer."""
    sources = json.loads(context.work("sources.json").read_text())
    return features(sources["naturalearth"][layer])


def gmt_rings(arguments):
    """The rings that `gmt coast ... -M` writes, as lists of (lon, lat)."""
    result = subprocess.run(["gmt", "coast", *arguments, "-M"], check=True,
                            capture_output=True, text=True)
    rings, current = [], []
    for line in result.stdout.splitlines() + [">"]:
        if line.startswith(">"):
            if len(current) >= 4:
                rings.append(current)
            current = []
        elif line.strip():
            current.append(tuple(map(float, line.split()[:2])))
    return rings
