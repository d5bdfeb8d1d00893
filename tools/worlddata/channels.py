"""Narrow straits and fjords as connected sea on the world grid.

The land mask samples the shorelines at field centres. Where a channel is
narrower than a field (the Bosporus, the inner Sognefjord) the samples fall on
its shores, so the sea on either side breaks into separate pieces or the strait
vanishes. Here the Natural Earth ocean is rasterised at SUBSAMPLES x SUBSAMPLES
points per field around every sea piece cut off from the world ocean; where a
fine channel joins two pieces, the fields along the shortest fine path between
them become sea. The pieces are joined as a minimum spanning forest, so each
break is bridged once, by its shortest channel, and open coasts stay as they are.
"""
import json

import numpy as np
from osgeo import gdal, ogr
from scipy import ndimage, sparse
from scipy.sparse import csgraph
from shapely.geometry import shape
from shapely.ops import clip_by_rect

import grid
import sampling

OCEAN, LAND = 0, 1
# Points per field along each axis of the fine raster (about 300 to 600 m).
SUBSAMPLES = 8
# Sea pieces are searched for in tiles of TILE x TILE fields, each rasterised
# with MARGIN fields around it; a chain is at most MAX_CHAIN fine steps long.
TILE = 64
MARGIN = 24
MAX_CHAIN = MARGIN * SUBSAMPLES
# Antarctica is ice south of this latitude; its shelf edges are left alone.
SOUTH_LIMIT = -60.0
class _DisjointSets:
    """Union-find over the labels 0..count; the smallest label names a set."""

    def __init__(self, count):
        self.parent = list(range(count + 1))

    def find(self, x):
        while self.parent[x] != x:
            self.parent[x] = self.parent[self.parent[x]]
            x = self.parent[x]
        return x

    def join(self, a, b):
        """Joins the sets of a and b; False when they were one set already."""
        a, b = self.find(a), self.find(b)
        if a == b:
            return False
        self.parent[max(a, b)] = min(a, b)
        return True


def _fine_sea(geometry, first_row, rows, first_column, columns):
    """Fine sea raster of the fields [first_row, +rows) x [first_column,
    +columns): SUBSAMPLES points per field, plus half a field on the east for
    the odd rows, which are shifted by that much."""
    west = -180.0 + (first_column - 0.5) * sampling.FIELD_DEGREES
    north = 90.0 - first_row * sampling.ROW_DEGREES
    width = SUBSAMPLES * columns + SUBSAMPLES // 2
    height = SUBSAMPLES * rows
    east = west + width * sampling.FIELD_DEGREES / SUBSAMPLES
    south = north - rows * sampling.ROW_DEGREES
    target = gdal.GetDriverByName("MEM").Create("", width, height, 1, gdal.GDT_Byte)
    target.SetGeoTransform((west, sampling.FIELD_DEGREES / SUBSAMPLES, 0.0, north, 0.0,
                            -sampling.ROW_DEGREES / SUBSAMPLES))
    piece = clip_by_rect(geometry, west, south, east, north)
    if not piece.is_empty:
        source = ogr.GetDriverByName("Memory").CreateDataSource("")
        layer = source.CreateLayer("sea")
        feature = ogr.Feature(layer.GetLayerDefn())
        feature.SetGeometry(ogr.CreateGeometryFromWkb(piece.wkb))
        layer.CreateFeature(feature)
        # The layer carries no projection; the ocean and the grid are WGS 84.
        gdal.PushErrorHandler("CPLQuietErrorHandler")
        try:
            gdal.RasterizeLayer(target, [1], layer, burn_values=[1])
        finally:
            gdal.PopErrorHandler()
    return target.GetRasterBand(1).ReadAsArray() > 0


def _window_links(surface, labels, geometry, first_row, rows, first_column, columns):
    """Candidate chains [(steps, piece a, piece b, fields)] inside one window:
    per pair of sea pieces the shortest fine channel through land fields, as
    the hex-connected fields from one piece to the other."""
    fine = _fine_sea(geometry, first_row, rows, first_column, columns)
    field_row = first_row + np.arange(fine.shape[0]) // SUBSAMPLES
    shift = (field_row % 2) * (SUBSAMPLES // 2)
    field_column = first_column + (np.arange(fine.shape[1])[None, :] - shift[:, None]) // SUBSAMPLES
    inside = (field_column >= first_column) & (field_column < first_column + columns)
    field_column = np.clip(field_column, first_column, first_column + columns - 1)
    here = (field_row[:, None], field_column)
    piece = np.where(inside & fine, labels[here], 0)
    channel = inside & fine & (surface[here] == LAND)
    near_channel = ndimage.binary_dilation(channel, structure=ndimage.generate_binary_structure(2, 1))
    start = (piece > 0) & near_channel
    node = np.full(fine.shape, -1, dtype=np.int64)
    used = channel | start
    count = int(used.sum())
    if count == 0 or not channel.any():
        return []
    node[used] = np.arange(count)
    tails, heads = [], []
    pairs = ((node[:, :-1], node[:, 1:], channel[:, :-1], channel[:, 1:]),
             (node[:-1], node[1:], channel[:-1], channel[1:]))
    for a, b, channel_a, channel_b in pairs:
        # Two starts are not joined directly: every step of a chain crosses land.
        joined = (a >= 0) & (b >= 0) & (channel_a | channel_b)
        tails.append(a[joined])
        heads.append(b[joined])
    tails, heads = np.concatenate(tails), np.concatenate(heads)
    graph = sparse.csr_matrix((np.ones(len(tails)), (tails, heads)), shape=(count, count))
    starts = node[start]
    distance, predecessor, origin = csgraph.dijkstra(
        graph, directed=False, indices=starts, min_only=True, return_predecessors=True)
    node_piece = piece[used]
    reached = origin >= 0
    owner = np.where(reached, node_piece[np.maximum(origin, 0)], 0)
    steps = distance[tails] + distance[heads] + 1
    meeting = reached[tails] & reached[heads] & (owner[tails] != owner[heads]) & (steps <= MAX_CHAIN)
    best = {}
    for t, h, s in zip(tails[meeting], heads[meeting], steps[meeting]):
        pair = (min(owner[t], owner[h]), max(owner[t], owner[h]))
        if pair not in best or s < best[pair][0]:
            best[pair] = (s, t, h)
    node_row, node_column = np.nonzero(used)
    node_field = field_row[node_row] * grid.WIDTH + field_column[node_row, node_column]
    links = []
    for (a, b), (s, t, h) in sorted(best.items()):
        path = _trace(predecessor, t)[::-1] + _trace(predecessor, h)
        links.append((int(s), int(a), int(b), _thin([int(f) for f in node_field[path]])))
    return links


def _trace(predecessor, node):
    """Nodes from `node` back to the start it was reached from."""
    path = []
    while node >= 0:
        path.append(node)
        node = predecessor[node]
    return path


def _adjacent(a, b):
    column, row = a % grid.WIDTH, a // grid.WIDTH
    return a == b or (b % grid.WIDTH, b // grid.WIDTH) in grid.neighbours(column, row)


def _thin(fields):
    """The fields a fine path passes, in order, without those the chain can
    step past: from each kept field on to the last later one beside it."""
    kept = [fields[0]]
    at = 0
    while at < len(fields) - 1:
        at = max(j for j in range(at + 1, len(fields)) if _adjacent(fields[at], fields[j]))
        kept.append(fields[at])
    return tuple(kept)


def _detached_tiles(labels):
    """Tiles (first row, first column) holding a sea piece other than the
    world ocean, north of SOUTH_LIMIT."""
    sizes = np.bincount(labels.ravel())
    sizes[0] = 0
    detached = (labels > 0) & (labels != int(np.argmax(sizes)))
    detached[grid.row_latitudes() < SOUTH_LIMIT] = False
    rows, columns = np.nonzero(detached)
    return sorted(set(zip((rows // TILE * TILE).tolist(), (columns // TILE * TILE).tolist())))


def connect_narrow_sea(surface, ocean_path):
    """`surface` (0 ocean, 1 land, 2 lake) with the land fields of the chains
    that join sea pieces along fine channels turned into ocean, and the
    number of fields changed and chains laid."""
    labels = grid.hex_components(surface == OCEAN)
    geometry = shape(json.loads(ocean_path.read_text())["features"][0]["geometry"])
    candidates = []
    band_geometry, band_row = None, None
    for tile_row, tile_column in _detached_tiles(labels):
        first_row = max(tile_row - MARGIN, 0)
        last_row = min(tile_row + TILE + MARGIN, grid.HEIGHT)
        if band_row != tile_row:
            # Clip the ocean once per band of tiles; the windows clip that piece.
            north = 90.0 - first_row * sampling.ROW_DEGREES
            south = 90.0 - last_row * sampling.ROW_DEGREES
            band_geometry, band_row = clip_by_rect(geometry, -181.0, south, 181.0, north), tile_row
        first_column = max(tile_column - MARGIN, 0)
        last_column = min(tile_column + TILE + MARGIN, grid.WIDTH)
        candidates += _window_links(surface, labels, band_geometry, first_row,
                                    last_row - first_row, first_column, last_column - first_column)
    sets = _DisjointSets(int(labels.max()))
    result = surface.copy()
    chains = 0
    for _, a, b, fields in sorted(set(candidates)):
        if not sets.join(a, b):
            continue
        chains += 1
        index = np.array(fields, dtype=np.int64)
        result.flat[index[surface.flat[index] == LAND]] = OCEAN
    return result, int((result != surface).sum()), chains
