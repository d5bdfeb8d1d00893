"""Seamless procedural building blocks: periodic noise, shading and colouring.

Every field is periodic over the cell, so a texture continues across its own
border and nothing depends on where a hexagon happens to cut it.
"""

import numpy as np

SIZE = 256


def grid(size=SIZE):
    """Pixel-centre coordinates (y, x) of a size x size cell."""
    return np.mgrid[0:size, 0:size].astype(np.float64) + 0.5


def blob_noise(rng, sigma, size=SIZE, stretch=(1.0, 1.0)):
    """Periodic Gaussian-filtered white noise, zero mean and unit deviation.

    sigma is the feature size in pixels; stretch scales it per axis (y, x)
    for streaky patterns such as grass blades.
    """
    white = rng.standard_normal((size, size))
    fy = np.fft.fftfreq(size)[:, None] * sigma * stretch[0]
    fx = np.fft.fftfreq(size)[None, :] * sigma * stretch[1]
    kernel = np.exp(-2.0 * np.pi**2 * (fx**2 + fy**2))
    field = np.real(np.fft.ifft2(np.fft.fft2(white) * kernel))
    field -= field.mean()
    return field / (field.std() + 1e-12)


def fbm(rng, octaves, size=SIZE):
    """Sum of blob noises given as (sigma, weight) pairs, normalised again."""
    field = sum(weight * blob_noise(rng, sigma, size) for sigma, weight in octaves)
    return (field - field.mean()) / (field.std() + 1e-12)


def wrapped_delta(a, b, size=SIZE):
    """Shortest signed distance from b to a on a ring of the given size."""
    return (a - b + size / 2) % size - size / 2


def shade(height, strength=1.0, light=(-1.0, -1.0, 1.2)):
    """Lambert shading of a periodic height field, lit from the upper left.

    Returns values around 1 on flat ground, brighter on slopes facing the
    light and darker on slopes turned away from it.
    """
    gy = (np.roll(height, -1, 0) - np.roll(height, 1, 0)) * 0.5 * strength
    gx = (np.roll(height, -1, 1) - np.roll(height, 1, 1)) * 0.5 * strength
    normal = np.stack([-gx, -gy, np.ones_like(height)])
    normal /= np.linalg.norm(normal, axis=0)
    lx, ly, lz = light
    norm = np.sqrt(lx * lx + ly * ly + lz * lz)
    flat = lz / norm
    return (normal[0] * lx + normal[1] * ly + normal[2] * lz) / norm / flat


def ramp(values, stops):
    """Maps values through a colour ramp of (position, (r, g, b)) stops."""
    positions = [p for p, _ in stops]
    channels = [np.interp(values, positions, [c[i] for _, c in stops]) for i in range(3)]
    return np.stack(channels, axis=-1)


def normalise(field):
    """Scales a field linearly into 0..1."""
    low, high = field.min(), field.max()
    return (field - low) / (high - low + 1e-12)


def match_mean(rgb, target, rounds=6):
    """Shifts a colour image so its mean equals the target colour.

    The flat overview colours and the textures then agree; a few rounds
    absorb what clipping at 0 and 255 takes away.
    """
    rgb = rgb.astype(np.float64)
    for _ in range(rounds):
        rgb = np.clip(rgb + (np.asarray(target, np.float64) - rgb.reshape(-1, 3).mean(0)), 0, 255)
    return rgb


def jittered_points(rng, spacing, jitter, size=SIZE):
    """Points on a periodic square lattice, each moved by up to jitter x spacing."""
    count = max(1, int(round(size / spacing)))
    step = size / count
    base = (np.arange(count) + 0.5) * step
    ys, xs = np.meshgrid(base, base, indexing="ij")
    offsets = rng.uniform(-jitter, jitter, (2, count, count)) * step
    return ((ys + offsets[0]) % size).ravel(), ((xs + offsets[1]) % size).ravel()


def stamp(canvas, cy, cx, radius, profile, combine=np.maximum):
    """Merges one radial shape into a periodic canvas around (cy, cx).

    profile maps the distance ratio d / radius (values below 1) to the
    shape's value; combine merges it with the canvas; pixels outside the
    radius stay as they are. Returns the window's index and its inside mask
    so that callers can stamp companion layers such as colour ids.
    """
    size = canvas.shape[0]
    reach = int(np.ceil(radius)) + 1
    offsets = np.arange(-reach, reach + 1)
    rows = (int(cy) + offsets) % size
    cols = (int(cx) + offsets) % size
    dy = (int(cy) + offsets + 0.5 - cy)[:, None]
    dx = (int(cx) + offsets + 0.5 - cx)[None, :]
    ratio = np.sqrt(dy * dy + dx * dx) / radius
    inside = ratio < 1.0
    index = np.ix_(rows, cols)
    window = canvas[index]
    merged = combine(window, profile(np.minimum(ratio, 1.0)))
    canvas[index] = np.where(inside, merged, window)
    return index, inside


def to_rgba(rgb, alpha=255):
    """Rounds a float colour image into opaque (or given alpha) RGBA bytes."""
    height, width = rgb.shape[:2]
    out = np.empty((height, width, 4), np.uint8)
    out[..., :3] = np.clip(np.rint(rgb), 0, 255).astype(np.uint8)
    out[..., 3] = alpha
    return out
