"""The world grid of the map document and its geographic mapping.

The world map is an odd-r, horizontally wrapping hex grid of WIDTH x HEIGHT
fields. A row is an equal band of latitude, a storage column an equal slice
of longitude, and odd rows are shifted east by half a field. The functions
below are the ones the program uses for a map loaded from a file, so that a
position computed here lands on the same field in the program.

Fields are addressed here by storage coordinates (column, row); the axial q
of a field is column - row // 2.
"""
import math

import numpy as np

WIDTH = 8192
HEIGHT = 3906
LAYOUT = "odd-r"


def axial(column, row):
    """Axial (q, r) of the field in storage column `column` of `row`."""
    return column - row // 2, row


def geography(column, row):
    """(longitude, latitude) in degrees of the centre of a field."""
    lon = (column + (row % 2) * 0.5) * 360.0 / WIDTH - 180.0
    lat = 90.0 - (row + 0.5) * 180.0 / HEIGHT
    return lon, lat


def _round_half_away(x):
    return math.floor(x + 0.5) if x >= 0 else -math.floor(-x + 0.5)


def field_at(lon, lat):
    """Storage (column, row) of the field at a geographic position."""
    if not (math.isfinite(lon) and math.isfinite(lat)) or abs(lat) > 90:
        raise ValueError("invalid geographic position")
    lon = math.fmod(lon + 180.0, 360.0)
    if lon < 0:
        lon += 360.0
    row = min(max(int(HEIGHT * (90.0 - lat) / 180.0), 0), HEIGHT - 1)
    column = _round_half_away(WIDTH * lon / 360.0 - (row % 2) * 0.5)
    return column % WIDTH, row


def row_latitudes():
    """Latitude of the centre of every row."""
    return 90.0 - (np.arange(HEIGHT) + 0.5) * 180.0 / HEIGHT


def forward_neighbour(column, row, direction):
    """Storage (column, row) across a forward edge of a field: direction 0 is
    east, 1 south-east, 2 south-west (the bits 1, 2, 4 of the river rows)."""
    if direction == 0:
        return (column + 1) % WIDTH, row
    shift = row % 2
    if direction == 1:
        return (column + shift) % WIDTH, row + 1
    return (column - 1 + shift) % WIDTH, row + 1


def neighbours(column, row):
    """Storage coordinates of the six neighbours, in the program's order:
    east, north-east, north-west, west, south-west, south-east."""
    shift = row % 2
    result = [((column + 1) % WIDTH, row),
              ((column + shift) % WIDTH, row - 1),
              ((column - 1 + shift) % WIDTH, row - 1),
              ((column - 1) % WIDTH, row),
              ((column - 1 + shift) % WIDTH, row + 1),
              ((column + shift) % WIDTH, row + 1)]
    return [(c, r) for c, r in result if 0 <= r < HEIGHT]


def neighbour_arrays(values):
    """The six neighbour values of every field of a HEIGHT x WIDTH array, in
    the order of `neighbours`. Rows beyond the poles repeat the edge row."""
    east = np.roll(values, -1, axis=1)
    west = np.roll(values, 1, axis=1)
    odd = (np.arange(values.shape[0]) % 2 == 1)[:, None]

    def vertical(shifted_rows):
        # On odd rows the diagonal neighbours sit one storage column further east.
        right = np.where(odd, np.roll(shifted_rows, -1, axis=1), shifted_rows)
        left = np.where(odd, shifted_rows, np.roll(shifted_rows, 1, axis=1))
        return right, left

    north = np.concatenate([values[:1], values[:-1]], axis=0)
    south = np.concatenate([values[1:], values[-1:]], axis=0)
    north_east, north_west = vertical(north)
    south_east, south_west = vertical(south)
    return [east, north_east, north_west, west, south_west, south_east]
