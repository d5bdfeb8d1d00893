"""Tracing lines along hexagon edges: chains of neighbouring corners."""
import pytest

import grid
import hexlines

SQRT3 = hexlines.SQRT3


def edges(chain):
    """The storage field pairs of the edges of a chain, each pair sorted."""
    return {tuple(sorted(grid.storage(f) for f in hexlines.edge_fields(one, other)))
            for one, other in zip(chain, chain[1:])}


def check_chain(chain, points):
    """A traced chain starts and ends at the corners nearest the line's ends, steps
    only between neighbouring corners, and never steps straight back."""
    assert chain[0] == hexlines.nearest_corner(*points[0])
    assert chain[-1] == hexlines.nearest_corner(*points[-1])
    for one, other in zip(chain, chain[1:]):
        assert other in hexlines.corner_neighbours(one)
        assert one in hexlines.corner_neighbours(other)
    for i in range(len(chain) - 2):
        assert chain[i] != chain[i + 2]
    # Every step is the edge between two neighbouring fields.
    for a, b in edges(chain):
        assert b in grid.neighbours(*a)


def test_line_along_one_edge_is_that_edge():
    # The east edge of field (0, 0), from its upper right to its lower right corner.
    points = [(SQRT3 / 2, -0.45), (SQRT3 / 2, 0.45)]
    chain = hexlines.trace(points)
    assert chain == [("S", 1, -1), ("N", 0, 1)]
    assert edges(chain) == {((0, 0), (1, 0))}


@pytest.mark.parametrize("coordinates", [
    [(10.0, 20.0), (10.2, 20.1)],
    [(10.0, 20.0), (10.0, 19.7)],
    [(-3.0, 51.0), (-2.7, 51.0), (-2.7, 51.3), (-3.1, 51.2)],
    # A line that doubles back on itself.
    [(30.0, -5.0), (30.3, -5.1), (30.05, -5.02)],
    [(120.0, 60.0), (120.0, 60.0)],
])
def test_chain_is_continuous_from_end_to_end(coordinates):
    points = hexlines.unwrap(coordinates)
    check_chain(hexlines.trace(points), points)


def test_line_of_one_point_has_no_chain():
    assert hexlines.trace([hexlines.world_point(10.0, 20.0)]) == []


@pytest.mark.parametrize("coordinates", [
    [(179.95, 10.0), (-179.95, 10.02)],
    [(-179.95, 10.02), (179.95, 10.0)],
    [(179.9, -40.0), (-179.8, -40.1), (-179.7, -40.0)],
])
def test_line_across_the_date_line_stays_short(coordinates):
    points = hexlines.unwrap(coordinates)
    for (x0, _), (x1, _) in zip(points, points[1:]):
        assert abs(x1 - x0) < hexlines.PERIOD / 2
    chain = hexlines.trace(points)
    check_chain(chain, points)
    # Under half a degree long: a few dozen corners at most, all near the seam.
    assert len(chain) < 40
    columns = {column for edge in edges(chain) for column, _ in edge}
    assert all(min(column, grid.WIDTH - column) <= 12 for column in columns)
    assert grid.WIDTH - 1 in columns and 0 in columns


def test_line_across_the_date_line_has_the_same_edges_both_ways():
    # Unwrapped from the east end, the line lies one period west of the line
    # unwrapped from its west end; both must run along the same edges.
    east = [(179.95, 10.0), (-179.95, 10.02)]
    forward = edges(hexlines.trace(hexlines.unwrap(east)))
    backward = edges(hexlines.trace(hexlines.unwrap(east[::-1])))
    assert forward == backward
    assert forward
