"""Traces geographic lines along the edges of the world grid's hexagons.

A river runs along hexagon edges, from corner to corner. The corners of the
grid are of two kinds: the top corner N(q, r) and the bottom corner S(q, r)
of each field (axial coordinates); every corner of the grid is exactly one of
these. A traced line is a chain of neighbouring corners; each step between two
corners is the edge shared by two fields.
"""
import math

import grid

SQRT3 = 1.7320508075688772
PERIOD = grid.WIDTH * SQRT3
# Distance between the samples taken along a line, in world units (the edge
# of a hexagon is 1 long), so that no corner near the line is skipped.
STEP = 0.3


def world_point(lon, lat):
    """World position of a geographic position on the map loaded from file."""
    return ((lon + 180.0) / 360.0 * PERIOD,
            ((90.0 - lat) / 180.0 * grid.HEIGHT - 0.5) * 1.5)


def world_to_hex(x, y):
    fq = 0.5773502691896257 * x - y / 3.0
    fr = 0.6666666666666666 * y
    fs = -fq - fr
    rq, rr, rs = round(fq), round(fr), round(fs)
    dq, dr, ds = abs(rq - fq), abs(rr - fr), abs(rs - fs)
    if dq > dr and dq > ds:
        rq = -rr - rs
    elif dr > ds:
        rr = -rq - rs
    return int(rq), int(rr)


def corner_position(corner):
    kind, q, r = corner
    return SQRT3 * (q + r / 2.0), 1.5 * r + (-1.0 if kind == "N" else 1.0)


def nearest_corner(x, y):
    q, r = world_to_hex(x, y)
    cx, cy = SQRT3 * (q + r / 2.0), 1.5 * r
    index = round((math.degrees(math.atan2(y - cy, x - cx)) + 90.0) / 60.0) % 6
    return [("N", q, r), ("S", q + 1, r - 1), ("N", q, r + 1),
            ("S", q, r), ("N", q - 1, r + 1), ("S", q, r - 1)][index]


def corner_neighbours(corner):
    kind, q, r = corner
    if kind == "N":
        return [("S", q + 1, r - 1), ("S", q, r - 1), ("S", q + 1, r - 2)]
    return [("N", q, r + 1), ("N", q - 1, r + 1), ("N", q - 1, r + 2)]


def corner_fields(corner):
    """The three fields (axial) that meet at a corner."""
    kind, q, r = corner
    if kind == "N":
        return [(q, r), (q, r - 1), (q + 1, r - 1)]
    return [(q, r), (q, r + 1), (q - 1, r + 1)]


def edge_fields(one, other):
    """The two fields (axial) on either side of the edge between two
    neighbouring corners."""
    top, bottom = (one, other) if one[0] == "N" else (other, one)
    _, q, r = top
    _, bq, br = bottom
    if (bq, br) == (q + 1, r - 1):
        return (q, r), (q + 1, r - 1)
    if (bq, br) == (q, r - 1):
        return (q, r), (q, r - 1)
    return (q, r - 1), (q + 1, r - 1)


def walk(start, target):
    """Corners from `start` to the corner `target` (both excluded from the
    result except target), each step to the neighbour nearest the target."""
    tx, ty = corner_position(target)
    path = []
    current = start
    while current != target:
        current = min(corner_neighbours(current),
                      key=lambda c: math.dist(corner_position(c), (tx, ty)))
        path.append(current)
        if len(path) > 64:
            raise RuntimeError("corner walk does not converge")
    return path


def trace(points):
    """Chain of corners along a line of world points (already unwrapped so that
    consecutive points are close). Back-and-forth steps are removed."""
    chain = []

    def add(corner):
        if chain and corner == chain[-1]:
            return
        if len(chain) >= 2 and corner == chain[-2]:
            chain.pop()
            return
        chain.append(corner)

    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        count = max(1, math.ceil(math.dist((x0, y0), (x1, y1)) / STEP))
        for i in range(count + 1):
            t = i / count
            corner = nearest_corner(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
            if not chain:
                chain.append(corner)
            elif corner != chain[-1]:
                for step in walk(chain[-1], corner):
                    add(step)
    return chain


def unwrap(coordinates):
    """World points of a geographic line, shifted by whole periods so that the
    line does not jump across the date line."""
    points = []
    for lon, lat in coordinates:
        x, y = world_point(lon, lat)
        if points:
            x += round((points[-1][0] - x) / PERIOD) * PERIOD
        points.append((x, y))
    return points
