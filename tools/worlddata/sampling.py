"""Sampling of global rasters and vector layers at the world grid's fields.

Every field is sampled at its centre. Odd rows are shifted east by half a
field, so a raster of twice the grid's width, whose pixel k is centred on
longitude -180 + k * 180 / WIDTH, holds every field centre: field (column,
row) is pixel 2 * column + row % 2 of that row ("double-width raster").
"""
import os

import numpy as np
from osgeo import gdal, ogr

import grid

gdal.UseExceptions()
os.environ.setdefault("OGR_GEOJSON_MAX_OBJ_SIZE", "0")
os.environ.setdefault("SHAPE_RESTORE_SHX", "YES")

DOUBLE_WIDTH = 2 * grid.WIDTH
FIELD_DEGREES = 360.0 / grid.WIDTH
ROW_DEGREES = 180.0 / grid.HEIGHT


def fields_from_double(raster):
    """HEIGHT x WIDTH field values from a HEIGHT x DOUBLE_WIDTH raster."""
    out = np.empty((grid.HEIGHT, grid.WIDTH), dtype=raster.dtype)
    out[0::2] = raster[0::2, 0::2]
    out[1::2] = raster[1::2, 1::2]
    return out


def sample_image(image):
    """Nearest-pixel samples of an equirectangular image covering the whole
    globe (row 0 at 90 N, column 0 at 180 W) at every field centre."""
    height, width = image.shape[:2]
    lat = grid.row_latitudes()
    ys = np.clip(((90.0 - lat) / 180.0 * height).astype(np.int64), 0, height - 1)
    out = np.empty((grid.HEIGHT, grid.WIDTH) + image.shape[2:], dtype=image.dtype)
    for parity in (0, 1):
        lon = (np.arange(grid.WIDTH) + 0.5 * parity) * FIELD_DEGREES
        xs = np.floor(lon / 360.0 * width).astype(np.int64) % width
        out[parity::2] = image[ys[parity::2]][:, xs]
    return out


def _burn(path, where, options):
    """Double-width raster (uint8) with 1 where the features of the vector
    file at `path` (optionally filtered by an OGR attribute filter) lie."""
    driver = gdal.GetDriverByName("MEM")
    target = driver.Create("", DOUBLE_WIDTH, grid.HEIGHT, 1, gdal.GDT_Byte)
    half = FIELD_DEGREES / 2.0
    target.SetGeoTransform((-180.0 - half / 2.0, half, 0.0, 90.0, 0.0, -ROW_DEGREES))
    source = ogr.Open(str(path))
    layer = source.GetLayer(0)
    if where:
        layer.SetAttributeFilter(where)
    # The FlightGear shapes carry no projection file; all layers are WGS 84.
    gdal.PushErrorHandler("CPLQuietErrorHandler")
    try:
        gdal.RasterizeLayer(target, [1], layer, burn_values=[1], options=options)
    finally:
        gdal.PopErrorHandler()
    return target.GetRasterBand(1).ReadAsArray()


def rasterize(path, where=None):
    """Fields whose centre lies in a polygon of the vector file at `path`
    (optionally filtered by an OGR attribute filter), as a uint8 mask."""
    return fields_from_double(_burn(path, where, []))


def rasterize_lines(path, where=None):
    """Fields that a line of the vector file at `path` crosses in the field's
    row, as a uint8 mask: a field spans its own pixel of the double-width
    raster and half of each pixel beside it."""
    raster = _burn(path, where, ["ALL_TOUCHED=TRUE"])
    return fields_from_double(raster | np.roll(raster, 1, axis=1) | np.roll(raster, -1, axis=1))
