"""Scanline fill of geographic polygons onto the world grid.

The fill follows the program's country-grid rule exactly: per row the scan
latitude is the latitude of the row's field centres, the crossings of the
scan line with all rings of a polygon are sorted and taken in pairs, and a
pair covers the fields whose centre longitude lies in [x0, x1). A field
covered by several polygons keeps the first one, so the result is the same
raster the program builds from the same coordinates.
"""
import numpy as np

import grid

NONE = 0xFFFF


def _edges(polygons):
    """Edge arrays (x_j, y_j, x_i, y_i, polygon number) of all rings."""
    parts = []
    for number, rings in enumerate(polygons):
        for ring in rings:
            points = np.asarray(ring, dtype=np.float64)
            previous = np.roll(points, 1, axis=0)
            parts.append(np.column_stack((previous, points, np.full(len(points), number))))
    if not parts:
        return np.zeros((0, 5))
    return np.concatenate(parts)


def covered_runs(polygons):
    """(polygon number, row, first column, last column) of every covered run,
    in polygon order."""
    edges = _edges(polygons)
    latitudes = grid.row_latitudes()
    descending = -latitudes  # ascending, for searchsorted
    low = np.minimum(edges[:, 1], edges[:, 3])
    high = np.maximum(edges[:, 1], edges[:, 3])
    # Rows whose scan latitude lies in [low, high): the edge crosses them.
    first = np.searchsorted(descending, -high, side="right")
    end = np.searchsorted(descending, -low, side="right")
    counts = np.maximum(end - first, 0)
    edge_of = np.repeat(np.arange(len(edges)), counts)
    offsets = np.arange(len(edge_of)) - np.repeat(np.cumsum(counts) - counts, counts)
    rows = first[edge_of] + offsets
    xj, yj, xi, yi, polygon = (edges[edge_of, k] for k in range(5))
    lat = latitudes[rows]
    x = xj + (xi - xj) * (lat - yj) / (yi - yj)
    order = np.lexsort((x, rows, polygon))
    x, rows, polygon = x[order], rows[order], polygon[order].astype(np.int64)
    group_start = np.ones(len(x), dtype=bool)
    group_start[1:] = (rows[1:] != rows[:-1]) | (polygon[1:] != polygon[:-1])
    group_index = np.cumsum(group_start) - 1
    starts = np.flatnonzero(group_start)
    rank = np.arange(len(x)) - starts[group_index]
    sizes = np.diff(np.append(starts, len(x)))[group_index]
    left = (rank % 2 == 0) & (rank + 1 < sizes)
    x0, x1 = x[left], x[np.flatnonzero(left) + 1]
    rows, polygon = rows[left], polygon[left]
    shift = 0.5 * (rows % 2)
    c0 = np.maximum(0, np.ceil((180.0 + x0) * grid.WIDTH / 360.0 - shift)).astype(np.int64)
    c1 = np.minimum(grid.WIDTH - 1,
                    np.ceil((180.0 + x1) * grid.WIDTH / 360.0 - shift) - 1).astype(np.int64)
    keep = c0 <= c1
    return polygon[keep], rows[keep], c0[keep], c1[keep]


def fill(areas):
    """HEIGHT x WIDTH uint16 raster: per field the index of the first area
    (in list order) with a polygon covering it, NONE elsewhere. `areas` is a
    list of polygon lists."""
    polygons, owner = [], []
    for index, area in enumerate(areas):
        polygons.extend(area)
        owner.extend([index] * len(area))
    cells = np.full((grid.HEIGHT, grid.WIDTH), NONE, dtype=np.uint16)
    if not polygons:
        return cells
    polygon, rows, c0, c1 = covered_runs(polygons)
    owner = np.asarray(owner, dtype=np.uint16)
    # Later writes win, so walking backwards lets the first polygon win.
    for k in range(len(rows) - 1, -1, -1):
        cells[rows[k], c0[k]:c1[k] + 1] = owner[polygon[k]]
    return cells
