"""Shores that follow one row of the grid for a long way, broken up.

Where the shoreline source draws a long straight segment along a parallel
(the front of the Ross Ice Shelf, the fjords of North Greenland), the grid
shows a shore that follows one row over dozens of fields, which no real coast
does. Along every such stretch of at least MAX_RUN fields the land row gets
notches of water one field deep, of random lengths, so that the shore steps
between the two rows like a ragged natural one and never follows a row for
more than MAX_STRETCH fields. Land only turns into water: no field becomes
land that the source does not have.
"""
import numpy as np

LAND = 1
# Shores along one row at least this many fields long are broken up.
MAX_RUN = 30
# Lengths, in fields, of the notches and of the shore kept between them.
MIN_STRETCH, MAX_STRETCH = 3, 12
SEED = 5
MAX_PASSES = 4


def _runs(mask):
    """(start, length) of the runs of True in a 1-D mask."""
    edges = np.diff(np.concatenate(([0], mask.astype(np.int8), [0])))
    starts = np.flatnonzero(edges == 1)
    return zip(starts.tolist(), (np.flatnonzero(edges == -1) - starts).tolist())


def _notch(surface, generator):
    """One pass over the rows: `surface` notched along the long shores of
    the input, and the number of stretches broken up."""
    result = surface.copy()
    land = surface == LAND
    stretches = 0
    for row in range(1, surface.shape[0]):
        for land_row, water_row in ((row, row - 1), (row - 1, row)):
            for start, length in _runs(land[land_row] & ~land[water_row]):
                if length < MAX_RUN:
                    continue
                stretches += 1
                at, notch = start, bool(generator.integers(2))
                while at < start + length:
                    end = min(at + int(generator.integers(MIN_STRETCH, MAX_STRETCH + 1)), start + length)
                    if notch:
                        result[land_row, at:end] = surface[water_row, at:end]
                    at, notch = end, not notch
    return result, stretches


def break_straight_shores(surface):
    """`surface` (0 ocean, 1 land, 2 lake) with the long shores along a row
    notched, and the number of stretches broken up and of fields changed.
    Notches can line up with a shore beside them, so passes repeat until no
    long shore is left."""
    generator = np.random.default_rng(SEED)
    result, total = surface, 0
    for _ in range(MAX_PASSES):
        result, stretches = _notch(result, generator)
        total += stretches
        if not stretches:
            break
    return result, total, int((result != surface).sum())
