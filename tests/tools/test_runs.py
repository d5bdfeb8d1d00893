"""Run-length rows of the world document: letter of a code, then its run length."""
import re

import numpy as np
import pytest

import terrain_codes
from stage_documents import RIVER_LETTERS, WIDTH_LETTERS, run_length
from terrain_codes import LETTERS

ALPHABETS = {"terrain": LETTERS, "river": RIVER_LETTERS, "width": WIDTH_LETTERS}


def decode(text, alphabet):
    """Codes of a run-length row, as the program reads it."""
    runs = re.findall(r"(\D)(\d+)", text)
    assert "".join(letter + count for letter, count in runs) == text
    return [alphabet.index(letter) for letter, count in runs for _ in range(int(count))]


@pytest.mark.parametrize("row, alphabet, text", [
    ([0], LETTERS, "p1"),
    ([5, 5, 5, 0, 0, 4], LETTERS, "w3p2c1"),
    ([1] * 12 + [2], LETTERS, "f12h1"),
    ([0] * 8192, LETTERS, "p8192"),
    ([7, 0, 0, 1], RIVER_LETTERS, "h1a2b1"),
    ([63, 0, 0, 62], WIDTH_LETTERS, ".1A2-1"),
])
def test_fixed_rows(row, alphabet, text):
    assert run_length(np.array(row, dtype=np.uint8), alphabet) == text


@pytest.mark.parametrize("name", ALPHABETS)
def test_rows_decode_to_the_codes_in_maximal_runs(name):
    alphabet = ALPHABETS[name]
    generator = np.random.default_rng(7)
    for length in (1, 2, 3, 50, 1000):
        # Few distinct codes, so that long runs occur too.
        codes = generator.choice(len(alphabet), size=4)
        row = codes[generator.integers(0, 4, size=length) // 3].astype(np.uint8)
        text = run_length(row, alphabet)
        assert decode(text, alphabet) == row.tolist()
        letters = re.findall(r"\D", text)
        assert all(a != b for a, b in zip(letters, letters[1:]))


def test_alphabets_cover_every_code_and_read_unambiguously():
    # A digit among the letters would run into the run lengths.
    for alphabet in ALPHABETS.values():
        assert not any(letter.isdigit() for letter in alphabet)
        assert len(set(alphabet)) == len(alphabet)
    assert len(LETTERS) == len(terrain_codes.NAMES)
    # River rows carry a bit for each of the three forward edges, width rows
    # two bits for each.
    assert len(RIVER_LETTERS) == 2 ** 3
    assert len(WIDTH_LETTERS) == 2 ** 6
