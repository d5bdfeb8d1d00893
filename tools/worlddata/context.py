"""Paths shared by the stages of the world-data generator."""
import dataclasses
import pathlib

REPO = pathlib.Path(__file__).resolve().parents[2]


# The Natural Earth layers lie beside the repository checkout unless the
# command line names their folder (data/SOURCES.md says where to get them).
DEFAULT_NATURALEARTH = REPO.parent / "shared" / "naturalearth"


@dataclasses.dataclass(frozen=True)
class Context:
    cache: pathlib.Path        # installed sources and intermediate results
    data: pathlib.Path         # the committed documents
    naturalearth: pathlib.Path  # Natural Earth .7z layers

    @staticmethod
    def create(cache, naturalearth=None):
        naturalearth = pathlib.Path(naturalearth or DEFAULT_NATURALEARTH)
        if not naturalearth.is_dir():
            raise SystemExit(f"Natural Earth layers not found in {naturalearth}; "
                             "pass their folder with --naturalearth DIR")
        cache = pathlib.Path(cache).expanduser().resolve()
        cache.mkdir(parents=True, exist_ok=True)
        return Context(cache=cache, data=REPO / "data", naturalearth=naturalearth)

    def work(self, name):
        """Path of an intermediate file in the cache's work folder."""
        folder = self.cache / "work"
        folder.mkdir(exist_ok=True)
        return folder / name
