"""Terrain atlas: 4 x 3 cells of 256 x 256, one texture per terrain.

Cells 0-10 follow the terrain order (plain, forest, hills, mountain, city,
water, farmland, wetland, desert, ice, scrub); cell 11 is a second forest.
Each texture is periodic and its mean colour equals the flat terrain colour,
so the textured detail view and the flat overview agree. Shapes are kept at
ten pixels and more so they survive the strong minification of the legend
icons (a cell shrinks to about 44 pixels there).
"""

import numpy as np

from noise import (SIZE, blob_noise, fbm, grid, jittered_points, match_mean, normalise,
                   ramp, shade, stamp, to_rgba, wrapped_delta)

# Flat terrain colours of the map, in terrain order.
TERRAIN_COLOURS = [
    ("plain", (111, 133, 91)),
    ("forest", (50, 88, 70)),
    ("hills", (153, 141, 102)),
    ("mountain", (120, 130, 134)),
    ("city", (145, 139, 121)),
    ("water", (56, 108, 139)),
    ("farmland", (173, 164, 101)),
    ("wetland", (74, 118, 113)),
    ("desert", (200, 175, 124)),
    ("ice", (205, 222, 225)),
    ("scrub", (134, 143, 99)),
]

COLUMNS, ROWS = 4, 3
SEED = 4404


def _grass(rng, tone, patch=0.10, blades=0.05):
    """Brightness field of grass: small tufts plus fine vertical blades.

    Nothing at the scale of a whole field, which would repeat visibly from
    one field to the next.
    """
    field = 1.0 + patch * fbm(rng, [(7, 1.0), (3, 0.5)])
    field += blades * blob_noise(rng, 1.2, stretch=(3.0, 1.0))
    return tone[None, None, :] * field[..., None]


def plain(rng):
    base = _grass(rng, np.array([111.0, 133.0, 91.0]), patch=0.07, blades=0.06)
    dry = normalise(blob_noise(rng, 5)) > 0.72
    base[dry] *= np.array([1.08, 1.04, 0.94])
    return base


def _canopy(rng, spacing, conifer_share, radius_range):
    """Tree crowns as a height field plus a per-crown colour factor."""
    height = np.zeros((SIZE, SIZE))
    tint = np.ones((SIZE, SIZE))
    ys, xs = jittered_points(rng, spacing, 0.42)
    order = rng.permutation(len(ys))
    for i in order:
        radius = rng.uniform(*radius_range)
        if rng.random() < conifer_share:
            radius *= 0.8
            profile = lambda r, top=radius: top * (1.0 - r) * 1.6
        else:
            profile = lambda r, top=radius: top * np.sqrt(1.0 - r * r)
        before = height.copy()
        index, inside = stamp(height, ys[i], xs[i], radius, profile)
        raised = inside & (height[index] > before[index])
        window = tint[index]
        window[raised] = rng.uniform(0.86, 1.12)
        tint[index] = window
    return height, tint


def forest(rng, conifer_share=0.15):
    height, tint = _canopy(rng, 19.0, conifer_share, (9.0, 14.0))
    light = shade(height, 0.55)
    leaves = 1.0 + 0.07 * blob_noise(rng, 1.3)
    gap = height < 0.5
    value = np.clip((light - 0.35) * 0.75, 0, 1.2) * tint * leaves
    value[gap] = 0.05
    rgb = ramp(value, [(0.0, (12, 30, 24)), (0.35, (34, 70, 52)),
                       (0.7, (58, 102, 72)), (1.1, (110, 150, 92))])
    return rgb


def forest_mixed(rng):
    return forest(rng, conifer_share=0.55)


def _relief(light, contrast):
    """Maps shading around 1 into 0..1 without clipping steep slopes flat."""
    return 0.5 + 0.5 * np.tanh((light - 1.0) * contrast)


def hills(rng):
    """Rolling ground of many gentle mounds, so that a hill country stays calm."""
    y, x = grid()
    height = np.zeros((SIZE, SIZE))
    for cy, cx in zip(*jittered_points(rng, 56.0, 0.35)):
        radius = rng.uniform(26.0, 36.0)
        d = np.hypot(wrapped_delta(y, cy), wrapped_delta(x, cx)) / radius
        height += rng.uniform(0.7, 1.0) * np.where(d < 1, 0.5 + 0.5 * np.cos(np.pi * d), 0)
    height = 20.0 * height + 2.0 * fbm(rng, [(20, 1.0), (8, 0.3)])
    grass = 1.0 + 0.04 * fbm(rng, [(6, 1.0), (2, 0.5)])
    value = _relief(shade(height, 1.0), 1.4) * grass
    return ramp(value, [(0.0, (92, 86, 58)), (0.5, (153, 141, 102)), (1.0, (218, 204, 152))])


def mountain(rng):
    """Rough rock between ridges of two sizes, snow on the highest crests, lit from the north-west."""
    height = sum(weight * np.clip(1.0 - np.abs(blob_noise(rng, sigma)), 0, 1) ** 2
                 for sigma, weight in [(24, 1.0), (12, 0.45)])
    height = normalise(height) + 0.06 * fbm(rng, [(8, 1.0), (4, 0.5), (2, 0.25)])
    light = shade(70.0 * height, 1.0)
    rgb = ramp(_relief(light, 1.5),
               [(0.0, (44, 50, 58)), (0.5, (118, 126, 132)), (1.0, (200, 204, 206))])
    snow = np.clip((height - np.quantile(height, 0.86)) / 0.05, 0, 1)[..., None]
    snow_rgb = ramp(_relief(light, 1.2), [(0.0, (140, 158, 182)), (1.0, (250, 252, 255))])
    return rgb * (1 - snow) + snow_rgb * snow


def city(rng):
    block = 32
    y, x = grid()
    rgb = np.empty((SIZE, SIZE, 3))
    rgb[:] = (172, 166, 150)
    shadow = np.ones((SIZE, SIZE))
    for by in range(0, SIZE, block):
        for bx in range(0, SIZE, block):
            kind = rng.random()
            inner = (slice(by + 4, by + block - 3), slice(bx + 4, bx + block - 3))
            if kind < 0.08:
                rgb[inner] = (92, 122, 80)
                continue
            split_y = by + 4 + rng.integers(8, 18)
            split_x = bx + 4 + rng.integers(8, 18)
            for y0, y1 in ((by + 4, split_y), (split_y + 1, by + block - 3)):
                for x0, x1 in ((bx + 4, split_x), (split_x + 1, bx + block - 3)):
                    roof = (np.array([150, 145, 138]) if rng.random() < 0.55
                            else np.array([164, 112, 88])) * rng.uniform(0.8, 1.1)
                    rgb[y0:y1, x0:x1] = roof
                    rgb[y0:y0 + 2, x0:x1] *= 1.12
                    rgb[y0:y1, x0:x0 + 2] *= 1.08
                    shadow[y1:y1 + 2, x0 + 2:x1 + 2] = 0.7
                    shadow[y0 + 2:y1 + 2, x1:x1 + 2] = 0.7
    rgb *= shadow[..., None]
    rgb *= (1.0 + 0.04 * blob_noise(rng, 1.5))[..., None]
    return rgb


def water(rng):
    y, x = grid()
    warp = 1.6 * fbm(rng, [(28, 1.0), (12, 0.5)])
    crest = np.zeros((SIZE, SIZE))
    for ky, kx, weight in ((5, 2, 1.0), (3, -4, 0.7), (7, 1, 0.5)):
        phase = 2 * np.pi * (ky * y + kx * x) / SIZE + warp * weight
        crest = np.maximum(crest, weight * np.clip((np.sin(phase) - 0.72) / 0.28, 0, 1))
    depth = 0.03 * fbm(rng, [(12, 1.0), (5, 0.5)])
    base = np.array([56.0, 108.0, 139.0]) * (1.0 + depth)[..., None]
    glint = np.array([150.0, 190.0, 210.0])
    return base * (1 - 0.35 * crest[..., None]) + glint * 0.35 * crest[..., None]


def _parcels(rng, rows, cols, depth):
    """Guillotine split of a rectangle into parcels (y0, y1, x0, x1)."""
    y0, y1 = rows
    x0, x1 = cols
    tall, wide = y1 - y0, x1 - x0
    if depth == 0 or max(tall, wide) < 36:
        return [(y0, y1, x0, x1)]
    if tall > wide or (tall == wide and rng.random() < 0.5):
        cut = y0 + int(tall * rng.uniform(0.35, 0.65))
        return (_parcels(rng, (y0, cut), cols, depth - 1)
                + _parcels(rng, (cut, y1), cols, depth - 1))
    cut = x0 + int(wide * rng.uniform(0.35, 0.65))
    return _parcels(rng, rows, (x0, cut), depth - 1) + _parcels(rng, rows, (cut, x1), depth - 1)


def farmland(rng):
    """A patchwork of parcels, each ploughed in long strips of different crops."""
    y, x = grid()
    crops = np.array([[204, 184, 98], [148, 158, 80], [164, 128, 84],
                      [192, 178, 124], [178, 172, 88], [216, 198, 120]], np.float64)
    # Muted crop colours keep a large farming region from looking like a repeated tile.
    palette = crops.mean(0) + (crops - crops.mean(0)) * 0.6
    rgb = np.empty((SIZE, SIZE, 3))
    furrow = np.empty((SIZE, SIZE))
    hedge = np.zeros((SIZE, SIZE), bool)
    for y0, y1, x0, x1 in _parcels(rng, (0, SIZE), (0, SIZE), 6):
        rows, cols = slice(y0, y1), slice(x0, x1)
        along_x = rng.random() < 0.5
        across = (y[rows, cols] - y0) if along_x else (x[rows, cols] - x0)
        cuts = np.cumsum(rng.integers(7, 14, 40))
        strip = np.searchsorted(cuts, across, side="right")
        rgb[rows, cols] = palette[rng.integers(0, len(palette), 41)][strip]
        line = x[rows, cols] if along_x else y[rows, cols]
        furrow[rows, cols] = np.sin(2 * np.pi * line / 9.0 + strip)
        furrow[rows, cols] -= 3.0 * (np.abs(across[..., None] - cuts).min(-1) < 1.0)
        hedge[y0:y0 + 2, x0:x1] = True
        hedge[y0:y1, x0:x0 + 2] = True
    rgb *= (1.0 + 0.05 * furrow + 0.03 * blob_noise(rng, 2))[..., None]
    rgb[hedge] = rgb[hedge] * 0.65 + np.array([72, 92, 52]) * 0.35
    shift = rng.integers(40, SIZE - 40, 2)
    return np.roll(rgb, tuple(shift), axis=(0, 1))


def wetland(rng):
    pools = fbm(rng, [(10, 1.0), (4, 0.35)])
    water = np.clip((pools - 0.45) / 0.2, 0, 1)[..., None]
    reeds = _grass(rng, np.array([96.0, 130.0, 92.0]), patch=0.12, blades=0.12)
    tufts = blob_noise(rng, 1.0, stretch=(4.0, 1.0)) > 1.4
    reeds[tufts] *= 0.7
    depth = 1.0 + 0.08 * blob_noise(rng, 8)
    pool = np.array([44.0, 92.0, 116.0]) * depth[..., None]
    rim = np.clip(1.0 - np.abs(pools - 0.35) / 0.12, 0, 1)[..., None]
    reeds = reeds * (1 - 0.3 * rim)
    return reeds * (1 - water) + pool * water


def desert(rng):
    y, x = grid()
    warp = 1.4 * fbm(rng, [(40, 1.0), (18, 0.4)])
    phase = ((3 * y + 2 * x) / SIZE * 2 * np.pi * 1.5 + warp) / (2 * np.pi)
    frac = phase - np.floor(phase)
    height = 18.0 * np.where(frac < 0.78, frac / 0.78, (1.0 - frac) / 0.22)
    light = shade(height, 1.0)
    grain = 1.0 + 0.03 * blob_noise(rng, 1.0)
    value = np.clip(0.5 + (light - 1.0) * 0.9, 0, 1) * grain
    return ramp(value, [(0.0, (168, 138, 90)), (0.5, (200, 175, 124)), (1.0, (236, 218, 174))])


def ice(rng):
    y, x = grid()
    seeds_y, seeds_x = jittered_points(rng, 52.0, 0.45)
    nearest = np.full((SIZE, SIZE), np.inf)
    second = np.full((SIZE, SIZE), np.inf)
    for sy, sx in zip(seeds_y, seeds_x):
        d = np.hypot(wrapped_delta(y, sy), wrapped_delta(x, sx))
        second = np.minimum(second, np.maximum(nearest, d))
        nearest = np.minimum(nearest, d)
    crack = np.clip(1.0 - (second - nearest) / 3.0, 0, 1)
    drift = 0.03 * fbm(rng, [(8, 1.0), (3, 0.4)]) + 0.02 * blob_noise(rng, 1.5, stretch=(1.0, 4.0))
    base = np.array([210.0, 226.0, 230.0]) * (1.0 + drift)[..., None]
    line = np.array([150.0, 180.0, 196.0])
    return base * (1 - 0.7 * crack[..., None]) + line * 0.7 * crack[..., None]


def scrub(rng):
    base = _grass(rng, np.array([146.0, 150.0, 104.0]), patch=0.08, blades=0.05)
    height = np.zeros((SIZE, SIZE))
    ys, xs = jittered_points(rng, 26.0, 0.5)
    for cy, cx in zip(ys, xs):
        if rng.random() < 0.85:
            radius = rng.uniform(4.5, 8.5)
            stamp(height, cy, cx, radius, lambda r, top=radius: top * np.sqrt(1 - r * r))
    bush = height > 0.3
    cast = (np.roll(np.roll(height, 3, 0), 3, 1) > 0.3) & ~bush
    light = shade(height, 0.7)
    bush_rgb = ramp(np.clip(light, 0.3, 1.4), [(0.3, (40, 52, 30)), (1.4, (120, 136, 78))])
    base[cast] *= 0.7
    base[bush] = bush_rgb[bush]
    return base


PAINTERS = [plain, forest, hills, mountain, city, water, farmland, wetland, desert, ice, scrub,
            forest_mixed]


def cell_target(cell):
    """Flat colour that a cell's mean must match (cell 11 is forest)."""
    return TERRAIN_COLOURS[cell if cell < len(TERRAIN_COLOURS) else 1][1]


def build_atlas(seed=SEED):
    atlas = np.zeros((ROWS * SIZE, COLUMNS * SIZE, 4), np.uint8)
    for cell, painter in enumerate(PAINTERS):
        rng = np.random.default_rng(seed + cell)
        rgb = match_mean(painter(rng), cell_target(cell))
        row, column = divmod(cell, COLUMNS)
        atlas[row * SIZE:(row + 1) * SIZE, column * SIZE:(column + 1) * SIZE] = to_rgba(rgb)
    return atlas
