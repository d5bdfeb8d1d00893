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
from scipy import ndimage, sparse
from scipy.sparse import csgraph

WIDTH = 8192
HEIGHT = 3906
LAYOUT = "odd-r"


def axial(column, row):
    """Axial (q, r) of the field in storage column `column` of `row`."""
    return column - row // 2, row


def storage(field):
    """Storage (column, row) of the axial field (q, r), the inverse of `axial`;
    q may lie outside one period of the wrapping grid."""
    q, r = field
    return (q + r // 2) % WIDTH, r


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


# Hex neighbours in axial coordinates: a 3 x 3 structure over rows r-1..r+1
# and q-1..q+1 without the two corners that are no neighbours.
AXIAL_NEIGHBOURS = np.array([[0, 1, 1], [1, 1, 1], [1, 1, 0]])


def hex_components(mask):
    """Labels 1..count of the hex-connected pieces of the fields of `mask`
    (a HEIGHT x WIDTH bool array), joined across the date line; 0 outside
    `mask`."""
    height, width = mask.shape
    rows = np.arange(height)[:, None]
    # Storage column -> axial q, moved right so that every row starts at 0 or later.
    sheared_columns = np.arange(width)[None, :] + (height // 2 - rows // 2)
    rows = np.broadcast_to(rows, mask.shape)
    sheared = np.zeros((height, width + height // 2 + 1), dtype=bool)
    sheared[rows, sheared_columns] = mask
    labels, count = ndimage.label(sheared, structure=AXIAL_NEIGHBOURS)
    labels = labels[rows, sheared_columns]
    # The shear keeps every neighbour but those across the seam; join them.
    first, second = [], []
    for neighbour in neighbour_arrays(labels):
        touching = (labels > 0) & (neighbour > 0) & (labels != neighbour)
        first.append(labels[touching])
        second.append(neighbour[touching])
    first, second = np.concatenate(first), np.concatenate(second)
    links = sparse.coo_matrix((np.ones(len(first)), (first, second)), shape=(count + 1, count + 1))
    _, pieces = csgraph.connected_components(links, directed=False)
    # Piece 0 is the label 0 of the fields outside the mask, which links to nothing.
    _, compact = np.unique(pieces, return_inverse=True)
    return np.where(mask, compact[labels], 0).astype(np.int32)
