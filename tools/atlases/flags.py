"""Flag atlas: 32 x 24 flags rendered from the npm SVG flag set, 16 per row.

Country ids are three-letter codes. A flag file is named by its ISO 3166-1
two-letter code, which Debian's iso-codes table maps to the alpha-3 id; ids
outside ISO 3166-1 come from flag_aliases.tsv. With a countries document the
atlas lists its countries in file order; a dependent territory without a
flag of its own shows its sovereign's flag; disputed areas get none, since
the map never shows a flag for them.
"""

import json
import os
import subprocess
import tempfile

import numpy as np
from PIL import Image

FLAG_WIDTH, FLAG_HEIGHT = 32, 24
PER_ROW = 16
SUPERSAMPLE = 4
ISO_TABLE = "/usr/share/iso-codes/json/iso_3166-1.json"
ALIASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flag_aliases.tsv")


def flag_files(flag_dir):
    """Maps three-letter ids to the SVG files of the flag set."""
    with open(ISO_TABLE, encoding="utf-8") as source:
        alpha3 = {entry["alpha_2"].lower(): entry["alpha_3"]
                  for entry in json.load(source)["3166-1"]}
    with open(ALIASES, encoding="utf-8") as source:
        aliases = dict(line.split() for line in source if line.strip() and line[0] != "#")
    names = {name[:-4] for name in os.listdir(flag_dir) if name.endswith(".svg")}
    files = {alpha3[name]: name for name in names if name in alpha3}
    files.update({code: name for code, name in aliases.items() if name in names})
    return {code: os.path.join(flag_dir, name + ".svg") for code, name in files.items()}


def choose(files, countries_path):
    """The (id, svg) list of the atlas, in countries.json order when it exists."""
    if not os.path.exists(countries_path):
        return sorted(files.items())
    with open(countries_path, encoding="utf-8") as source:
        countries = json.load(source)["countries"]
    chosen = []
    for country in countries:
        if country.get("status", "country") == "disputed":
            continue
        code = country["id"]
        svg = files.get(code)
        if svg is None and country.get("status") == "dependent":
            svg = files.get(country.get("sovereign_id", code))
        if svg is not None:
            chosen.append((code, svg))
    return chosen


def render_flag(svg, scratch):
    """Renders one SVG at four times the size and averages it down to 32 x 24."""
    subprocess.run(["rsvg-convert", "--width", str(FLAG_WIDTH * SUPERSAMPLE),
                    "--height", str(FLAG_HEIGHT * SUPERSAMPLE), "--keep-aspect-ratio",
                    "--background-color", "white", "--output", scratch, svg], check=True)
    with Image.open(scratch) as image:
        large = Image.new("RGB", (FLAG_WIDTH * SUPERSAMPLE, FLAG_HEIGHT * SUPERSAMPLE), "white")
        large.paste(image.convert("RGB"), (0, 0))
    small = large.resize((FLAG_WIDTH, FLAG_HEIGHT), Image.BOX)
    rgba = np.full((FLAG_HEIGHT, FLAG_WIDTH, 4), 255, np.uint8)
    rgba[..., :3] = np.asarray(small)
    return rgba


def build_flags(flag_dir, countries_path):
    """Returns (ids, RGBA atlas) for the chosen countries."""
    chosen = choose(flag_files(flag_dir), countries_path)
    rows = -(-len(chosen) // PER_ROW)
    atlas = np.zeros((rows * FLAG_HEIGHT, PER_ROW * FLAG_WIDTH, 4), np.uint8)
    with tempfile.TemporaryDirectory() as scratch_dir:
        scratch = os.path.join(scratch_dir, "flag.png")
        for index, (_, svg) in enumerate(chosen):
            row, column = divmod(index, PER_ROW)
            atlas[row * FLAG_HEIGHT:(row + 1) * FLAG_HEIGHT,
                  column * FLAG_WIDTH:(column + 1) * FLAG_WIDTH] = render_flag(svg, scratch)
    return [code for code, _ in chosen], atlas
