"""Towns on their own bank: a traced river passes each town's field on the
side where the town lies of the real river.

A river is traced along the hexagon corners nearest its Natural Earth line,
which lies a kilometre or two off the real river in places, so a town can end
up on the other bank (Korneuburg, north of the Danube, beside Klosterneuburg
south of it). The real bank of a town comes from the detailed river courses
of GSHHG (WDB II): the side of the town from the nearest course running along
the line. Where the town's field lies on the other side of the chain, the
stretch of the chain from the first to the last of the field's corners it
passes is replaced by the other way around the field (around the field and
those between it and the chain, where the chain passes farther off), kept
only when fewer towns along the line are then on the wrong bank.
"""
import math
import subprocess

import numpy as np

import grid
import hexlines

# Towns of at least this population within REACH world units (about two
# fields; a field is 1.73 wide) of a named river keep their side.
TOWN_POPULATION = 10000
REACH = 3.5
BUCKET = 8.0
BUCKETS_X = math.ceil(hexlines.PERIOD / BUCKET)


# A town closer than this (about 500 m) to the river has no side.
CLEAR = 0.15
# A chain that passes a town's field farther off is laid around at most this
# many fields: the town's and those between it and the chain.
MAX_REGION = 3
# A course counts for a line where it runs within this angle of the line.
PARALLEL_COS = 0.5


class Courses:
    """The permanent rivers of GSHHG as world segments, by bucket."""

    def __init__(self):
        raw = subprocess.run(["gmt", "pscoast", "-Rd", "-Ir", "-M", "-Df", "-bo2d"],
                             check=True, capture_output=True).stdout
        points = np.frombuffer(raw, dtype=np.float64).reshape(-1, 2)
        x = (points[:, 0] + 180.0) / 360.0 * hexlines.PERIOD
        y = ((90.0 - points[:, 1]) / 180.0 * grid.HEIGHT - 0.5) * 1.5
        start = np.concatenate([[x[:-1]], [y[:-1]]]).T
        end = np.concatenate([[x[1:]], [y[1:]]]).T
        keep = np.isfinite(start).all(axis=1) & np.isfinite(end).all(axis=1)
        self.start, self.end = start[keep], end[keep]
        middle = (self.start + self.end) / 2.0
        keys = (np.floor(middle[:, 0] / BUCKET).astype(np.int64) % BUCKETS_X) * 100000 \
            + np.floor(middle[:, 1] / BUCKET).astype(np.int64)
        order = np.argsort(keys, kind="stable")
        self.start, self.end, keys = self.start[order], self.end[order], keys[order]
        unique, first = np.unique(keys, return_index=True)
        self.ranges = dict(zip(unique.tolist(), zip(first.tolist(), np.append(first[1:], len(keys)).tolist())))

    def bank(self, town, direction):
        """(distance, side +1 or -1) of the town from the nearest course
        within REACH that runs along `direction`, or None."""
        bx, by = int(town[0] // BUCKET), int(town[1] // BUCKET)
        best, best_gap = None, REACH
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                span = self.ranges.get(((bx + dx) % BUCKETS_X) * 100000 + by + dy)
                if span is None:
                    continue
                a, b = self.start[span[0]:span[1]].copy(), self.end[span[0]:span[1]].copy()
                shift = np.round((town[0] - a[:, 0]) / hexlines.PERIOD) * hexlines.PERIOD
                a[:, 0] += shift
                b[:, 0] += shift
                d = b - a
                length = np.hypot(d[:, 0], d[:, 1])
                along = np.abs(d @ direction) >= PARALLEL_COS * np.maximum(length, 1e-12) * np.hypot(*direction)
                t = np.clip(((town - a) * d).sum(axis=1) / np.maximum(length ** 2, 1e-12), 0.0, 1.0)
                nearest = a + t[:, None] * d
                gap = np.where(along, np.hypot(*(town - nearest).T), np.inf)
                if len(gap) and gap.min() < best_gap:
                    k = int(np.argmin(gap))
                    best, best_gap = town - nearest[k], gap[k]
        if best is None:
            return None
        return best_gap, 1 if direction[0] * best[1] - direction[1] * best[0] >= 0 else -1


class Towns:
    """World positions and fields (axial) of the towns, by bucket of BUCKET x
    BUCKET world units."""

    def __init__(self, places):
        self.buckets = {}
        for place in places:
            if place["population"] >= TOWN_POPULATION:
                lon, lat = place["loc"]["coordinates"]
                x, y = hexlines.world_point(lon, lat)
                key = (int(x // BUCKET) % BUCKETS_X, int(y // BUCKET))
                self.buckets.setdefault(key, []).append((x, y, grid.axial(*grid.field_at(lon, lat))))

    def near(self, points):
        """(position, field) of the towns within a bucket of the line `points`
        (world, unwrapped), shifted by whole periods to lie beside it, each
        once."""
        found = {}
        for x, y in points:
            bx, by = int(x // BUCKET), int(y // BUCKET)
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    for tx, ty, (q, r) in self.buckets.get(((bx + dx) % BUCKETS_X, by + dy), ()):
                        periods = round((x - tx) / hexlines.PERIOD)
                        town = (tx + periods * hexlines.PERIOD, ty)
                        found[(round(town[0], 6), ty)] = (town, (q + periods * grid.WIDTH, r))
        return list(found.values())


def _nearest(points, at):
    """(distance, direction, side) of the world point `at` from the polyline
    `points`: the direction of the nearest segment and the side (+1, -1) of
    the point by the cross product with it."""
    line = np.asarray(points, dtype=float)
    a, b = line[:-1], line[1:]
    d = b - a
    p = np.asarray(at, dtype=float)
    length = np.maximum((d * d).sum(axis=1), 1e-12)
    t = np.clip(((p - a) * d).sum(axis=1) / length, 0.0, 1.0)
    gap = np.hypot(*(p - (a + t[:, None] * d)).T)
    k = int(np.argmin(gap))
    cross = d[k, 0] * (p[1] - a[k, 1]) - d[k, 1] * (p[0] - a[k, 0])
    return float(gap[k]), d[k], 1 if cross >= 0 else -1


def field_ring(field):
    """The six corners of an axial field, in order around it."""
    q, r = field
    return [("N", q, r), ("S", q + 1, r - 1), ("N", q, r + 1),
            ("S", q, r), ("N", q - 1, r + 1), ("S", q, r - 1)]


def region_ring(fields):
    """The corners around a set of fields joined by their edges, in order:
    the boundary of their union, as field_ring's order runs."""
    edges = set()
    for field in fields:
        ring = field_ring(field)
        for edge in zip(ring, ring[1:] + ring[:1]):
            if edge[::-1] in edges:
                edges.discard(edge[::-1])
            else:
                edges.add(edge)
    following = dict(edges)
    start = min(following)
    ring = [start]
    while following[ring[-1]] != start:
        ring.append(following[ring[-1]])
    return ring


def _neighbours(field):
    q, r = field
    return [(q + 1, r), (q + 1, r - 1), (q, r - 1), (q - 1, r), (q - 1, r + 1), (q, r + 1)]


def field_centre(field):
    q, r = field
    return hexlines.SQRT3 * (q + r / 2.0), 1.5 * r


def _clean(chain):
    """The chain without steps straight back."""
    result = []
    for corner in chain:
        if result and corner == result[-1]:
            continue
        if len(result) >= 2 and corner == result[-2]:
            result.pop()
            continue
        result.append(corner)
    return result


def _wrong(chain, banks):
    """The towns (field, real side) whose field lies on the other side of the
    chain."""
    if len(chain) < 2:
        return []
    corners = [hexlines.corner_position(c) for c in chain]
    return [(field, real) for field, real in banks if _nearest(corners, field_centre(field))[2] != real]


def _around(chain, fields):
    """Chains with the stretch from the first to the last corner around
    `fields` replaced by either way around them."""
    ring = region_ring(fields)
    on = [k for k, corner in enumerate(chain) if corner in ring]
    if not on:
        return []
    first, last = on[0], on[-1]
    start, end = ring.index(chain[first]), ring.index(chain[last])
    options = []
    for step in (1, -1):
        if start == end:
            arc = [ring[(start + step * k) % len(ring)] for k in range(len(ring) + 1)]
        else:
            arc, k = [ring[start]], start
            while k != end:
                k = (k + step) % len(ring)
                arc.append(ring[k])
        options.append(_clean(chain[:first] + arc + chain[last + 1:]))
    return options


def _better(chain, field, wrong, banks):
    """A chain laid around the town's field, and the fields between it and
    the chain when the chain passes farther off, with fewer towns on the
    wrong bank than `wrong`; or None."""
    region = [field]
    corners = [hexlines.corner_position(c) for c in chain]
    for _ in range(MAX_REGION):
        for option in _around(chain, region):
            still = _wrong(option, banks)
            if len(still) < len(wrong):
                return option, still
        outside = [f for g in region for f in _neighbours(g) if f not in region]
        region.append(min(outside, key=lambda f: (_nearest(corners, field_centre(f))[0], f)))
    return None


def keep_sides(chain, coordinates, towns, courses):
    """The chain of a named river line laid so that the towns near it lie on
    their own bank, and the numbers of towns near it, on the wrong bank
    before and after."""
    source = hexlines.unwrap(coordinates)
    if len(source) < 2:
        return chain, 0, 0, 0
    banks = []
    for town, field in towns.near(source):
        gap, direction, line_side = _nearest(source, town)
        if gap > REACH:
            continue
        gap, real = courses.bank(np.asarray(town), direction) or (gap, line_side)
        if gap >= CLEAR:
            banks.append((field, real))
    wrong = _wrong(chain, banks)
    before = len(wrong)
    while wrong:
        found = next(filter(None, (_better(chain, field, wrong, banks) for field, _ in wrong)), None)
        if found is None:
            break
        chain, wrong = found
    return chain, len(banks), before, len(wrong)
