"""City and lake names of the committed data: places, not districts, hostels,
descriptions or names that lost letters."""
import json
import math
import pathlib

import pytest

import lake_names

DATA = pathlib.Path(__file__).resolve().parents[2] / "data"


def _names(document, key):
    return {entry["name"] for entry in json.loads((DATA / document).read_text())[key]}


@pytest.fixture(scope="module")
def cities():
    return [entry for document in ("cities.json", "urban.json")
            for entry in json.loads((DATA / document).read_text())["cities"]]


@pytest.fixture(scope="module")
def lake_names_in_data():
    return _names("lakes.json", "areas")


def _named_near(cities, name, lon, lat, km=30.0):
    return any(c["name"] == name and math.hypot((c["longitude"] - lon) * math.cos(math.radians(lat)),
                                                 c["latitude"] - lat) * 111.32 < km for c in cities)


@pytest.mark.parametrize("wrong, right, lon, lat", [
    ("Tutamandahostel", "Quito", -78.5, -0.2),                   # a hostel in Quito's municipality
    ("Palikir - National Government Center", "Palikir", 158.16, 6.92),
    ("BABOR - VILLE", "Babor", 5.54, 36.49),
    ("Delmas 73", "Delmas", -72.3, 18.54),
    ("Marseille 09", "Marseille", 5.4, 43.3),
    ("Marseille 13", "Marseille", 5.4, 43.3),
    ("Acilia-Castel Fusano-Ostia Antica", "Rom", 12.4, 41.8),   # a zone of Rome
    ("Lido di Ostia", "Rom", 12.4, 41.8),
    ("Bielany", "Warschau", 21.0, 52.25),                       # a district of Warsaw
    ("Porz am Rhein", "Koeln", 7.0, 50.9),
    ("Manhattan", "New York", -74.0, 40.75),                    # a borough of New York
    ("Brooklyn", "New York", -74.0, 40.7),
])
def test_cities_are_places(cities, wrong, right, lon, lat):
    assert not _named_near(cities, wrong, lon, lat)
    assert _named_near(cities, right, lon, lat)


@pytest.mark.parametrize("wrong, right", [
    ("Krderen", None), ("Hurdalsjen", "Hurdalsjoen"), ("Aursjen", "Aursjoen"), ("Blsj", None),
    ("Drkiai", None), ("Flvatn", None), ("Kus Gl", "Kus Goelue"), ("Aksehir Gl", "Aksehir Goelue"),
    ("Jezioro ebsko", None), ("Hh Nuur", None), ("Klpinsee", None), ("Mritz", "Mueritz"),
    ("Embalse de Buenda", "Embalse de Buendia"), ("Laguna Iber", "Laguna Ibera"),
    ("IIJAeRVI 7", "Iijaervi"), ("Hiidenvesi syvnne 90", None), ("Kolimajaervi 52", "Kolimajaervi"),
    ("Doirani Lake - Doirani Community", "Doirani Lake"),
])
def test_lake_names_are_whole(lake_names_in_data, wrong, right):
    assert wrong not in lake_names_in_data
    if right:
        assert right in lake_names_in_data


@pytest.mark.parametrize("word, first, lost", [
    ("Gl", False, True),            # no vowel
    ("Krderen", True, True),        # no word begins with krd
    ("Schweriner", True, False),
    ("McConaughy", False, False),
    ("Ngoring", True, False),
    ("ebsko", False, True),         # lower case where names write none
    ("ozero", False, False),
    ("nttijärvi", True, True),
    ("Chërnoye", False, False),
])
def test_words_that_lost_letters(word, first, lost):
    assert lake_names.lost_letters(word, first) == lost


def _place(name, lon, lat):
    return {"name": name, "loc": {"coordinates": [lon, lat]}}


@pytest.mark.parametrize("name, register, expected", [
    ("Embalse de Buenda", False, "Embalse de Buendía"),   # from the town beside it
    ("Forte Lake", False, "Forte Lake"),                  # a word the places use as it is
    ("Krderen", False, None),
    ("Storsjen", False, "Storsjøen"),
    ("Kolimajärvi 52", True, "Kolimajärvi"),
    ("Réservoir de La Grande 2", False, "Réservoir de La Grande 2"),
    ("IIJÄRVI 7", True, "Iijärvi"),
    ("Lago di Lugano - Ceresio", False, "Lago di Lugano"),
])
def test_restorer(name, register, expected):
    places = [_place("Buendía", -2.75, 40.37), _place("Forte", -2.7, 40.4), _place("Fortè", -2.6, 40.3),
              _place("Krøderen", 40.0, 10.0)]
    assert lake_names.Restorer(places)(name, -2.8, 40.4, register) == expected
