"""Storage and axial coordinates, and the geographic position of fields."""
import math

import pytest

import grid

W, H = grid.WIDTH, grid.HEIGHT
# Longitude span of one storage column.
COLUMN = 360.0 / W


@pytest.mark.parametrize("field, axial", [
    ((0, 0), (0, 0)),
    ((5, 1), (5, 1)),
    ((5, 2), (4, 2)),
    ((0, 3), (-1, 3)),
    ((W - 1, H - 1), (W - 1 - (H - 1) // 2, H - 1)),
])
def test_axial_of_fixed_fields(field, axial):
    assert grid.axial(*field) == axial
    assert grid.storage(axial) == field


@pytest.mark.parametrize("axial, field", [
    # q one period east or west of the stored range lands on the same column.
    ((W, 0), (0, 0)),
    ((-1, 0), (W - 1, 0)),
    ((-1 - 1, 2), (W - 1, 2)),
    ((W - 1 - 1 + W, 3), (W - 1, 3)),
])
def test_storage_wraps_at_the_date_line(axial, field):
    assert grid.storage(axial) == field


FIELDS = [(0, 0), (1, 0), (W - 1, 0), (0, 1), (W - 1, 1), (4096, 1953), (123, 1954),
          (0, H - 1), (W - 1, H - 1), (7000, 2001)]


@pytest.mark.parametrize("field", FIELDS)
def test_storage_inverts_axial(field):
    assert grid.storage(grid.axial(*field)) == field


@pytest.mark.parametrize("field", FIELDS)
def test_field_at_inverts_geography(field):
    lon, lat = grid.geography(*field)
    assert grid.field_at(lon, lat) == field
    # The same place one turn east or west of the map's range.
    assert grid.field_at(lon + 360.0, lat) == field
    assert grid.field_at(lon - 720.0, lat) == field


@pytest.mark.parametrize("lon, lat, field", [
    (-180.0, 90.0, (0, 0)),
    (0.0, 90.0, (W // 2, 0)),
    (180.0, 90.0, (0, 0)),
    # On even rows the first column is centred on the date line.
    (180.0 - 0.4 * COLUMN, 89.99, (0, 0)),
    (180.0 - 0.6 * COLUMN, 89.99, (W - 1, 0)),
    (-180.0 - 0.6 * COLUMN, 89.99, (W - 1, 0)),
    # Odd rows are shifted east by half a field: the date line is the border
    # between the last and the first column, and a position on it rounds away
    # from zero, to the west.
    (-180.0, 0.0, (W - 1, H // 2)),
    (-180.0, -90.0, (W - 1, H - 1)),
    (-180.0 + 0.01 * COLUMN, 0.0, (0, H // 2)),
    # Positions halfway between two column centres round away from zero.
    (-180.0 + 0.5 * COLUMN, 89.99, (1, 0)),
    (-180.0 + 2.5 * COLUMN, 89.99, (3, 0)),
    (-180.0 + 3.0 * COLUMN, 0.0, (3, H // 2)),
])
def test_field_at_of_fixed_positions(lon, lat, field):
    assert grid.field_at(lon, lat) == field


@pytest.mark.parametrize("lon, lat", [
    (math.nan, 0.0), (0.0, math.nan), (math.inf, 0.0), (0.0, 90.5), (0.0, -91.0),
])
def test_field_at_rejects_invalid_positions(lon, lat):
    with pytest.raises(ValueError):
        grid.field_at(lon, lat)
