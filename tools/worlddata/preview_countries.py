#!/usr/bin/python3
"""Pictures and area figures of the country grid the program builds.

    /usr/bin/python3 tools/worlddata/preview_countries.py [--cache DIR] [--out PREFIX]

Rebuilds the country grid from data/ the way the program does (polygons,
national waters and land supplements, then enclosed gaps filled; the gap
search here joins diagonal fields too, so a few more gaps stay open than in
the program) and writes PREFIX-world.png and PREFIX-europe.png: every
country in its own colour, its marine water lighter, open water dark. Prints
the grid area of every country over 50 000 km2 against its polygon area.
"""
import argparse
import json
import pathlib
import sys

import numpy as np
from PIL import Image
from scipy import ndimage

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import grid  # noqa: E402
import polyfill  # noqa: E402
from context import Context  # noqa: E402
from stage_waters import water_mask  # noqa: E402

NONE = polyfill.NONE
EARTH_RADIUS_KM = 6371.0088


def apply_spans(cells, spans, condition):
    for row, start, count, owner in spans:
        part = cells[row, start:start + count]
        chosen = condition(row, start, count) & (part == NONE)
        part[chosen] = owner


def build(data, water):
    countries = json.loads((data / "countries.json").read_text())["countries"]
    territories = json.loads((data / "water-territories.json").read_text())
    cells = polyfill.fill([c["polygons"] for c in countries])
    marine = np.zeros(cells.shape, dtype=bool)
    from_water = cells == NONE
    apply_spans(cells, territories["spans"], lambda r, s, n: water[r, s:s + n])
    from_water &= cells != NONE
    for row, start, count, _ in territories["marine_spans"]:
        marine[row, start:start + count] |= from_water[row, start:start + count]
    apply_spans(cells, territories["land_spans"], lambda r, s, n: ~water[r, s:s + n])
    # Enclosed gaps: a component of non-territory that one country surrounds.
    open_field = (cells == NONE) | marine
    labels, count = ndimage.label(open_field, structure=np.ones((3, 3)))
    territory = np.where(open_field, -1, cells.astype(np.int64))
    low = np.full(count + 1, np.iinfo(np.int64).max)
    high = np.full(count + 1, -1)
    for shift in ((0, 1), (0, -1), (1, 0), (-1, 0)):
        neighbour = np.roll(territory, shift, axis=(0, 1))
        touching = open_field & (neighbour >= 0)
        np.minimum.at(low, labels[touching], neighbour[touching])
        np.maximum.at(high, labels[touching], neighbour[touching])
    polar = np.unique(np.concatenate((labels[0], labels[-1])))
    enclosed = (low == high)
    enclosed[polar] = False
    enclosed[0] = False
    fill = enclosed[labels]
    cells[fill] = low[labels[fill]]
    marine[fill] = False
    return countries, cells, marine


def picture(cells, marine, water, prefix):
    colours = np.random.RandomState(7).randint(50, 220, (65536, 3)).astype(np.uint8)
    image = colours[cells]
    image[marine] = (image[marine].astype(np.int32) + 255) // 2
    image[cells == NONE] = np.where(water[cells == NONE, None], (16, 32, 64), (0, 0, 0))
    Image.fromarray(image[::4, ::4]).save(f"{prefix}-world.png")
    west, north = grid.field_at(-12.0, 72.0)
    east, south = grid.field_at(45.0, 34.0)
    Image.fromarray(image[north:south, west:east]).save(f"{prefix}-europe.png")


def ring_area_km2(ring):
    """Spherical area of a longitude/latitude ring."""
    points = np.radians(np.asarray(ring, dtype=np.float64)[:, :2])
    lon, lat = points[:, 0], points[:, 1]
    return abs(np.sum((np.roll(lon, -1) - lon) * (2 + np.sin(lat) + np.sin(np.roll(lat, -1))))) \
        * EARTH_RADIUS_KM ** 2 / 2


def areas(countries, cells, marine):
    edges = np.radians(90.0 - np.arange(grid.HEIGHT + 1) * 180.0 / grid.HEIGHT)
    field_km2 = EARTH_RADIUS_KM ** 2 * (2 * np.pi / grid.WIDTH) * (np.sin(edges[:-1]) - np.sin(edges[1:]))
    territory = np.where(marine, NONE, cells)
    rows = np.broadcast_to(np.arange(grid.HEIGHT)[:, None], cells.shape)
    owned = territory != NONE
    grid_km2 = np.bincount(territory[owned], weights=field_km2[rows[owned]], minlength=len(countries))
    result = []
    for index, country in enumerate(countries):
        real = sum(ring_area_km2(rings[0]) - sum(ring_area_km2(h) for h in rings[1:])
                   for rings in country["polygons"])
        if real > 50000:
            result.append((grid_km2[index] / real - 1, country["id"], grid_km2[index], real))
    return sorted(result, key=lambda figure: -abs(figure[0]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", type=pathlib.Path,
                        default=pathlib.Path.home() / ".cache" / "zalvek-worlddata")
    parser.add_argument("--out", default="countries")
    args = parser.parse_args()
    context = Context.create(args.cache)
    water = water_mask(context)
    countries, cells, marine = build(context.data, water)
    picture(cells, marine, water, args.out)
    figures = areas(countries, cells, marine)
    print(f"{len(figures)} countries over 50 000 km2; the ten furthest from their real area:")
    for error, code, on_grid, real in figures[:10]:
        print(f"  {code}: grid {on_grid:,.0f} km2, real {real:,.0f} km2 ({error * 100:+.1f} %)")


if __name__ == "__main__":
    main()
