#!/usr/bin/python3
"""Regenerates the world documents of data/ from the installed geodata.

    /usr/bin/python3 tools/worlddata/generate.py [--cache DIR] [--stage NAME]

Runs the stages in order; each reads the output of the one before it from the
cache folder and writes its own there (the last ones write data/). With
--stage only that stage runs, on the cached output of its predecessor.
Run tools/worlddata/install-sources.sh first (the generator calls it when the
sources are missing).
"""
import argparse
import importlib
import pathlib
import sys
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from context import Context  # noqa: E402

# Stage name -> module name, in run order.
STAGES = [
    ("sources", "stage_sources"),
    ("rasters", "stage_rasters"),
    ("terrain", "stage_terrain"),
    ("rivers", "stage_rivers"),
    ("political", "stage_political"),
    ("cities", "stage_cities"),
    ("waters", "stage_waters"),
    ("documents", "stage_documents"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cache", type=pathlib.Path,
                        default=pathlib.Path.home() / ".cache" / "zalvek-worlddata")
    parser.add_argument("--stage", choices=[name for name, _ in STAGES],
                        action="append", help="run only this stage (repeatable)")
    parser.add_argument("--naturalearth", type=pathlib.Path,
                        help="folder of the Natural Earth .7z layers")
    args = parser.parse_args()

    context = Context.create(args.cache, args.naturalearth)
    chosen = args.stage or [name for name, _ in STAGES]
    started = time.monotonic()
    for name, module in STAGES:
        if name not in chosen:
            continue
        print(f"[{name}] start", flush=True)
        begin = time.monotonic()
        importlib.import_module(module).run(context)
        print(f"[{name}] done in {time.monotonic() - begin:.1f} s", flush=True)
    print(f"all done in {time.monotonic() - started:.1f} s")


if __name__ == "__main__":
    main()
