#!/usr/bin/python3
"""Generates the bitmap atlases of the data directory.

Writes terrain-icons-v4.bmp, city-marker.bmp, city-size-markers.bmp,
flags.bmp and flags.json. Textures and markers are procedural with fixed
seeds; flags are rendered from the npm flag set that install-sources.sh puts
into a cache folder outside the repository. When
data/countries.json exists, the flag list follows it. Files whose content did
not change are left untouched.

Usage: generate.py [--data DIR] [--cache DIR]
"""

import argparse
import json
import os
import sys

from bmp import write_bmp
from cities import build_marker, build_size_markers
from flags import build_flags
from terrain import build_atlas

def flag_directory(cache):
    """The 4:3 SVG flags of the installed flag set."""
    folder = os.path.join(cache, "node_modules", "flag-icons", "flags", "4x3")
    if not os.path.isdir(folder):
        sys.exit(f"flag set missing in {cache}: run tools/atlases/install-sources.sh first")
    return folder


def store(path, content):
    """Writes bytes to path unless the file already holds exactly them."""
    if os.path.exists(path):
        with open(path, "rb") as existing:
            if existing.read() == content:
                print(f"unchanged {path}")
                return
    with open(path, "wb") as out:
        out.write(content)
    print(f"wrote {path}")


def store_bmp(path, rgba):
    scratch = path + ".tmp"
    write_bmp(scratch, rgba)
    with open(scratch, "rb") as source:
        content = source.read()
    os.remove(scratch)
    store(path, content)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.normpath(os.path.join(here, "..", "..", "data")))
    parser.add_argument("--cache", default=os.path.expanduser("~/.cache/zalvek-atlases"))
    args = parser.parse_args()
    os.makedirs(args.data, exist_ok=True)

    print("terrain atlas")
    store_bmp(os.path.join(args.data, "terrain-icons-v4.bmp"), build_atlas())
    print("city markers")
    store_bmp(os.path.join(args.data, "city-marker.bmp"), build_marker())
    store_bmp(os.path.join(args.data, "city-size-markers.bmp"), build_size_markers())
    print("flags")
    ids, atlas = build_flags(flag_directory(args.cache),
                             os.path.join(args.data, "countries.json"))
    store_bmp(os.path.join(args.data, "flags.bmp"), atlas)
    store(os.path.join(args.data, "flags.json"),
          json.dumps(ids, separators=(",", ":")).encode("ascii") + b"\n")
    print(f"{len(ids)} flags")


if __name__ == "__main__":
    main()
