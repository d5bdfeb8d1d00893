"""Sea names of the committed data at points of the shelf seas: the first
area in the document's order that contains a point names it."""
import json
import pathlib

import pytest
from shapely.geometry import Point, Polygon

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"


@pytest.fixture(scope="module")
def seas():
    return [(area["name"], [Polygon(rings[0], rings[1:]) for rings in area["polygons"]])
            for area in json.loads((DATA / "seas.json").read_text())["areas"]]


def _sea_at(seas, lon, lat):
    point = Point(lon, lat)
    return next((name for name, polygons in seas if any(p.contains(point) for p in polygons)), None)


@pytest.mark.parametrize("lon, lat, name", [
    (-7.0, 50.5, "Keltische See"),
    (-9.0, 50.0, "Keltische See"),
    (-6.5, 49.0, "Keltische See"),
    (-12.5, 49.0, "Atlantischer Ozean"),   # beyond the shelf edge
    (-5.0, 53.5, "Irische See"),
    (-2.0, 50.2, "Aermelkanal"),
])
def test_sea_names(seas, lon, lat, name):
    assert _sea_at(seas, lon, lat) == name
