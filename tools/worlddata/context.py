"""Paths shared by the stages of the world-data generator."""
import dataclasses
import pathlib

REPO = pathlib.Path(__file__).resolve().parents[2]


def _default_naturalearth():
    # The Natural Earth layers are shipped beside the repository checkout.
    for candidate in (REPO.parent / "shared" / "naturalearth",
                      pathlib.Path("/work/shared/naturalearth")):
        if candidate.is_dir():
            return candidate
    return REPO.parent / "shared" / "naturalearth"


@dataclasses.dataclass(frozen=True)
class Context:
    cache: pathlib.Path        # installed sources and intermediate results
    data: pathlib.Path         # the committed documents
    naturalearth: pathlib.Path  # Natural Earth .7z layers

    @staticmethod
    def create(cache, naturalearth=None):
        cache = pathlib.Path(cache).expanduser().resolve()
        cache.mkdir(parents=True, exist_ok=True)
        return Context(cache=cache, data=REPO / "data",
                       naturalearth=naturalearth or _default_naturalearth())

    def work(self, name):
        """Path of an intermediate file in the cache's work folder."""
        folder = self.cache / "work"
        folder.mkdir(exist_ok=True)
        return folder / name
