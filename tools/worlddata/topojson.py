"""Decodes TopoJSON polygons, simplifying the shared arcs first.

Simplifying arcs rather than rings keeps neighbouring countries on exactly the
same border line, so no gaps or overlaps appear between them.
"""
import json

import numpy as np


def _simplify(points, tolerance):
    """Douglas-Peucker over one arc; both end points are kept."""
    if tolerance <= 0 or len(points) < 3:
        return points
    keep = np.zeros(len(points), dtype=bool)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        first, last = stack.pop()
        if last - first < 2:
            continue
        a, b = points[first], points[last]
        segment = points[first + 1:last]
        direction = b - a
        length = np.hypot(direction[0], direction[1])
        if length == 0:
            distances = np.hypot(segment[:, 0] - a[0], segment[:, 1] - a[1])
        else:
            distances = np.abs(direction[0] * (segment[:, 1] - a[1])
                               - direction[1] * (segment[:, 0] - a[0])) / length
        index = int(np.argmax(distances))
        if distances[index] > tolerance:
            middle = first + 1 + index
            keep[middle] = True
            stack.append((first, middle))
            stack.append((middle, last))
    return points[keep]


def read_polygons(path, object_name, tolerance=0.0):
    """Features of one object as (id, properties, polygons); a polygon is a
    list of rings, a ring a list of (longitude, latitude) tuples."""
    topology = json.loads(path.read_text())
    (scale_x, scale_y), (shift_x, shift_y) = (topology["transform"]["scale"],
                                              topology["transform"]["translate"])
    full, simple = [], []
    for arc in topology["arcs"]:
        steps = np.cumsum(np.asarray(arc, dtype=np.float64), axis=0)
        points = np.column_stack((steps[:, 0] * scale_x + shift_x,
                                  steps[:, 1] * scale_y + shift_y))
        full.append(points)
        simple.append(_simplify(points, tolerance))

    def join(arcs, indices):
        parts = [arcs[i] if i >= 0 else arcs[~i][::-1] for i in indices]
        joined = np.concatenate([parts[0]] + [part[1:] for part in parts[1:]])
        return [tuple(point) for point in joined.tolist()]

    def ring(indices):
        # A tiny ring (Vatican, Monaco) that simplification would collapse stays whole.
        simplified = join(simple, indices)
        return simplified if len(simplified) >= 5 else join(full, indices)

    features = []
    for geometry in topology["objects"][object_name]["geometries"]:
        if geometry["type"] == "Polygon":
            polygons = [[ring(r) for r in geometry["arcs"]]]
        elif geometry["type"] == "MultiPolygon":
            polygons = [[ring(r) for r in polygon] for polygon in geometry["arcs"]]
        else:
            polygons = []
        features.append((geometry.get("id"), geometry.get("properties", {}), polygons))
    return features
