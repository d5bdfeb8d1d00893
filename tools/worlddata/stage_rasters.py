"""Stage rasters: samples every source raster and layer at the field centres.

Input: work/sources.json. Output: work/rasters/*.npy, one HEIGHT x WIDTH
array per quantity:
  surface      GSHHG full-resolution shorelines: 0 ocean, 1 land, 2 lake; sea
               cut off by a strait or fjord narrower than a field is joined
               along the Natural Earth ocean (channels.py), and land fields of
               two landmasses that touch across a strait are parted (straits.py);
               shores along one row for dozens of fields are notched (shores.py)
  elevation    metres above sea level (SRTM relief, 2 arc-minutes; 0 below it)
  below_sea    1 where the SRTM relief lies below sea level (the sea included)
  relief       metres between the highest and lowest point around the field
  colour       RGB of the true-colour Earth texture, averaged over about 15 km
               without the pixels tinted by small lakes and wet ground
  tint         share (0..255) of those water-tinted pixels around the field
  temp_jul, temp_dec, precip_jul, precip_dec   climate maps, grey 0..255
               (brighter is warmer or wetter)
  urban        Natural Earth urban areas
  glacier      Natural Earth glaciers and Antarctic ice shelves
  big_river    fields crossed by a Natural Earth river of width class 2 or more
  wet_region   Natural Earth wetland regions (1: Pantanal, Sundarbans ...) and
               delta regions (2: the Danube, Volga, Lena and Niger deltas ...)
  settlement   density of GeoNames places around the field (places per
               field, smoothed over about 30 km), a proxy for farmed land
"""
import concurrent.futures
import glob
import json
import pathlib
import subprocess

import numpy as np
from PIL import Image
from scipy import ndimage

import channels
import grid
import sampling
import shores
import straits
from river_ranks import WIDE_RANK

Image.MAX_IMAGE_PIXELS = None
MARBLE_EARTH = "maps/earth"

# Grey value of the SRTM relief tiles -> metres; the tiles are non-linear.
RELIEF_GREY = [100, 130, 150, 170, 190, 210, 230, 255]
RELIEF_METRES = [24, 241, 567, 987, 1993, 3764, 5238, 8000]
# Grey of the SRTM relief tiles below which land lies below sea level (the
# shores of the Caspian Sea, at -28 m, are 87; the sea-level contour is 95).
SEA_LEVEL_GREY = 95
# Half-width, in double-width raster pixels, of the land mask across the date line.
SEAM_PIXELS = 64
# Radius, in relief pixels (about 3.7 km), of the window for local relief.
RELIEF_RADIUS = 3
# Window, in texture pixels (about 5 km), of the colour average.
COLOUR_WINDOW = 3
# Smoothing radius, in climate map pixels (about 18 km), of the climate maps.
CLIMATE_SIGMA = 3.0
# Smoothing radius, in fields, of the settlement density.
SETTLEMENT_SIGMA = 6.0



def _mosaic(folder, extension, mode):
    rows = sorted(glob.glob(str(folder / "*")))
    return np.concatenate([
        np.concatenate([np.asarray(Image.open(tile).convert(mode))
                        for tile in sorted(glob.glob(row + "/*." + extension))], axis=1)
        for row in rows if pathlib.Path(row).is_dir()], axis=0)


def _gmt_landmask(west, pixels, rows, path):
    """GSHHG mask (0 ocean, 1 land, 2 lake) of the rows [first, last) at
    `pixels` nodes of the double-width raster eastward from longitude `west`.
    GMT counts the nodes on the edges of its region as inside the polygons it
    clips there, so the mask is made one row larger on each side (where the
    globe has one) and those rows are dropped."""
    first, last = rows
    above, below = int(first > 0), int(last < grid.HEIGHT)
    half = sampling.FIELD_DEGREES / 2.0
    north = 90.0 - (first - above + 0.5) * sampling.ROW_DEGREES
    south = 90.0 - (last + below - 0.5) * sampling.ROW_DEGREES
    east = west + (pixels - 1) * half
    subprocess.run(["gmt", "grdlandmask", f"-R{west!r}/{east!r}/{south!r}/{north!r}",
                    f"-I{half!r}/{sampling.ROW_DEGREES!r}", "-Df", "-N0/1/2/1/2",
                    f"-G{path}=nb"], check=True)
    raw = subprocess.run(["gmt", "grd2xyz", str(path), "-ZTLc"], check=True,
                         capture_output=True).stdout
    path.unlink()
    mask = np.frombuffer(raw, dtype=np.uint8).reshape(last - first + above + below, pixels)
    return mask[above:above + last - first]


def _landmask_band(rows, folder):
    """GSHHG mask for the rows [first, last) at the double-width raster. The
    region of the whole globe has its edges at the date line (see
    _gmt_landmask); the columns beside it come from a second mask in which
    they are inner nodes."""
    first, _ = rows
    half = sampling.FIELD_DEGREES / 2.0
    mask = _gmt_landmask(-180.0, sampling.DOUBLE_WIDTH, rows, folder / f"landmask-{first}.nc").copy()
    seam = _gmt_landmask(180.0 - SEAM_PIXELS * half, 2 * SEAM_PIXELS + 1, rows,
                         folder / f"landmask-seam-{first}.nc")
    mask[:, -(SEAM_PIXELS - 1):] = seam[:, 1:SEAM_PIXELS]
    mask[:, :SEAM_PIXELS] = seam[:, SEAM_PIXELS:2 * SEAM_PIXELS]
    return mask


def landmask(folder):
    bands = np.linspace(0, grid.HEIGHT, 9).astype(int)
    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        parts = list(pool.map(lambda rows: _landmask_band(rows, folder),
                              zip(bands[:-1], bands[1:])))
    return sampling.fields_from_double(np.concatenate(parts, axis=0))


def relief(marble):
    grey = _mosaic(marble / MARBLE_EARTH / "srtm/3", "jpg", "L").astype(np.float32)
    metres = np.interp(grey, RELIEF_GREY, RELIEF_METRES, left=0.0).astype(np.float32)
    footprint = np.hypot(*np.mgrid[-RELIEF_RADIUS:RELIEF_RADIUS + 1,
                                   -RELIEF_RADIUS:RELIEF_RADIUS + 1]) <= RELIEF_RADIUS + 0.01
    high = ndimage.maximum_filter(metres, footprint=footprint, mode="wrap")
    low = ndimage.minimum_filter(metres, footprint=footprint, mode="wrap")
    return (sampling.sample_image(metres).astype(np.int16),
            sampling.sample_image(high - low).astype(np.int16),
            sampling.sample_image((grey < SEA_LEVEL_GREY).astype(np.uint8)))


def colour(path):
    """Averaged land colour and water-tint share of the colour texture. The
    texture paints small lakes and wet ground in blue, which would otherwise
    speckle the land classes."""
    rgb = np.asarray(Image.open(path).convert("RGB")).astype(np.float32)
    r, g, b = rgb[..., 0], rgb[..., 1], rgb[..., 2]
    tinted = ((b > r + 10) & (b > g - 15)).astype(np.float32)
    clear = 1.0 - tinted

    def average(values):
        return ndimage.uniform_filter(values, COLOUR_WINDOW, mode=("nearest", "wrap"))

    weight = np.maximum(average(clear), 1e-3)
    mean = np.stack([average(rgb[..., i] * clear) / weight for i in range(3)], axis=-1)
    share = ndimage.uniform_filter(tinted, 3 * COLOUR_WINDOW, mode=("nearest", "wrap"))
    return (sampling.sample_image(mean.clip(0, 255).astype(np.uint8)),
            sampling.sample_image((share * 255).astype(np.uint8)))


def climate_map(path):
    """A climate map, softened so that its coarse cells leave no straight
    edges in the classes derived from it."""
    grey = np.asarray(Image.open(path).convert("L")).astype(np.float32)
    smooth = ndimage.gaussian_filter(grey, CLIMATE_SIGMA, mode=("nearest", "wrap"))
    return np.rint(smooth).astype(np.uint8)


def settlement(places):
    counts = np.zeros((grid.HEIGHT, grid.WIDTH), dtype=np.float32)
    for place in places:
        lon, lat = place["loc"]["coordinates"]
        column, row = grid.field_at(lon, lat)
        counts[row, column] += 1.0
    smooth = ndimage.gaussian_filter(counts, SETTLEMENT_SIGMA, mode=("nearest", "wrap"))
    return (smooth * 1000.0).clip(0, 65535).astype(np.uint16)


def run(context):
    sources = json.loads(context.work("sources.json").read_text())
    marble = pathlib.Path(sources["marble"])
    flightgear = pathlib.Path(sources["flightgear"])
    ne = sources["naturalearth"]
    out = context.work("rasters")
    out.mkdir(exist_ok=True)

    def save(name, array):
        np.save(out / (name + ".npy"), array)
        print(f"  {name}", flush=True)

    surface, changed, chains = channels.connect_narrow_sea(
        landmask(out), pathlib.Path(ne["ne_10m_ocean"]))
    print(f"  narrow sea: {chains} chains of {changed} fields", flush=True)
    surface, changed, parted = straits.part_landmasses(surface, pathlib.Path(ne["ne_10m_ocean"]))
    print(f"  straits: {parted} islands parted from the land beside them by {changed} fields", flush=True)
    surface, stretches, changed = shores.break_straight_shores(surface)
    print(f"  straight shores: {stretches} stretches along a row broken up by {changed} fields", flush=True)
    save("surface", surface)
    elevation, local, below_sea = relief(marble)
    save("elevation", elevation)
    save("relief", local)
    save("below_sea", below_sea)
    mean, tint = colour(flightgear / "Textures/Globe/globe_colors.jpg")
    save("colour", mean)
    save("tint", tint)
    climate = marble / MARBLE_EARTH
    for month, folder in (("jul", "july"), ("dec", "dec")):
        for quantity in ("temp", "precip"):
            image = climate / f"{quantity}-{folder}/{quantity}-{folder}.jpg"
            save(f"{quantity}_{month}", sampling.sample_image(climate_map(image)))
    save("urban", sampling.rasterize(flightgear / "Geodata/ne_10m_urban_areas.shp"))
    regions = ne["ne_10m_geography_regions_polys"]
    save("wet_region", np.maximum(sampling.rasterize(regions, where="featurecla = 'Wetlands'"),
                                  2 * sampling.rasterize(regions, where="featurecla = 'Delta'")))
    save("settlement", settlement(json.loads(context.work("places.json").read_text())))
    save("big_river", sampling.rasterize_lines(ne["ne_10m_rivers_lake_centerlines"],
                                               where=f"featurecla = 'River' AND scalerank <= {WIDE_RANK}"))
    save("glacier", sampling.rasterize(ne["ne_10m_glaciated_areas"])
         | sampling.rasterize(ne["ne_10m_antarctic_ice_shelves_polys"]))
