"""The water rules of the world-data pipeline on small fixtures: shores along a row are
notched, and a river chain is laid around a town's field onto the town's bank."""
import numpy as np
import pytest

import banks
import hexlines
import shores


def longest_shore(surface):
    """The longest run of columns with land in one row and water in the row beside it."""
    land = surface == shores.LAND
    longest = 0
    for row in range(1, surface.shape[0]):
        for land_row, water_row in ((row, row - 1), (row - 1, row)):
            for _, length in shores._runs(land[land_row] & ~land[water_row]):
                longest = max(longest, length)
    return longest


@pytest.mark.parametrize("water_above", [True, False])
def test_a_straight_shore_is_notched_and_no_land_appears(water_above):
    surface = np.zeros((8, 200), dtype=np.uint8)
    if water_above:
        surface[4:, 20:180] = shores.LAND
    else:
        surface[:4, 20:180] = shores.LAND
    assert longest_shore(surface) == 160
    notched, stretches, changed = shores.break_straight_shores(surface)
    assert longest_shore(notched) < shores.MAX_RUN
    assert stretches >= 1 and changed == int((notched != surface).sum()) > 0
    # Land only turns into water, and only in the row along the shore.
    assert not ((notched == shores.LAND) & (surface != shores.LAND)).any()
    rows = set(np.nonzero(notched != surface)[0].tolist())
    assert rows == ({4} if water_above else {3})


def test_a_short_shore_stays():
    surface = np.zeros((4, 100), dtype=np.uint8)
    surface[2:, 10:10 + shores.MAX_RUN - 1] = shores.LAND
    assert shores.break_straight_shores(surface)[2] == 0


@pytest.mark.parametrize("fields", [[(0, 0)], [(0, 0), (1, 0)], [(0, 0), (1, 0), (0, 1)], [(3, 2), (3, 3), (3, 4)]])
def test_region_ring_is_a_closed_walk_around_the_fields(fields):
    ring = banks.region_ring(fields)
    # Each edge two of the fields share leaves the boundary on both of their sides.
    shared = sum(b in banks._neighbours(a) for a in fields for b in fields) // 2
    assert len(ring) == len(set(ring)) == 6 * len(fields) - 2 * shared
    for one, other in zip(ring, ring[1:] + ring[:1]):
        assert other in hexlines.corner_neighbours(one)
    assert banks.region_ring(fields[:1]) in [banks.field_ring(fields[0])[k:] + banks.field_ring(fields[0])[:k]
                                             for k in range(6)]


@pytest.mark.parametrize("region", [[(2, 1)], [(2, 1), (2, 2)]])
def test_the_chain_around_a_field_puts_it_on_the_other_bank(region):
    # A chain along the top of field (2, 1) and farther on: the field lies on one side.
    chain = hexlines.trace([hexlines.corner_position(("S", 0, 0)), hexlines.corner_position(("S", 6, 0))])
    field = region[0]
    corners = [hexlines.corner_position(c) for c in chain]
    side = banks._nearest(corners, banks.field_centre(field))[2]
    options = banks._around(chain, region)
    flipped = [o for o in options if banks._nearest([hexlines.corner_position(c) for c in o],
                                                    banks.field_centre(field))[2] != side]
    assert flipped
    for option in flipped:
        assert option[0] == chain[0] and option[-1] == chain[-1]
        for one, other in zip(option, option[1:]):
            assert other in hexlines.corner_neighbours(one)
