"""Marginal seas that Natural Earth leaves out, from their published limits.

A shelf sea is bounded by lines between headlands (the limits of the
neighbouring seas, listed in shelf-seas.tsv) and, towards the ocean, by the
edge of the continental shelf: the sea in the limits whose relief tiles show
it shallower than the shelf break. The points of a limit that lie inland only
lead the outline along a coast, which the Natural Earth ocean then cuts.
"""
import glob
import pathlib

import numpy as np
from osgeo import gdal, ogr, osr
from PIL import Image
from shapely import wkt
from shapely.geometry import Polygon
from shapely.ops import clip_by_rect, unary_union

import geodata
import names

# Grey of the relief tiles from which the sea floor lies on the shelf (the
# Celtic Sea at 100 to 150 m is 71 to 76, the ocean beyond the slope below 65);
# below SEA_LEVEL_GREY the tiles show the sea.
SHELF_GREY = 68
SEA_LEVEL_GREY = 95
RELIEF_TILES = "maps/earth/srtm/3"
# Outline points closer than this many degrees are merged.
SIMPLIFY_DEGREES = 0.01


def _relief_window(marble, west, south, east, north):
    """Grey relief tiles of a window and the degrees per pixel."""
    rows = sorted(p for p in glob.glob(str(pathlib.Path(marble) / RELIEF_TILES / "*")) if pathlib.Path(p).is_dir())
    grey = np.concatenate([np.concatenate([np.asarray(Image.open(tile).convert("L"))
                                           for tile in sorted(glob.glob(row + "/*.jpg"))], axis=1)
                           for row in rows], axis=0)
    step = 360.0 / grey.shape[1]
    top, bottom = int((90.0 - north) / step), int(np.ceil((90.0 - south) / step))
    left, right = int((west + 180.0) / step), int(np.ceil((east + 180.0) / step))
    return grey[top:bottom, left:right], (-180.0 + left * step, step, 90.0 - top * step)


def shelf_outline(marble, limits):
    """The shelf within `limits` (a shapely polygon) as a shapely geometry."""
    west, south, east, north = limits.bounds
    grey, (left, step, top) = _relief_window(marble, west, south, east, north)
    shelf = ((grey >= SHELF_GREY) & (grey < SEA_LEVEL_GREY)).astype(np.uint8)
    raster = gdal.GetDriverByName("MEM").Create("", shelf.shape[1], shelf.shape[0], 1, gdal.GDT_Byte)
    raster.SetGeoTransform((left, step, 0.0, top, 0.0, -step))
    raster.GetRasterBand(1).WriteArray(shelf)
    reference = osr.SpatialReference()
    reference.ImportFromEPSG(4326)
    source = ogr.GetDriverByName("Memory").CreateDataSource("")  # owns the layer: keep it alive
    layer = source.CreateLayer("shelf", reference)
    layer.CreateField(ogr.FieldDefn("value", ogr.OFTInteger))
    gdal.Polygonize(raster.GetRasterBand(1), raster.GetRasterBand(1), layer, 0)
    pieces = [wkt.loads(feature.GetGeometryRef().ExportToWkt()) for feature in layer
              if feature.GetField("value") == 1]
    return unary_union(pieces).intersection(limits)


def _apart(ring, bounds):
    points = np.asarray(ring)[:, :2]
    west, south, east, north = bounds
    return points[:, 0].max() < west or points[:, 0].min() > east or points[:, 1].max() < south \
        or points[:, 1].min() > north


def shelf_seas(marble, ocean):
    """Sea areas (English name, kind, polygons) of shelf-seas.tsv, cut to
    the Natural Earth ocean (`ocean`: its polygons as lists of rings)."""
    areas = []
    for name, kind, points in names.read_table("shelf-seas.tsv", "\t", 3):
        limits = Polygon([tuple(map(float, point.split(","))) for point in points.split(";")])
        water = unary_union([clip_by_rect(Polygon(rings[0], rings[1:]), *limits.bounds) for rings in ocean
                             if not _apart(rings[0], limits.bounds)])
        sea = shelf_outline(marble, limits).intersection(water).simplify(SIMPLIFY_DEGREES)
        parts = [sea] if sea.geom_type == "Polygon" else [g for g in getattr(sea, "geoms", ())
                                                          if g.geom_type == "Polygon"]
        # The sea is its largest piece of shelf; scraps beside the limits are none.
        parts = [p for p in parts if p.area >= 0.05 * max(q.area for q in parts)]
        areas.append((name, kind, [geodata.polygon_rings(p) for p in parts]))
    return areas
