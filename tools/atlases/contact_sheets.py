#!/usr/bin/python3
"""Writes PNG contact sheets of the committed atlases for a person to look at.

The terrain sheet samples the atlas the way the map renderer does (hexagon
texture window over 78 % of a cell, bilinear filtering without mipmaps), so
the legend icon at 34 pixels and the detail tiles look here as they do on
screen.

Usage: contact_sheets.py [--data DIR] [--out DIR]
"""

import argparse
import json
import math
import os

import numpy as np
from PIL import Image, ImageDraw

from bmp import read_bmp
from terrain import COLUMNS, TERRAIN_COLOURS

CELL = 256
BACKGROUND = (19, 31, 34)
TEXT = (220, 229, 224)
SQRT3 = math.sqrt(3.0)


def terrain_variation(q, r):
    """The per-field variation value of the map renderer (unsigned 32 bits)."""
    mask = 0xFFFFFFFF
    value = ((q * 2654435769) & mask) ^ ((r * 2246822507) & mask)
    value ^= value >> 16
    value = (value * 2146121005) & mask
    value ^= value >> 15
    return value


def cell_of(terrain, variation):
    return 11 if terrain == 1 and variation % 3 == 1 else terrain


def variant_uv(u, v, variation, mirror):
    x, y = u - 0.5, v - 0.5
    if mirror and variation & 0x10:
        x = -x
    shift_x = ((variation >> 8) % 3 - 1) * 0.015
    shift_y = ((variation >> 12) % 3 - 1) * 0.015
    return x * 0.94 + 0.5 + shift_x, y * 0.94 + 0.5 + shift_y


def bilinear(texture, px, py):
    """Samples texel coordinates (texel centres at +0.5) with clamped bilinear filtering."""
    height, width = texture.shape[:2]
    x = np.clip(px - 0.5, 0, width - 1)
    y = np.clip(py - 0.5, 0, height - 1)
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    x1, y1 = np.minimum(x0 + 1, width - 1), np.minimum(y0 + 1, height - 1)
    fx, fy = (x - x0)[..., None], (y - y0)[..., None]
    t = texture.astype(np.float64)
    top = t[y0, x0] * (1 - fx) + t[y0, x1] * fx
    bottom = t[y1, x0] * (1 - fx) + t[y1, x1] * fx
    return top * (1 - fy) + bottom * fy


def draw_hex(canvas, atlas, terrain, cx, cy, radius, variation):
    """Draws one textured pointy-top hexagon of corner radius `radius` on canvas."""
    reach = int(math.ceil(radius)) + 1
    ys, xs = np.mgrid[int(cy) - reach:int(cy) + reach + 1, int(cx) - reach:int(cx) + reach + 1]
    ys = ys.astype(np.float64)
    xs = xs.astype(np.float64)
    dx, dy = xs + 0.5 - cx, ys + 0.5 - cy
    inside = (np.abs(dx) <= radius * SQRT3 / 2) & (np.abs(dy) + np.abs(dx) / SQRT3 <= radius)
    inside &= (ys >= 0) & (xs >= 0) & (ys < canvas.shape[0]) & (xs < canvas.shape[1])
    extent = 2 * radius / 0.78
    u, v = dx / extent + 0.5, dy / extent + 0.5
    if terrain in (2, 6):
        u, v = variant_uv(u, v, variation, terrain == 6)
    cell = cell_of(terrain, variation)
    row, column = divmod(cell, COLUMNS)
    colour = bilinear(atlas, (column + u) * CELL, (row + v) * CELL)
    canvas[ys[inside].astype(int), xs[inside].astype(int)] = colour[inside][:, :3]


def terrain_sheet(atlas):
    """One row per cell: flat colour, icon at 34 px, 80 px, the cell, a detail patch."""
    row_height, patch_radius = 276, 34
    width = 900
    canvas = np.zeros((row_height * 12 + 10, width, 3))
    canvas[:] = BACKGROUND
    labels = []
    for cell in range(12):
        terrain = cell if cell < 11 else 1
        name, colour = TERRAIN_COLOURS[terrain]
        top = cell * row_height + 10
        canvas[top + 30:top + 90, 10:70] = colour
        draw_hex(canvas, atlas, terrain, 110, top + 60, 17, 0)
        draw_hex(canvas, atlas, terrain, 200, top + 60, 40, 0)
        row, column = divmod(cell, COLUMNS)
        tile = atlas[row * CELL:(row + 1) * CELL, column * CELL:(column + 1) * CELL, :3]
        canvas[top:top + CELL, 260:260 + CELL] = tile
        for r in range(3):
            for q in range(5):
                x = 560 + patch_radius * SQRT3 * (q + 0.5 * (r % 2)) + 30
                y = top + 40 + 1.5 * patch_radius * r
                variation = terrain_variation(q - r // 2, r)
                draw_hex(canvas, atlas, terrain, x, y, patch_radius, variation)
        mean = tile.reshape(-1, 3).mean(0)
        labels.append((top, f"{cell} {name}", f"mean {mean.round().astype(int).tolist()}",
                       f"flat {list(colour)}"))
        # Outline of the hexagon that the renderer lays over the cell.
        labels.append(("hex", 260 + CELL / 2, top + CELL / 2, 0.78 * CELL / 2))
    image = Image.fromarray(np.clip(canvas, 0, 255).astype(np.uint8))
    draw = ImageDraw.Draw(image)
    for entry in labels:
        if entry[0] == "hex":
            _, cx, cy, radius = entry
            corners = [(cx + radius * math.cos(math.radians(60 * i - 90)),
                        cy + radius * math.sin(math.radians(60 * i - 90))) for i in range(7)]
            draw.line(corners, fill=(255, 255, 255), width=1)
            continue
        top, *lines = entry
        for i, line in enumerate(lines):
            draw.text((10, top + 100 + 14 * i), line, fill=TEXT)
    return image


def legend_sheet(atlas):
    """All twelve cells as 34-pixel legend icons, also enlarged four times."""
    zoom = 4
    canvas = np.zeros((60, 12 * 44 + 10, 3))
    canvas[:] = BACKGROUND
    for cell in range(12):
        terrain = cell if cell < 11 else 1
        draw_hex(canvas, atlas, terrain, 27 + cell * 44, 30, 17, 1 if cell == 11 else 0)
    small = Image.fromarray(np.clip(canvas, 0, 255).astype(np.uint8))
    large = small.resize((small.width * zoom, small.height * zoom), Image.NEAREST)
    sheet = Image.new("RGB", (large.width, small.height + large.height), BACKGROUND)
    sheet.paste(small, (0, 0))
    sheet.paste(large, (0, small.height))
    return sheet


def checker(width, height, step=16):
    ys, xs = np.mgrid[0:height, 0:width]
    light = ((ys // step + xs // step) % 2).astype(bool)
    out = np.empty((height, width, 3))
    out[:] = (150, 150, 150)
    out[light] = (200, 200, 200)
    return out


def composite(canvas, sprite, x, y):
    """Alpha-blends an RGBA sprite onto a float RGB canvas (straight alpha)."""
    h, w = sprite.shape[:2]
    alpha = sprite[..., 3:4].astype(np.float64) / 255
    region = canvas[y:y + h, x:x + w]
    canvas[y:y + h, x:x + w] = region * (1 - alpha) + sprite[..., :3] * alpha


def scaled(sprite, size):
    """Scales an RGBA sprite the way a linear-filtered texture copy does."""
    ys = (np.arange(size) + 0.5) * sprite.shape[0] / size
    xs = (np.arange(size) + 0.5) * sprite.shape[1] / size
    py, px = np.meshgrid(ys, xs, indexing="ij")
    return np.clip(bilinear(sprite, px, py), 0, 255).astype(np.uint8)


def city_sheet(marker, sizes):
    sprites = [("marker", marker)] + [
        (f"class {i}", sizes[:, i * CELL:(i + 1) * CELL]) for i in range(4)]
    pixel_sizes = [14, 20, 28, 40, 70, 140]
    grounds = [TERRAIN_COLOURS[i][1] for i in (0, 1, 5, 8, 9)]
    band = sum(pixel_sizes) + 8 * len(pixel_sizes) + 20
    width = 30 + CELL + 20 + band
    height = len(sprites) * (CELL + 20) + 20
    canvas = np.zeros((height, width, 3))
    canvas[:] = BACKGROUND
    for i, (_, sprite) in enumerate(sprites):
        top = 20 + i * (CELL + 20)
        canvas[top:top + CELL, 30:30 + CELL] = checker(CELL, CELL)
        composite(canvas, sprite, 30, top)
        strip_height = CELL // len(grounds)
        for g, ground in enumerate(grounds):
            y0 = top + g * strip_height
            canvas[y0:y0 + strip_height, 30 + CELL + 20:width - 10] = ground
            x = 30 + CELL + 30
            for size in pixel_sizes:
                if size <= strip_height:
                    composite(canvas, scaled(sprite, size), x, y0 + (strip_height - size) // 2)
                x += size + 8
        composite(canvas, scaled(sprite, 140), width - 160, top + 40)
    image = Image.fromarray(np.clip(canvas, 0, 255).astype(np.uint8))
    draw = ImageDraw.Draw(image)
    for i, (name, _) in enumerate(sprites):
        draw.text((30, 4 + i * (CELL + 20)), name, fill=TEXT)
    return image


def flag_sheet(flags, ids):
    per_row, zoom = 16, 2
    cell_w, cell_h = 32 * zoom + 8, 24 * zoom + 16
    rows = math.ceil(len(ids) / per_row)
    image = Image.new("RGB", (per_row * cell_w + 8, rows * cell_h + 8), BACKGROUND)
    draw = ImageDraw.Draw(image)
    for i, code in enumerate(ids):
        row, column = divmod(i, per_row)
        flag = Image.fromarray(flags[row * 24:(row + 1) * 24, column * 32:(column + 1) * 32, :3])
        x, y = 8 + column * cell_w, 4 + row * cell_h
        image.paste(flag.resize((32 * zoom, 24 * zoom), Image.NEAREST), (x, y))
        draw.text((x, y + 24 * zoom + 2), code, fill=TEXT)
    return image


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(here, "..", "..", "data"))
    parser.add_argument("--out", default=os.path.expanduser("~/.cache/zalvek-atlases/sheets"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    data = args.data
    atlas = read_bmp(os.path.join(data, "terrain-icons-v4.bmp"))
    terrain_sheet(atlas).save(os.path.join(args.out, "terrain.png"))
    legend_sheet(atlas).save(os.path.join(args.out, "terrain-legend.png"))
    city_sheet(read_bmp(os.path.join(data, "city-marker.bmp")),
               read_bmp(os.path.join(data, "city-size-markers.bmp"))).save(
        os.path.join(args.out, "cities.png"))
    with open(os.path.join(data, "flags.json"), encoding="utf-8") as source:
        ids = json.load(source)
    flag_sheet(read_bmp(os.path.join(data, "flags.bmp")), ids).save(
        os.path.join(args.out, "flags.png"))
    print(f"contact sheets written to {args.out}")


if __name__ == "__main__":
    main()
