"""Landscapes of the committed world map: farmed deltas, inland wetlands,
drained polders, temperate rainforest, high plateaus and city cores."""
import json
import pathlib
import re

import numpy as np
import pytest

import grid
from terrain_codes import CITY, FARMLAND, FOREST, MOUNTAIN, NAMES, WATER, WETLAND

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"


@pytest.fixture(scope="module")
def rows():
    return json.loads((DATA / "world.json").read_text())["terrain_rows"]


def _decode(text):
    runs = re.findall(r"(\D)(\d+)", text)
    return np.repeat(np.array(["pfhmcwasdib".index(letter) for letter, _ in runs], dtype=np.uint8),
                     [int(count) for _, count in runs])


def _land_share(rows, box, code):
    west, east, south, north = box
    (_, top), (_, bottom) = grid.field_at(west, north), grid.field_at(west, south)
    counts = np.zeros(11, dtype=np.int64)
    for row in range(top, bottom + 1):
        codes = _decode(rows[row])
        lon = np.array([grid.geography(column, row)[0] for column in range(codes.size)])
        counts += np.bincount(codes[(lon >= west) & (lon <= east)], minlength=11)
    counts[WATER] = 0
    return counts[code] / counts.sum()


@pytest.mark.parametrize("place, box, code, low, high", [
    ("Nile delta", (30.2, 32.0, 30.3, 31.3), FARMLAND, 0.6, 1.0),            # irrigated
    ("Sudd", (29.5, 32.0, 6.5, 9.5), WETLAND, 0.15, 1.0),                    # inland swamp at 400 m
    ("Okavango delta", (22.3, 23.5, -19.8, -18.8), WETLAND, 0.15, 1.0),     # inland delta at 1000 m
    ("western Netherlands", (4.0, 5.5, 51.7, 52.5), WETLAND, 0.0, 0.05),    # drained polders
    ("Chilean temperate rainforest", (-75.0, -72.0, -50.0, -41.0), FOREST, 0.12, 1.0),
    ("Tierra del Fuego", (-72.0, -65.0, -56.0, -52.5), FOREST, 0.1, 1.0),
    ("Caspian steppe east of the Volga delta", (49.5, 53.0, 46.0, 48.5), WETLAND, 0.0, 0.02),
    ("Tibetan plateau", (80.0, 95.0, 30.0, 35.0), MOUNTAIN, 0.3, 0.8),
])
def test_landscape_shares(rows, place, box, code, low, high):
    share = _land_share(rows, box, code)
    assert low <= share <= high, f"{place}: {NAMES[code]} {share:.2f}"


@pytest.mark.parametrize("lon, lat", [(-73.982, 40.806), (-74.004, 40.76)])
def test_manhattan_is_city(rows, lon, lat):
    column, row = grid.field_at(lon, lat)
    assert _decode(rows[row])[column] == CITY
