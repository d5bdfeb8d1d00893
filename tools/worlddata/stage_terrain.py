"""Stage terrain: classifies every field into one terrain type.

Input: work/rasters. Output: work/terrain.npy (HEIGHT x WIDTH terrain values).

Water comes from the full-resolution shorelines and lakes (narrow straits and
fjords joined by stage rasters), Ice from mapped glaciers and ice shelves,
Mountain and Hills from the local relief and height,
City from mapped urban areas. The remaining land is classified from the
true-colour Earth (dark green canopy, bare sand and rock) together with the
climate maps (dry, cold), the relief (flat wet lowland) and the density of
settlements (farmed land is densely settled); large rivers in the desert water
a valley of farmland, green ground in a dry climate is irrigated farmland,
water-tinted ground on a frost-free basin floor is wetland (the Sudd, the
Okavango), densely settled low ground is drained (the polders), grey
cloud-hidden ground in the cool wet climate of the temperate rainforest is
forest, also on its hills, and a high plateau is mountain only where it is
rough. Fields of city density beside an urban area are city. The texture
paints land below sea level (the Caspian Depression) like water; there its water tint counts for
nothing. Climate thresholds are judged on the climate maps with a fixed
smooth noise, so that where the climate is zonal (the Sahel, the edge of the
boreal forest) the class boundaries are ragged like the real transitions
rather than straight east-west lines along an isoline. Finally single-field
noise is removed so that the map shows regions rather than speckle.
"""
import numpy as np
from scipy import ndimage

import grid
from stage_rasters import RELIEF_GREY, RELIEF_METRES
from terrain_codes import (CITY, DESERT, FARMLAND, FOREST, HILLS, ICE, MOUNTAIN, PLAIN,
                           SCRUB, WATER, WETLAND)

# Classes that come from imagery and climate and may be smoothed.
COVER = (PLAIN, FOREST, FARMLAND, WETLAND, DESERT, SCRUB)
# Height in metres below which the ground of a mapped delta is wetland.
DELTA_HEIGHT = 25
# Smoothing rounds of the land cover and of the relief classes.
COVER_ROUNDS = 2
# Depressions: land below sea level that survives an opening by this many
# fields (a shore whose relief sample falls on the sea does not) and covers at
# least DEPRESSION_FIELDS fields, widened by DEPRESSION_MARGIN fields, over
# which the texture's tint fades out. The relief covers 60 S to 60 N only.
DEPRESSION_OPENING = 3
DEPRESSION_FIELDS = 200
DEPRESSION_MARGIN = 4
RELIEF_LATITUDE = 60.0
# Land cover thresholds: climate maps in grey levels (brighter is warmer or
# wetter), the texture colour in 0..255, the settlement density in places per
# thousand fields.
GREY_SPREAD = 14
GREY_VALUES = (90, 200)
RAINFOREST_PRECIP = 100
RAINFOREST_WINTER = 150
IRRIGATED_PRECIP = 40
IRRIGATED_GREEN = 6
IRRIGATED_SETTLEMENT = 8
FLAT_STEPS = 1
WET_TINT = 150
# Without frost, where few lakes lie, a weaker water tint is flooded ground.
FROST_FREE_WINTER = 180
WARM_WET_TINT = 60
LAKE_WET_PRECIP = 60
DRAINED_SETTLEMENT = 150
# Relief in metres from which land above 3500 m is mountain.
PLATEAU_RELIEF = 300
# Settlement density of the fields of a city: such a field beside a mapped
# urban area is city, though the urban polygon leaves it out (Manhattan).
CITY_SETTLEMENT = 1000
# Fields on each side of a large river that its valley farmland covers.
VALLEY_REACH = 1
# The climate noise: unit noise smoothed over these radii in fields (about 20
# and 80 km), one field for precipitation and one for temperature, with fixed
# seeds. Precipitation varies by a factor exp(PRECIP_NOISE * noise), the
# temperature maps by TEMPERATURE_NOISE grey levels per unit.
CLIMATE_NOISE_RADII = (4.0, 16.0)
PRECIP_NOISE = 0.2
TEMPERATURE_NOISE = 3.0
PRECIP_SEED, TEMPERATURE_SEED = 1, 2


def _load(context, name):
    return np.load(context.work("rasters") / (name + ".npy"))


def _mean_around(values, rounds):
    """Mean over the hex neighbourhood, widened by `rounds` repetitions."""
    result = values.astype(np.float32)
    for _ in range(rounds):
        result = (result + sum(grid.neighbour_arrays(result))) / 7.0
    return result


def climate_noise(seed):
    """Smooth noise of unit deviation on the grid, wrapping east-west."""
    rng = np.random.default_rng(seed)
    noise = np.zeros((grid.HEIGHT, grid.WIDTH), dtype=np.float32)
    for radius in CLIMATE_NOISE_RADII:
        white = rng.standard_normal((grid.HEIGHT, grid.WIDTH), dtype=np.float32)
        smooth = ndimage.gaussian_filter(white, radius, mode=("nearest", "wrap"))
        noise += smooth / smooth.std()
    return noise / noise.std()


def _grow(mask, rounds, combine):
    for _ in range(rounds):
        mask = combine.reduce([mask, *grid.neighbour_arrays(mask)])
    return mask


def depressions(below_sea, surface):
    """Fields of the wide depressions below sea level and their margins."""
    covered = np.abs(grid.row_latitudes()) < RELIEF_LATITUDE
    low = (below_sea > 0) & (surface == 1) & covered[:, None]
    opened = _grow(_grow(low, DEPRESSION_OPENING, np.logical_and),
                   DEPRESSION_OPENING, np.logical_or) & low
    labels, count = ndimage.label(opened)
    sizes = np.bincount(labels.ravel(), minlength=count + 1)
    wide = (sizes >= DEPRESSION_FIELDS) & (np.arange(count + 1) > 0)
    return _grow(wide[labels], DEPRESSION_MARGIN, np.logical_or)


def classify_cover(colour, tint, summer, winter, precip, settlement, relief, elevation, lakes,
                   wet_region):
    """Land cover from imagery and climate. `summer` and `winter` are the
    warmer and the colder of the two monthly temperature maps, so that both
    hemispheres are judged by their own seasons."""
    r, g, b = (colour[..., i].astype(np.int16) for i in range(3))
    value = (r + g + b) // 3
    cover = np.full(r.shape, PLAIN, dtype=np.uint8)

    arid = precip < 30
    scrub = (precip < 110) & ((winter > 150) | (r > g + 5)) & (summer > 195)
    cover[scrub] = SCRUB
    temperate = (summer > 190) & ~arid & (relief < 400)
    settled = temperate & (settlement >= 25)
    cropland = temperate & (g >= r) & (value >= 56) & (value < 135) & (precip >= 35) \
        & (relief < 250) & (settlement >= 8)
    cover[settled | cropland] = FARMLAND
    canopy = (g > r + 8) & (g > b + 12)
    forest = (canopy & (value < 52)) | (canopy & (value < 60) & (settlement < 10))
    # Boreal land whose colour is hidden by lakes is forest below the tree line.
    boreal = (tint > 110) & (summer >= 187) & (winter < 150) & ~arid
    cover[forest | boreal] = FOREST
    # Where clouds hide the ground the texture is grey; in a cool, wet and
    # mild climate such ground is temperate rainforest (southern Chile).
    grey = (np.max(colour, axis=-1).astype(np.int16) - np.min(colour, axis=-1) < GREY_SPREAD) \
        & (value >= GREY_VALUES[0]) & (value < GREY_VALUES[1])
    clouded = grey & rainforest_climate(summer, winter, precip)
    cover[clouded] = FOREST
    sandy = (value > 120) & (r > b + 35)
    desert = (precip < 12) | ((precip < 40) & sandy)
    cover[desert] = DESERT
    # Green ground in a dry climate is watered: irrigated farmland (the Nile
    # delta, Mesopotamia, the Indus plain).
    irrigated = (precip < IRRIGATED_PRECIP) & (summer > 195) & (g >= r + IRRIGATED_GREEN) & (value >= 40) \
        & (settlement >= IRRIGATED_SETTLEMENT)
    cover[irrigated] = FARMLAND
    # Mapped wetlands, and the lowest ground of mapped deltas, are wetland;
    # so is flat ground that the texture tints as water, and flat ground among
    # lakes outside dry climates (salt lakes in the steppe make no wetland).
    # Without frost a weaker tint is flooded ground, also on a basin floor as
    # flat as the relief can tell (the Sudd at 400 m, the Okavango at 1000 m),
    # unless it is farmed (rice). Densely settled land is drained (the polders).
    lowland = (elevation < 250) & (relief < 40)
    frost_free = winter >= FROST_FREE_WINTER
    basin = frost_free & (relief <= FLAT_STEPS * relief_step(elevation))
    mapped = (wet_region == 1) | ((wet_region == 2) & (elevation < DELTA_HEIGHT))
    wet = ((lakes > 0.06) & (precip >= LAKE_WET_PRECIP)) | (tint > WET_TINT) | mapped
    flooded = frost_free & (tint > WARM_WET_TINT) & (cover != FARMLAND)
    drained = settlement >= DRAINED_SETTLEMENT
    wetland = ((lowland & wet) | ((lowland | basin) & flooded)) & ~desert
    cover[wetland & ~drained] = WETLAND
    print(f"  rules: {int(irrigated.sum())} irrigated, {int((wetland & flooded & ~(lowland & wet) & ~drained).sum())} "
          f"flooded, {int((wetland & drained).sum())} drained, {int(clouded.sum())} clouded rainforest fields",
          flush=True)
    return cover


def rainforest_climate(summer, winter, precip):
    """The cool, wet and mild climate of the temperate rainforest."""
    return (precip >= RAINFOREST_PRECIP) & (summer < 190) & (winter >= RAINFOREST_WINTER)


def relief_step(elevation):
    """Metres between neighbouring grey levels of the relief tiles at a height:
    the smallest relief they can show there."""
    return np.interp(elevation, RELIEF_METRES[:-1], np.diff(RELIEF_METRES) / np.diff(RELIEF_GREY))


def relief_classes(elevation, relief):
    classes = np.zeros(elevation.shape, dtype=np.uint8)
    hills = (relief >= 330) | ((elevation >= 1000) & (relief >= 220))
    # High plateaus are mountain only where they are rough (the Tibetan and
    # Andean plateaus hold wide basins and plains).
    mountain = (relief >= 900) | ((elevation >= 2000) & (relief >= 450)) \
        | ((elevation >= 3500) & (relief >= PLATEAU_RELIEF))
    classes[hills] = HILLS
    classes[mountain] = MOUNTAIN
    return classes


def majority(codes, allowed, rounds):
    """Replaces every field of an allowed class by the most frequent allowed
    class of its neighbourhood (itself counted twice, so ties keep it)."""
    for _ in range(rounds):
        neighbours = grid.neighbour_arrays(codes)
        best = np.zeros(codes.shape, dtype=np.uint8)
        best_class = codes.copy()
        for value in allowed:
            count = 2 * (codes == value).astype(np.uint8)
            for n in neighbours:
                count += n == value
            better = count > best
            best[better] = count[better]
            best_class[better] = value
        replace = np.isin(codes, allowed)
        codes = np.where(replace, best_class, codes)
    return codes


def remove_speckle(codes, keep):
    """A field of a class that none of its six neighbours shares takes the
    class of the most frequent neighbour; classes in `keep` stay as they are."""
    neighbours = grid.neighbour_arrays(codes)
    alone = np.ones(codes.shape, dtype=bool)
    for n in neighbours:
        alone &= n != codes
    alone &= ~np.isin(codes, keep)
    best = np.zeros(codes.shape, dtype=np.uint8)
    best_class = codes.copy()
    for value in range(11):
        if value in keep:
            continue
        count = sum((n == value).astype(np.uint8) for n in neighbours)
        better = count > best
        best[better] = count[better]
        best_class[better] = value
    return np.where(alone & (best > 0), best_class, codes)


def run(context):
    surface = _load(context, "surface")
    elevation = _load(context, "elevation")
    relief = _load(context, "relief")
    precip = (_load(context, "precip_jul").astype(np.int16) + _load(context, "precip_dec")) \
        * np.exp(PRECIP_NOISE * climate_noise(PRECIP_SEED))
    lakes = _mean_around(surface == 2, 3)
    tint = np.where(depressions(_load(context, "below_sea"), surface), 0, _load(context, "tint"))
    july, december = _load(context, "temp_jul"), _load(context, "temp_dec")
    warmth = TEMPERATURE_NOISE * climate_noise(TEMPERATURE_SEED)
    print("  land cover", flush=True)
    summer, winter = np.maximum(july, december) + warmth, np.minimum(july, december) + warmth
    codes = classify_cover(_load(context, "colour"), tint, summer, winter, precip,
                           _load(context, "settlement"), relief, elevation, lakes,
                           _load(context, "wet_region"))
    codes = majority(codes, COVER, COVER_ROUNDS)
    # A large river crossing the desert waters a valley of farmland (the Nile,
    # the Euphrates, the Amu Darya). It is set after the smoothing, which would
    # wear the narrow strip down to specks.
    valley = _grow(_load(context, "big_river") > 0, VALLEY_REACH, np.logical_or)
    codes[valley & (codes == DESERT)] = FARMLAND
    print("  relief", flush=True)
    shaped = relief_classes(elevation, relief)
    shaped = majority(shaped, (0, HILLS, MOUNTAIN), 1)
    # In the temperate rainforest the forest climbs the hills.
    rainforest = (codes == FOREST) & (shaped == HILLS) & rainforest_climate(summer, winter, precip)
    codes = np.where((shaped > 0) & ~rainforest, shaped, codes)
    codes[_load(context, "glacier") > 0] = ICE
    codes[grid.row_latitudes() < -60.0] = ICE
    plateau = (elevation >= 3500) & (relief < PLATEAU_RELIEF) & (shaped != MOUNTAIN) & (codes != ICE) \
        & (surface == 1)
    print(f"  rules: {int(rainforest.sum())} rainforest hills, {int(plateau.sum())} plateau fields", flush=True)
    codes = remove_speckle(codes, keep=(CITY, WATER))
    urban = _load(context, "urban") > 0
    dense = _grow(urban, 1, np.logical_or) & (_load(context, "settlement") >= CITY_SETTLEMENT) & ~urban
    codes[urban | dense] = CITY
    print(f"  rules: {int((dense & (surface == 1)).sum())} fields of city density", flush=True)
    codes[surface != 1] = WATER
    np.save(context.work("terrain.npy"), codes)
    counts = np.bincount(codes.ravel(), minlength=11)
    print("  " + " ".join(f"{n}={c}" for n, c in zip("pfhmcwasdib", counts)), flush=True)
