"""Puts the world-data pipeline's modules on the import path of these tests."""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "worlddata"))
