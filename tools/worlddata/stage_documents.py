"""Stage documents: writes the physical world documents of data/.

Input: work/terrain-cities.npy, work/rivers.json, work/cities.json.
Output: data/world.json, data/river-names.json, data/cities.json,
data/urban.json, data/city-parameters.json (compact JSON).

city-parameters.json is read on every map, cities.json only on world maps, so
the parameters file names urban centres only; a city that is no urban centre
carries its parameters in its own cities.json record.
"""
import json

import numpy as np

import grid
from terrain_codes import LETTERS

MAP_NAME = "Erde"
RIVER_LETTERS = "abcdefgh"
WIDTH_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&()*+,-."


def run_length(values, alphabet):
    """Run-length string of one row of codes: letter, then run length."""
    change = np.flatnonzero(np.diff(values)) + 1
    starts = np.concatenate(([0], change))
    lengths = np.diff(np.concatenate((starts, [len(values)])))
    return "".join(f"{alphabet[values[s]]}{n}" for s, n in zip(starts, lengths))


def edge_rows(rivers, code):
    """HEIGHT x WIDTH codes: code(entry) of every river edge, or-ed into the
    field that owns the edge as its forward edge."""
    codes = np.zeros((grid.HEIGHT, grid.WIDTH), dtype=np.uint8)
    for entry in rivers:
        column, row = entry["owner"]
        codes[row, column] |= code(entry)
    return codes


def axial_edge(entry):
    column, row = entry["owner"]
    other = grid.forward_neighbour(column, row, entry["direction"])
    return [*grid.axial(column, row), *grid.axial(*other)]


def write(path, document):
    path.write_text(json.dumps(document, separators=(",", ":")) + "\n")
    print(f"  {path.name}: {path.stat().st_size / 1e6:.2f} MB", flush=True)


def world_document(terrain, rivers):
    river = edge_rows(rivers, lambda e: 1 << e["direction"])
    # Width class 1 is every river edge's default; only wider edges are written.
    width = edge_rows(rivers, lambda e: (e["width"] if e["width"] > 1 else 0) << (2 * e["direction"]))
    bridge = edge_rows(rivers, lambda e: (1 << e["direction"]) if "bridge" in e else 0)
    return {
        "schema_version": 3, "width": grid.WIDTH, "height": grid.HEIGHT, "name": MAP_NAME,
        "layout": grid.LAYOUT, "wrap_horizontal": True, "kind": "world",
        "terrain_rows": [run_length(row, LETTERS) for row in terrain],
        "river_edges": [],
        "river_rows": [run_length(row, RIVER_LETTERS) for row in river],
        "river_width_rows": [run_length(row, WIDTH_LETTERS) for row in width],
        "bridge_rows": [run_length(row, RIVER_LETTERS) for row in bridge],
        "bridge_names": [axial_edge(e) + [e["bridge"]] for e in rivers if e.get("bridge")],
    }


def river_names_document(rivers):
    table = sorted({e["name"] for e in rivers if e["name"]})
    index = {name: i for i, name in enumerate(table)}
    return {"schema_version": 1, "width": grid.WIDTH, "height": grid.HEIGHT, "names": table,
            "edges": [axial_edge(e) + [index[e["name"]]] for e in rivers if e["name"]]}


def city_record(city, with_tier, with_parameters=False):
    record = {key: city[key] for key in ("id", "name", "longitude", "latitude", "capital")}
    if with_tier:
        record["tier"] = city["tier"]
    record["population"] = city["population"]
    if city.get("other_names"):
        record["other_names"] = city["other_names"]
    if with_parameters:
        record.update(city["parameters"])
    return record


def run(context):
    terrain = np.load(context.work("terrain-cities.npy"))
    rivers = json.loads(context.work("rivers.json").read_text())
    cities = json.loads(context.work("cities.json").read_text())
    data = context.data
    data.mkdir(exist_ok=True)
    write(data / "world.json", world_document(terrain, rivers))
    write(data / "river-names.json", river_names_document(rivers))
    centres = {c["id"] for c in cities["centres"]}
    write(data / "cities.json", {"schema_version": 1,
                                 "cities": [city_record(c, True, c["id"] not in centres)
                                            for c in cities["cities"]]})
    write(data / "urban.json", {"schema_version": 1, "width": grid.WIDTH, "height": grid.HEIGHT,
                                "cities": [city_record(c, False) for c in cities["centres"]],
                                "fields": cities["fields"]})
    parameters, seen = [], set()
    for city in cities["cities"] + cities["centres"]:
        if city["id"] in centres and city["id"] not in seen:
            seen.add(city["id"])
            parameters.append(dict({"id": city["id"]}, **city["parameters"]))
    write(data / "city-parameters.json", {"schema_version": 1, "cities": parameters})
