"""Straits that part an island from the land beside it, kept open on the grid.

The land mask samples the shorelines at field centres, so where a strait is
narrower than about two fields (the Strait of Messina, the Little Belt) the
land fields of both shores can touch and join the island to the mainland,
although the sea still flows around both ends. The landmasses are the pieces
of the globe outside the Natural Earth ocean (lakes the ocean does not reach
lie inside them, so islands in those lakes are no landmasses of their own).
Every land field takes the landmass its centre lies on, or the nearest one
whose centre lies on one; wherever two fields of different landmasses touch
across a strait at least MIN_WIDTH_KM wide in the ocean, one of them becomes
sea, which leaves a channel one field wide between the shores. A landmass counts when
the centre of one of its land fields lies on it, so islets smaller than a
field stay joined.
"""
import json
import math

import numpy as np
from osgeo import gdal, ogr
from scipy import ndimage
from shapely import affinity
from shapely.geometry import box, shape
from shapely.ops import clip_by_rect

import grid
import sampling

OCEAN, LAND = 0, 1
# Antarctica is ice south of this latitude; its shelf edges are left alone.
SOUTH_LIMIT = -60.0
# Straits narrower than this in the Natural Earth ocean stay closed: the grid
# cannot keep every creek open. The ocean draws narrow straits about twice as
# wide as they are (the Little Belt, 0.7 km, is 1.9 km wide in it, Copenhagen's
# harbour, 0.2 km, 0.8 km), so this keeps straits of about 0.5 km and more.
MIN_WIDTH_KM = 1.0
# Half-size, in degrees, of the window in which a strait's width is measured.
CLIP_DEGREES = 0.25
KM_PER_DEGREE = 111.195


def landmass_polygons(ocean_path):
    """The landmasses: the pieces of the globe outside the Natural Earth ocean."""
    ocean = shape(json.loads(ocean_path.read_text())["features"][0]["geometry"])
    land = box(-180.0, -90.0, 180.0, 90.0).difference(ocean)
    return list(getattr(land, "geoms", [land]))


def _landmass_ids(polygons):
    """HEIGHT x WIDTH: 1 + the index of the landmass at each field centre, or 0."""
    target = gdal.GetDriverByName("MEM").Create("", sampling.DOUBLE_WIDTH, grid.HEIGHT, 1, gdal.GDT_Int32)
    half = sampling.FIELD_DEGREES / 2.0
    target.SetGeoTransform((-180.0 - half / 2.0, half, 0.0, 90.0, 0.0, -sampling.ROW_DEGREES))
    source = ogr.GetDriverByName("Memory").CreateDataSource("")
    layer = source.CreateLayer("land")
    layer.CreateField(ogr.FieldDefn("id", ogr.OFTInteger))
    for index, polygon in enumerate(polygons):
        feature = ogr.Feature(layer.GetLayerDefn())
        feature.SetField("id", index + 1)
        feature.SetGeometry(ogr.CreateGeometryFromWkb(polygon.wkb))
        layer.CreateFeature(feature)
    # The layer carries no projection; the ocean and the grid are WGS 84.
    gdal.PushErrorHandler("CPLQuietErrorHandler")
    try:
        gdal.RasterizeLayer(target, [1], layer, options=["ATTRIBUTE=id"])
    finally:
        gdal.PopErrorHandler()
    return sampling.fields_from_double(target.GetRasterBand(1).ReadAsArray())


def _touching(labels):
    """(field, neighbour) flat index pairs of neighbouring land fields of
    different landmasses, each pair once; pairs across the date line are left
    out, since the ocean's landmasses are cut there."""
    height, width = labels.shape
    index = np.arange(height * width).reshape(height, width)
    pairs = []
    label_around, index_around = grid.neighbour_arrays(labels), grid.neighbour_arrays(index)
    # East, south-west and south-east cover every neighbour pair once.
    for direction in (0, 4, 5):
        label_there, index_there = label_around[direction], index_around[direction]
        column_there = index_there % width
        meet = ((labels > 0) & (label_there > 0) & (labels != label_there)
                & (np.abs(column_there - np.arange(width)[None, :]) <= 1))
        pairs.append(np.stack([index[meet], index_there[meet]], axis=1))
    return np.concatenate(pairs)


def _strait_width_km(first, second, lon, lat):
    """Narrowest distance in km between two landmasses near (lon, lat)."""
    window = box(lon - CLIP_DEGREES, lat - CLIP_DEGREES, lon + CLIP_DEGREES, lat + CLIP_DEGREES)
    squeeze = math.cos(math.radians(lat))
    first, second = (affinity.scale(clip_by_rect(p, *window.bounds), squeeze, 1.0, origin=(lon, lat))
                     for p in (first, second))
    if first.is_empty or second.is_empty:
        return math.inf
    return first.distance(second) * KM_PER_DEGREE


def part_landmasses(surface, ocean_path):
    """`surface` (0 ocean, 1 land, 2 lake) with one field of every touching
    pair of landmasses turned into ocean where the strait between them is at
    least MIN_WIDTH_KM wide; also the number of fields changed and of landmass
    pairs parted."""
    polygons = landmass_polygons(ocean_path)
    ids = _landmass_ids(polygons)
    land = surface == LAND
    land[grid.row_latitudes() < SOUTH_LIMIT] = False
    seeds = land & (ids > 0)
    _, (rows, columns) = ndimage.distance_transform_edt(~seeds, return_indices=True)
    labels = np.where(land, ids[rows, columns], 0).ravel()
    size = np.bincount(ids[seeds], minlength=int(ids.max()) + 1)
    touching = {}
    for a, b in _touching(labels.reshape(surface.shape)):
        touching.setdefault((min(labels[a], labels[b]), max(labels[a], labels[b])), []).append((a, b))
    result = surface.copy()
    flat, flat_ids = result.reshape(-1), ids.ravel()
    parted = 0
    for (first, second), pairs in sorted(touching.items()):
        lon, lat = grid.geography(pairs[0][0] % grid.WIDTH, pairs[0][0] // grid.WIDTH)
        if _strait_width_km(polygons[first - 1], polygons[second - 1], lon, lat) < MIN_WIDTH_KM:
            continue
        parted += 1
        for a, b in pairs:
            if flat[a] != LAND or flat[b] != LAND:
                continue
            # The field whose centre lies in the sea goes first, else the one of
            # the larger landmass, so that a small island keeps its fields.
            wet_a, wet_b = flat_ids[a] == 0, flat_ids[b] == 0
            if wet_a != wet_b:
                flat[a if wet_a else b] = OCEAN
            else:
                flat[a if size[labels[a]] >= size[labels[b]] else b] = OCEAN
    return result, int((result != surface).sum()), parted
