#!/usr/bin/python3
"""Renders the generated terrain to PNG pictures for a visual check.

    /usr/bin/python3 tools/worlddata/preview.py [--cache DIR] [--out DIR]

Writes world.png (whole Earth), europe.png and austria.png (one pixel per
field, enlarged), with rivers drawn in blue where the rivers stage has run.
"""
import argparse
import pathlib
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import grid  # noqa: E402
from context import Context  # noqa: E402

PALETTE = np.array([
    (170, 190, 110),  # plain
    (40, 100, 45),    # forest
    (185, 140, 85),   # hills
    (120, 95, 80),    # mountain
    (200, 40, 40),    # city
    (40, 80, 150),    # water
    (215, 200, 120),  # farmland
    (80, 150, 140),   # wetland
    (235, 210, 150),  # desert
    (245, 245, 250),  # ice
    (135, 150, 70),   # scrub
], dtype=np.uint8)

VIEWS = {  # name: (west, east, south, north, enlargement)
    "world": (-180, 180, -90, 90, 0),
    "europe": (-12, 45, 34, 62, 1),
    "austria": (9, 19.5, 45.5, 49.5, 4),
}


def crop(values, west, east, south, north):
    c0, r0 = grid.field_at(west, north)
    c1, r1 = grid.field_at(east, south)
    return values[r0:r1 + 1, c0:c1 + 1]


def render(terrain, rivers, view):
    west, east, south, north, enlarge = view
    picture = PALETTE[terrain]
    if rivers is not None:
        picture[rivers > 0] = (20, 60, 230)
    if enlarge == 0:
        return Image.fromarray(picture[::4, ::4])
    part = crop(picture, west, east, south, north)
    return Image.fromarray(part).resize((part.shape[1] * enlarge, part.shape[0] * enlarge),
                                        Image.NEAREST)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", default=pathlib.Path.home() / ".cache" / "zalvek-worlddata")
    parser.add_argument("--out", type=pathlib.Path, default=pathlib.Path("preview"))
    args = parser.parse_args()
    context = Context.create(args.cache)
    terrain = np.load(context.work("terrain.npy"))
    river_path = context.work("river-fields.npy")
    rivers = np.load(river_path) if river_path.exists() else None
    args.out.mkdir(parents=True, exist_ok=True)
    for name, view in VIEWS.items():
        render(terrain, rivers, view).save(args.out / f"{name}.png")
        print(args.out / f"{name}.png")


if __name__ == "__main__":
    main()
